// The one place where colour bits meet a frame byte. Paint ORs them in and
// never clears a bit; Xor flips them, so drawing twice restores the frame.
// Routines pick the mode once per call with WithWriteMode and get it as a
// compile-time constant, which keeps their inner loops free of the choice.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/platform.hpp"
#include "raster/line_steps.hpp"
#include "raster/raster_state.hpp"
#include "raster/row_steps.hpp"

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

template <WriteMode Mode>
inline void CombineByte(uint16_t offset, uint8_t colourBits) {
  if constexpr (Mode == WriteMode::Paint) {
    platform::frameOrByte(offset, colourBits);
  } else {
    platform::frameXorByte(offset, colourBits);
  }
}

// The same for count whole bytes from offset. Painting all four pixels in
// colour 3 sets every bit, which is a plain store.
template <WriteMode Mode>
inline void CombineRun(uint16_t offset, uint16_t count, uint8_t colourBits) {
  if constexpr (Mode == WriteMode::Paint) {
    if (colourBits == 0xFF) {
      platform::frameStoreRun(offset, count, colourBits);
    } else {
      platform::frameOrRun(offset, count, colourBits);
    }
  } else {
    platform::frameXorRun(offset, count, colourBits);
  }
}

// A sloping, vertical or 45-degree line walked right or down (see
// line_steps.hpp).
template <WriteMode Mode>
inline void CombineLineRight(const LineSteps& steps) {
  if constexpr (Mode == WriteMode::Paint) {
    platform::frameOrLineRight(steps);
  } else {
    platform::frameXorLineRight(steps);
  }
}

template <WriteMode Mode>
inline void CombineLineDown(const LineSteps& steps) {
  if constexpr (Mode == WriteMode::Paint) {
    platform::frameOrLineDown(steps);
  } else {
    platform::frameXorLineDown(steps);
  }
}

// The rows of a narrow rectangle (see row_steps.hpp).
template <WriteMode Mode>
inline void CombineRows(const RowSteps& steps) {
  if constexpr (Mode == WriteMode::Paint) {
    platform::frameOrRows(steps);
  } else {
    platform::frameXorRows(steps);
  }
}

// One byte in a mode chosen at run time, for routines that write few bytes.
inline void CombineByte(WriteMode mode, uint16_t offset, uint8_t colourBits) {
  WithWriteMode(mode, [&](auto m) { CombineByte<decltype(m)::value>(offset, colourBits); });
}

}  // namespace cga
