// The one place where bits meet a frame byte: every rule by which the
// driver changes a byte of the frame it does not simply store.
//   Paint   byte OR colour bits: never clears a bit
//   Xor     byte XOR colour bits: drawing twice restores the frame
//   erase   byte AND the bits of the pixels kept: the others become 0
//   overlay (byte AND kept bits) OR set bits: the arrow cursor
// Routines pick the write mode once per call with WithWriteMode and get it
// as a compile-time constant, which keeps their inner loops free of the
// choice.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/platform.hpp"
#include "raster/raster_state.hpp"

namespace cga {

template <WriteMode Mode>
using WriteModeConstant = std::integral_constant<WriteMode, Mode>;

// Calls draw(WriteModeConstant<mode>{}): a routine written once for both
// modes reads the mode as decltype(m)::value.
template <class Draw>
inline void WithWriteMode(WriteMode mode, const Draw& draw) {
  if (mode == WriteMode::Paint) {
    draw(WriteModeConstant<WriteMode::Paint>{});
  } else {
    draw(WriteModeConstant<WriteMode::Xor>{});
  }
}

// How a byte takes the bits a routine worked out for it: OR and XOR
// combine colour bits (the two write modes); AND keeps the pixels whose
// bits are set and clears the others (erase).
enum class ByteChange : uint8_t { Or, Xor, And };

constexpr ByteChange ChangeOf(WriteMode mode) {
  return mode == WriteMode::Paint ? ByteChange::Or : ByteChange::Xor;
}

template <ByteChange Change, platform::FrameAccess Frame>
[[gnu::always_inline]] inline void ChangeByte(const Frame& frame, uint16_t offset, uint8_t bits) {
  if constexpr (Change == ByteChange::Or) {
    frame.orByte(offset, bits);
  } else if constexpr (Change == ByteChange::Xor) {
    frame.xorByte(offset, bits);
  } else {
    frame.write(offset, static_cast<uint8_t>(frame.read(offset) & bits));
  }
}

// Colour bits combined into one byte under the write mode.
template <WriteMode Mode>
inline void CombineByte(uint16_t offset, uint8_t colourBits) {
  ChangeByte<ChangeOf(Mode)>(Platform::frame(), offset, colourBits);
}

// The colour bits a drawing gives one byte, put in with the fewest
// accesses of the frame: a byte none of whose pixels they change is left
// alone, and in paint mode a byte whose four pixels all take colour 3 is
// stored, its old value being of no account.
template <WriteMode Mode, platform::FrameAccess Frame>
[[gnu::always_inline]] inline void PutBits(const Frame& frame, uint16_t offset, uint8_t bits) {
  if (bits == 0) return;
  if (Mode == WriteMode::Paint && bits == 0xFF) {
    frame.write(offset, bits);
  } else {
    ChangeByte<ChangeOf(Mode)>(frame, offset, bits);
  }
}

// The same for count whole bytes from offset. Painting all four pixels in
// colour 3 sets every bit, which is a plain store.
template <WriteMode Mode>
inline void CombineRun(uint16_t offset, uint16_t count, uint8_t colourBits) {
  const auto frame = Platform::frame();
  if constexpr (Mode == WriteMode::Paint) {
    if (colourBits == 0xFF) {
      frame.storeRun(offset, count, colourBits);
    } else {
      frame.orRun(offset, count, colourBits);
    }
  } else {
    frame.xorRun(offset, count, colourBits);
  }
}

// One byte in a mode chosen at run time, for routines that write few bytes.
inline void CombineByte(WriteMode mode, uint16_t offset, uint8_t colourBits) {
  WithWriteMode(mode, [&](auto m) { CombineByte<decltype(m)::value>(offset, colourBits); });
}

// The pixels of mask set to value 0, in either write mode; and count whole
// bytes from offset.
inline void EraseByte(uint16_t offset, uint8_t mask) {
  ChangeByte<ByteChange::And>(Platform::frame(), offset, static_cast<uint8_t>(~mask));
}
inline void EraseRun(uint16_t offset, uint16_t count) {
  Platform::frame().storeRun(offset, count, 0x00);
}

// A byte of an image drawn over whatever the frame holds: the pixels of
// `keep` stay, then the bits of `set` are set.
constexpr uint8_t OverlayByte(uint8_t old, uint8_t keep, uint8_t set) {
  return static_cast<uint8_t>((old & keep) | set);
}

}  // namespace cga
