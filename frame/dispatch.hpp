// How a slot of the dispatch table reaches its operation. The entry layer
// of each platform copies the call's argument words from the host's stack
// in declaration order (the first argument first; a far pointer as its
// segment word, then its offset word) and calls the slot's entry, which
// unpacks them into the operation's typed arguments. The entry returns what
// goes into DX:AX.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "frame/far_ptr.hpp"
#include "frame/operation_table.hpp"

namespace cga {

using SlotEntry = uint32_t (*)(const uint16_t* words);

// Entry n runs the operation of slot n. The driver file's entry layer calls
// through the table by this symbol name.
extern const std::array<SlotEntry, kSlotCount> SlotEntries asm("cga_slot_entries");
// The load entry, with its one far pointer argument.
uint32_t LoadEntryFromWords(const uint16_t* words);

namespace dispatch {

template <typename T>
inline constexpr int kWordsOf = 1;
template <>
inline constexpr int kWordsOf<FarPtr> = 2;

template <typename T>
T FromWords(const uint16_t* words) {
  if constexpr (std::is_same_v<T, FarPtr>) {
    return FarPtr{words[1], words[0]};  // the segment is pushed first
  } else {
    return static_cast<T>(words[0]);  // a byte argument keeps its low byte
  }
}

template <typename R>
uint32_t ToDxAx(R result) {
  if constexpr (std::is_same_v<R, FarPtr>) {
    return (static_cast<uint32_t>(result.segment) << 16) | result.offset;
  } else {
    return static_cast<uint32_t>(result);
  }
}

template <auto Operation>
struct Adapter;

template <typename R, typename... P, R (*Operation)(P...)>
struct Adapter<Operation> {
  static constexpr int kWords = (0 + ... + kWordsOf<P>);

  static uint32_t Call(const uint16_t* words) {
    return Invoke(words, std::index_sequence_for<P...>{});
  }

 private:
  // Word index of each argument.
  static constexpr std::array<int, sizeof...(P) + 1> kFirstWord = [] {
    std::array<int, sizeof...(P) + 1> first{};
    constexpr int sizes[] = {kWordsOf<P>..., 0};
    for (size_t i = 0; i < sizeof...(P); ++i) first[i + 1] = first[i] + sizes[i];
    return first;
  }();

  template <size_t... I>
  static uint32_t Invoke([[maybe_unused]] const uint16_t* words, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      Operation(FromWords<P>(words + kFirstWord[I])...);
      return 0;
    } else {
      return ToDxAx(Operation(FromWords<P>(words + kFirstWord[I])...));
    }
  }
};

}  // namespace dispatch
}  // namespace cga
