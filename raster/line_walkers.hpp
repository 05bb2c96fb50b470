// The line walkers: a line's steps (line_steps.hpp) walked over the frame,
// every pixel's bits combined into its byte. These generic forms define
// what a walker must draw; a platform with faster ones of its own
// (platform::LineWalkers) has them used instead.
//
// The walks choose the minor step without a branch (the error term's sign
// is what a branch predictor cannot guess): the row offset or the column
// moves by the step's 0 or 1.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/line_steps.hpp"

namespace cga {

// Walking right, the pixels of each byte are gathered and the byte changed
// once when the walk leaves it, to the right or to another row.
// Precondition: steps.moves >= 1.
template <ByteChange Change, bool Down, platform::FrameAccess Frame>
inline void WalkLineRight(const Frame frame, const LineSteps& s) {
  const uint8_t fill = s.fillByte;
  const int32_t straight = s.straight, diagonal = s.diagonal;
  uint16_t offset = static_cast<uint16_t>(s.offset);
  uint8_t mask = s.mask;
  uint8_t gathered = 0;
  int32_t err = s.err;
  for (uint32_t n = s.moves; n != 0; --n) {
    gathered = static_cast<uint8_t>(gathered | mask);
    mask = static_cast<uint8_t>(mask >> 2);
    const bool stepRow = err > 0;
    if (mask == 0 || stepRow) {
      ChangeByte<Change>(frame, offset, static_cast<uint8_t>(gathered & fill));
      gathered = 0;
      if (mask == 0) {
        mask = PixelMasks[0];
        ++offset;
      }
      const uint16_t next = Down ? StepDown(offset) : StepUp(offset);
      offset = stepRow ? next : offset;
    }
    err += stepRow ? diagonal : straight;
  }
  ChangeByte<Change>(frame, offset, static_cast<uint8_t>((gathered | mask) & fill));
}

// Walking down, every pixel is changed on its own.
template <ByteChange Change, bool Right, platform::FrameAccess Frame>
inline void WalkLineDown(const Frame frame, const LineSteps& s) {
  const uint8_t fill = s.fillByte;
  const int32_t straight = s.straight, diagonal = s.diagonal;
  uint16_t row = static_cast<uint16_t>(s.offset);
  // Walking left, the column counts from 128 bytes to the left, so that it
  // stays above 0.
  constexpr unsigned kLeftBias = Right ? 0 : 128;
  unsigned column = ((__builtin_ctz(s.mask) ^ 6u) >> 1) + 4 * kLeftBias;
  int32_t err = s.err;
  for (uint32_t n = s.moves;; --n) {
    ChangeByte<Change>(frame, static_cast<uint16_t>(row + (column >> 2) - kLeftBias),
                       static_cast<uint8_t>(PixelMasks[column & 3] & fill));
    if (n == 0) return;
    row = StepDown(row);
    const bool step = err > 0;
    column = Right ? column + step : column - step;
    err += step ? diagonal : straight;
  }
}

// The line of `steps` walked as Walk says under the write mode, by the
// platform's walkers where it has them (P is this build's platform, a
// parameter so that only the form it has is compiled).
template <WriteMode Mode, LineWalk Walk, class P = Platform>
inline void CombineLine(const LineSteps& steps) {
  constexpr bool kRight = Walk == LineWalk::Right;
  constexpr bool kPaint = Mode == WriteMode::Paint;
  if constexpr (platform::LineWalkers<P>) {
    if constexpr (kRight) {
      kPaint ? P::orLineRight(steps) : P::xorLineRight(steps);
    } else {
      kPaint ? P::orLineDown(steps) : P::xorLineDown(steps);
    }
  } else {
    constexpr ByteChange kChange = ChangeOf(Mode);
    const auto frame = P::frame();
    const bool forward = steps.minorStep != 0;
    if constexpr (kRight) {
      forward ? WalkLineRight<kChange, true>(frame, steps)
              : WalkLineRight<kChange, false>(frame, steps);
    } else {
      forward ? WalkLineDown<kChange, true>(frame, steps)
              : WalkLineDown<kChange, false>(frame, steps);
    }
  }
}

}  // namespace cga
