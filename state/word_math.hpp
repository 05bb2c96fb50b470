// Arithmetic on 16-bit words as the driver's coordinates use it: sums that
// wrap around, magnitudes and signs of 32-bit differences, and the signed
// word's range.
#pragma once

#include <cstdint>

namespace cga {

constexpr int32_t kWordMin = -32768;
constexpr int32_t kWordMax = 32767;

// a + b wrapped to a signed word, as 16-bit coordinates add.
constexpr int16_t WrapSum(int32_t a, int32_t b) {
  return static_cast<int16_t>(a + b);
}

// Precondition: v > INT32_MIN (every value here comes from 16-bit words).
constexpr int32_t Magnitude(int32_t v) {
  return v < 0 ? -v : v;
}

constexpr int32_t Sign(int32_t v) {
  return (v > 0) - (v < 0);
}

constexpr bool FitsWord(int32_t v) {
  return v >= kWordMin && v <= kWordMax;
}

// v held within the signed word's range.
constexpr int16_t SaturateWord(int32_t v) {
  return static_cast<int16_t>(v > kWordMax ? kWordMax : v < kWordMin ? kWordMin : v);
}

}  // namespace cga
