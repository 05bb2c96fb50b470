// A run of pixels along one row, cut into bytes: a first byte that the run
// enters part way, whole bytes, and a last byte. Horizontal lines and the
// rows of rectangles share this walk; each brings its own byte writer.
#pragma once

#include <cstdint>

#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"

namespace cga {

// Writes the pixels x1 to x2 (both included, x1 <= x2) of the row whose
// byte of x1 is at the biased offset. The writer provides
// partial(offset, mask) for a byte of which the mask's pixels belong to the
// run, and wholeRun(offset, count) for count bytes all of whose pixels do.
template <class Writer>
inline void WalkSpan(uint16_t offset, uint16_t x1, uint16_t x2, const Writer& writer) {
  const uint16_t first = x1 & 3;
  uint16_t rest;  // from the first pixel of the current byte to x2
  if (first != 0) {
    const uint16_t last = static_cast<uint16_t>(x2 - x1 + first);
    if (last <= 3) {
      writer.partial(offset, static_cast<uint8_t>(LeftMasks[first] & RightMasks[last]));
      return;
    }
    writer.partial(offset, LeftMasks[first]);
    ++offset;
    rest = static_cast<uint16_t>(x2 - ((x1 & ~3u) + 4));
  } else {
    rest = static_cast<uint16_t>(x2 - x1);
  }
  const uint16_t wholeBytes = rest / 4;
  if (wholeBytes != 0) writer.wholeRun(offset, wholeBytes);
  writer.partial(static_cast<uint16_t>(offset + wholeBytes),
                 RightMasks[rest & 3]);  // at least the pixel x2
}

// Writes the current colour under the write mode.
template <WriteMode Mode>
struct ColourWriter {
  uint8_t fillByte;
  void partial(uint16_t offset, uint8_t mask) const {
    CombineByte<Mode>(offset, static_cast<uint8_t>(mask & fillByte));
  }
  void wholeRun(uint16_t offset, uint16_t count) const {
    CombineRun<Mode>(offset, count, fillByte);
  }
};

}  // namespace cga
