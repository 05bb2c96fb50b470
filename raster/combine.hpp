// The one place where colour bits meet a frame byte. Paint ORs them in and
// never clears a bit; Xor flips them, so drawing twice restores the frame.
// Routines pick the mode once per call and pass it as a template argument
// to keep their inner loops free of the choice.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"
#include "raster/raster_state.hpp"

namespace cga {

template <WriteMode Mode>
inline void CombineByte(uint16_t offset, uint8_t colourBits) {
  if constexpr (Mode == WriteMode::Paint) {
    platform::frameOrByte(offset, colourBits);
  } else {
    platform::frameXorByte(offset, colourBits);
  }
}

// The same for count whole bytes from offset.
template <WriteMode Mode>
inline void CombineRun(uint16_t offset, uint16_t count, uint8_t colourBits) {
  if constexpr (Mode == WriteMode::Paint) {
    platform::frameOrRun(offset, count, colourBits);
  } else {
    platform::frameXorRun(offset, count, colourBits);
  }
}

inline void CombineByte(WriteMode mode, uint16_t offset, uint8_t colourBits) {
  if (mode == WriteMode::Paint) {
    CombineByte<WriteMode::Paint>(offset, colourBits);
  } else {
    CombineByte<WriteMode::Xor>(offset, colourBits);
  }
}

}  // namespace cga
