// The solid line drawer, and the walk of a line's steps that solid and
// dashed lines share: horizontal solid lines as rectangles of one row,
// every other line by a walker of its steps.
#include "raster/raster_line.hpp"

#include <utility>

#include "frame/driver_data.hpp"
#include "raster/line_steps.hpp"
#include "raster/line_walkers.hpp"
#include "raster/rect_fill.hpp"
#include "raster/screen_bounds.hpp"

namespace cga {

void WalkRasterLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool dashed) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return;
  const RasterState& r = Data().raster;
  if (!dashed && y1 == y2) {
    if (x1 > x2) std::swap(x1, x2);
    FillDeviceSpan(x1, x2, y1);
    return;
  }
  // A 45-degree solid line is walked down, in fewer instructions; a dashed
  // one right, so that its pattern starts at the left end.
  SteppedLine line =
      StepsOfLine(x1, y1, x2, y2, r.fillByte, dashed ? LineWalk::Right : LineWalk::Down);
  if (dashed && line.walk == LineWalk::Right) {
    line.steps.fillByte = static_cast<uint8_t>(line.steps.fillByte & DashedBits(line.steps.mask));
  }
  const LineWalkerTable& walkers = dashed ? kLineWalkers<true> : kLineWalkers<false>;
  walkers[static_cast<uint8_t>(r.writeMode)][static_cast<uint8_t>(line.walk)](line.steps);
}

void RasterLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  WalkRasterLine(x1, y1, x2, y2, false);
}

}  // namespace cga
