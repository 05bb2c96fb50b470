// The line drawers between device points: solid and dashed (two pixels on,
// two off), in FillByte under WriteMode.
#pragma once

#include <cstdint>

namespace cga {

// Draws the solid line from (x1, y1) to (x2, y2), both ends included.
// Callers pass ends on the screen, a horizontal line left end first and a
// vertical line top end first; ends off the screen draw nothing, and a
// horizontal or vertical line given the other way round is drawn the same.
// Sloping lines give the same pixels in either order.
void RasterLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Draws the dashed line from (x1, y1) to (x2, y2), both ends included. The
// pattern starts afresh at the left end when the line is at least as wide
// as it is high, otherwise at the top end, whichever end comes first. Ends
// off the screen draw nothing.
void RasterDashedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// The two in one routine: the dashed line when `dashed`.
void WalkRasterLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool dashed);

}  // namespace cga
