// The solid line drawer: horizontal spans by whole bytes, every other line
// by the platform's walk of its error terms.
#include "raster/raster_line.hpp"

#include <utility>

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/line_steps.hpp"
#include "raster/line_walk.hpp"
#include "raster/pixel.hpp"
#include "raster/screen_bounds.hpp"
#include "raster/span.hpp"

namespace cga {

namespace {

// Pixels x1 to x2 of row y, x1 <= x2.
template <WriteMode Mode>
void HorizontalSpan(int16_t x1, int16_t x2, int16_t y, uint8_t fillByte) {
  const uint16_t offset = PixelAddress(static_cast<uint16_t>(x1), static_cast<uint16_t>(y)).offset;
  WalkSpan(offset, static_cast<uint16_t>(x1), static_cast<uint16_t>(x2),
           ColourWriter<Mode>{fillByte});
}

// The walk from (x, y) of `major` moves along the major axis, with `minor`
// moves along the other spread over them (see line_walk.hpp).
LineSteps StepsFrom(int16_t x, int16_t y, int major, int minor, uint8_t fillByte, bool forward) {
  const PixelPosition p = PixelAddress(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  return {p.offset,  static_cast<uint32_t>(major),  2 * minor - major,
          2 * minor, 2 * minor - 2 * major,         PixelMasks[p.position],
          fillByte,  static_cast<uint8_t>(forward), 0};
}

// Lines wider than high are walked right from their left end; the others,
// vertical and 45-degree lines among them, down from their top end. The
// write mode matters only to the last step, which it picks.
void DrawSolid(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const RasterState& r) {
  if (y1 == y2) {
    if (x1 > x2) std::swap(x1, x2);
    WithWriteMode(r.writeMode,
                  [&](auto m) { HorizontalSpan<decltype(m)::value>(x1, x2, y1, r.fillByte); });
    return;
  }
  const int dx = Distance(x1, x2);
  const int dy = Distance(y1, y2);
  if (dx > dy) {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const LineSteps steps = StepsFrom(x1, y1, dx, dy, r.fillByte, y2 > y1);
    WithWriteMode(r.writeMode, [&](auto m) { CombineLineRight<decltype(m)::value>(steps); });
  } else {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const LineSteps steps = StepsFrom(x1, y1, dy, dx, r.fillByte, x2 >= x1);
    WithWriteMode(r.writeMode, [&](auto m) { CombineLineDown<decltype(m)::value>(steps); });
  }
}

}  // namespace

void RasterLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return;
  DrawSolid(x1, y1, x2, y2, Data().raster);
}

}  // namespace cga
