// Emscripten 3.1.6 comes with libc++ 13, which lacks a few C++20 library
// pieces that the host side uses: std::bit_cast and the ranges algorithms
// (it has their concepts). The web build includes this before every
// source; with a newer libc++ it adds nothing.
#pragma once

#include <algorithm>
#include <bit>
#include <iterator>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

namespace ranges {

template <class Range, class Predicate>
constexpr bool any_of(Range&& range, Predicate predicate) {
  return std::any_of(std::begin(range), std::end(range), predicate);
}

template <class Range>
constexpr auto max(const Range& range) {
  return *std::max_element(std::begin(range), std::end(range));
}

}  // namespace ranges
}  // namespace std
#endif
