// The line walkers: a line's steps (line_steps.hpp) walked over the frame,
// every pixel's bits combined into its byte. These generic forms define
// what a walker must draw; a platform with faster ones of its own
// (platform::LineWalkers) has them used instead.
//
// The walks choose the minor step without a branch (the error term's sign
// is what a branch predictor cannot guess): the row offset or the column
// moves by the step's 0 or 1.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/line_steps.hpp"

namespace cga {

// A byte a walk right has gathered: left alone when it has no colour bits
// (a dashed line's gap), stored when OR sets all of them.
template <ByteChange Change, platform::FrameAccess Frame>
[[gnu::always_inline]] inline void PutGathered(const Frame frame, uint16_t offset, uint8_t bits) {
  if (bits == 0) return;
  if (Change == ByteChange::Or && bits == 0xFF) {
    frame.write(offset, bits);
  } else {
    ChangeByte<Change>(frame, offset, bits);
  }
}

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
      PutGathered<Change>(frame, offset, static_cast<uint8_t>(gathered & fill));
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
  PutGathered<Change>(frame, offset, static_cast<uint8_t>((gathered | mask) & fill));
}

// Walking down, every pixel is changed on its own; of a dashed line's only
// those of the first two rows of every four.
template <ByteChange Change, bool Right, platform::FrameAccess Frame, bool Dashed = false>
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
    if (!Dashed || ((s.moves - n) & 2) == 0) {
      ChangeByte<Change>(frame, static_cast<uint16_t>(row + (column >> 2) - kLeftBias),
                         static_cast<uint8_t>(PixelMasks[column & 3] & fill));
    }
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

// The on pixels of a dashed line walked right, two on and two off from its
// first: since every move is a pixel to the right, they are the same two
// pixels of every byte, the first pixel's and the next one's.
constexpr uint8_t DashedBits(uint8_t firstMask) {
  return static_cast<uint8_t>(firstMask | firstMask >> 2 | firstMask << 6);
}

// The dashed line of `steps` walked down (two pixels on, two off from the
// first) under the write mode, by the platform's dashed walkers where it
// has them. (Walking right, a dashed line is the solid walk in the colour
// of its on pixels alone, DashedBits: the walk leaves bytes of the gaps
// untouched.)
template <WriteMode Mode, class P = Platform>
inline void CombineDashesDown(const LineSteps& steps) {
  if constexpr (platform::DashWalkers<P>) {
    Mode == WriteMode::Paint ? P::orDashesDown(steps) : P::xorDashesDown(steps);
  } else {
    constexpr ByteChange kChange = ChangeOf(Mode);
    const auto frame = P::frame();
    steps.minorStep != 0 ? WalkLineDown<kChange, true, decltype(frame), true>(frame, steps)
                         : WalkLineDown<kChange, false, decltype(frame), true>(frame, steps);
  }
}

// A walker of a line's steps, and the walkers of solid or dashed lines by
// write mode and walk (both enums index them).
using LineWalker = void (*)(const LineSteps&);
using LineWalkerTable = std::array<std::array<LineWalker, 2>, 2>;

template <WriteMode Mode, LineWalk Walk, bool Dashed, class P = Platform>
void WalkLineSteps(const LineSteps& steps) {
  if constexpr (Dashed && Walk == LineWalk::Down) {
    CombineDashesDown<Mode, P>(steps);
  } else {
    CombineLine<Mode, Walk, P>(steps);
  }
}

template <bool Dashed, class P = Platform>
constexpr LineWalkerTable kLineWalkers = {{
    {&WalkLineSteps<WriteMode::Paint, LineWalk::Right, Dashed, P>,
     &WalkLineSteps<WriteMode::Paint, LineWalk::Down, Dashed, P>},
    {&WalkLineSteps<WriteMode::Xor, LineWalk::Right, Dashed, P>,
     &WalkLineSteps<WriteMode::Xor, LineWalk::Down, Dashed, P>},
}};

}  // namespace cga
