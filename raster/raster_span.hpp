// The rows of filled shapes: one horizontal run of pixels between device
// points, in FillByte under WriteMode.
#pragma once

#include <cstdint>

namespace cga {

// Draws the pixels x1 to x2 of device row y, both included: the same
// pixels as RasterLine(x1, y, x2, y), with less work a row. Whole bytes
// are written as a run, so that painting colour 3 over them is a store.
// Precondition: 0 <= x1 <= x2 <= maximum x and 0 <= y <= maximum y.
void RasterSpan(int16_t x1, int16_t x2, int16_t y);

}  // namespace cga
