// The dashed line drawer: the error-term walk with every pixel's mask
// narrowed by the dash pattern.
#include <array>

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/frame_pen.hpp"
#include "raster/line_walk.hpp"
#include "raster/raster_line.hpp"
#include "raster/screen_bounds.hpp"

namespace cga {

namespace {

// Indexed by the pixel's position along the line modulo 4: two on, two off.
constexpr std::array<uint8_t, 4> DashPattern = {0xFF, 0xFF, 0x00, 0x00};

// The frame pen, with each pixel's mask narrowed by the pattern. A pixel
// the pattern leaves out would combine a zero mask, which changes nothing,
// so it is not written at all.
struct DashedPen : FramePen {
  unsigned dashPhase = 0;  // every line starts the pattern afresh
  [[gnu::always_inline]] void plot() {
    if (DashPattern[dashPhase] != 0) FramePen::plot();
    dashPhase = (dashPhase + 1) & 3;
  }
};

}  // namespace

void RasterDashedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return;
  const RasterState& r = Data().raster;
  DashedPen pen{{r.writeMode, r.fillByte}};
  if (Distance(x1, x2) >= Distance(y1, y2)) {
    WalkXMajor(x1, y1, x2, y2, pen);
  } else {
    WalkYMajor(x1, y1, x2, y2, pen);
  }
}

}  // namespace cga
