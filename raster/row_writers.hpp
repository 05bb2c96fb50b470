// The row writers: the rows of a narrow rectangle (row_steps.hpp), each
// end byte changed with its bits, and the middle bytes changed the same
// way or, where their new value does not depend on the old one, stored.
// This generic form defines what a row writer must do; a platform with
// faster ones of its own (platform::RowWriters) has them used instead.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/row_steps.hpp"

namespace cga {

template <ByteChange Change, bool StoreMiddle, platform::FrameAccess Frame>
inline void WriteRows(const Frame frame, const RowSteps& s) {
  auto offset = static_cast<uint16_t>(s.offset);
  for (uint32_t n = s.rows;; --n) {
    if (s.ends & kRowLead) ChangeByte<Change>(frame, static_cast<uint16_t>(offset - 1), s.leadBits);
    for (uint16_t i = 0; i < s.middle; ++i) {
      const auto at = static_cast<uint16_t>(offset + i);
      if constexpr (StoreMiddle) {
        frame.write(at, s.middleBits);
      } else {
        ChangeByte<Change>(frame, at, s.middleBits);
      }
    }
    if (s.ends & kRowTrail) {
      ChangeByte<Change>(frame, static_cast<uint16_t>(offset + s.middle), s.trailBits);
    }
    if (n == 0) return;
    offset = StepDown(offset);
  }
}

// The rows of `steps`, by the platform's writers where it has them (P is
// this build's platform, a parameter so that only the form it has is
// compiled). The middle bytes are stored with StoreMiddle, which OR and
// AND take (a paint of colour 3, an erase); XOR always combines.
template <ByteChange Change, bool StoreMiddle, class P = Platform>
inline void ChangeRows(const RowSteps& steps) {
  static_assert(!StoreMiddle || Change != ByteChange::Xor);
  static_assert(StoreMiddle || Change != ByteChange::And);
  if constexpr (!platform::RowWriters<P>) {
    WriteRows<Change, StoreMiddle>(P::frame(), steps);
  } else if constexpr (Change == ByteChange::Xor) {
    P::xorRows(steps);
  } else if constexpr (Change == ByteChange::And) {
    P::andRowsStoring(steps);
  } else if constexpr (StoreMiddle) {
    P::orRowsStoring(steps);
  } else {
    P::orRows(steps);
  }
}

}  // namespace cga
