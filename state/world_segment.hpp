// The solid world lines the shapes built of lines draw: bus lines, the
// sides of ellipses and wide lines; and the rows of filled shapes.
#pragma once

#include <cstdint>

namespace cga {

// Draws the solid world line from (x1, y1) to (x2, y2), both ends
// included, as DrawLine does: clipped to the window (clamped when it is
// vertical or horizontal), mapped to the device and rasterised. The
// current position is neither read nor moved.
void DrawWorldSegment(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Draws what DrawWorldSegment(x1, y, x2, y) draws, the ends in either
// order, as one device span: the rows of SpanTable, filled circles and
// stadiums.
void DrawWorldSpan(int16_t x1, int16_t x2, int16_t y);

}  // namespace cga
