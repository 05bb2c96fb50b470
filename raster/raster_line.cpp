// The solid line drawer: horizontal lines as spans, every other line by a
// walk of its steps.
#include "raster/raster_line.hpp"

#include <utility>

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/line_steps.hpp"
#include "raster/line_walkers.hpp"
#include "raster/pixel.hpp"
#include "raster/raster_span.hpp"
#include "raster/screen_bounds.hpp"

namespace cga {

namespace {

// The write mode matters only to the last step, which it picks.
void DrawSolid(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const RasterState& r) {
  if (y1 == y2) {
    if (x1 > x2) std::swap(x1, x2);
    RasterSpan(x1, x2, y1);
    return;
  }
  StepLine<LineWalk::Down>(x1, y1, x2, y2, r.fillByte, [&](const LineSteps& steps, auto walk) {
    WithWriteMode(r.writeMode,
                  [&](auto m) { CombineLine<decltype(m)::value, decltype(walk)::value>(steps); });
  });
}

}  // namespace

void RasterLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return;
  DrawSolid(x1, y1, x2, y2, Data().raster);
}

}  // namespace cga
