// The row writers: the rows of a narrow rectangle (row_steps.hpp), each
// byte changed with its bits. This generic form defines what a row writer
// must do; a platform with faster ones of its own (platform::RowWriters)
// has them used instead.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/row_steps.hpp"

namespace cga {

template <ByteChange Change, platform::FrameAccess Frame>
inline void WriteRows(const Frame frame, const RowSteps& s) {
  auto offset = static_cast<uint16_t>(s.offset);
  for (uint32_t n = s.rows;; --n) {
    ChangeByte<Change>(frame, offset, s.firstBits);
    for (uint16_t i = 1; i <= s.middle; ++i) {
      ChangeByte<Change>(frame, static_cast<uint16_t>(offset + i), s.middleBits);
    }
    ChangeByte<Change>(frame, static_cast<uint16_t>(offset + s.middle + 1), s.lastBits);
    if (n == 0) return;
    offset = StepDown(offset);
  }
}

// The rows of `steps`, by the platform's writers where it has them (P is
// this build's platform, a parameter so that only the form it has is
// compiled).
template <ByteChange Change, class P = Platform>
inline void ChangeRows(const RowSteps& steps) {
  if constexpr (!platform::RowWriters<P>) {
    WriteRows<Change>(P::frame(), steps);
  } else if constexpr (Change == ByteChange::Or) {
    P::orRows(steps);
  } else if constexpr (Change == ByteChange::Xor) {
    P::xorRows(steps);
  } else {
    P::andRows(steps);
  }
}

}  // namespace cga
