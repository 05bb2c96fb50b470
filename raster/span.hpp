// A run of pixels along one row in the current colour: horizontal lines,
// the rows of rectangles and of filled circles all take the one span walk
// of rect_fill.cpp, which cuts the run into its bytes (a lead byte the run
// enters part way, whole bytes, a trail byte it leaves part way).
#pragma once

#include <cstdint>

#include "raster/raster_state.hpp"

namespace cga {

// The pixels x1 to x2 (both included, x1 <= x2) of the row whose byte of
// x1 is at the biased offset, in the fill byte under the write mode. Whole
// bytes painted in colour 3 are stored, without a read.
void FillSpanAt(uint16_t offset, uint16_t x1, uint16_t x2, WriteMode mode, uint8_t fillByte);

// The colour a span is written in, under the write mode.
template <WriteMode Mode>
struct ColourWriter {
  uint8_t fillByte;
};

template <WriteMode Mode>
inline void WalkSpan(uint16_t offset, uint16_t x1, uint16_t x2, const ColourWriter<Mode>& writer) {
  FillSpanAt(offset, x1, x2, Mode, writer.fillByte);
}

}  // namespace cga
