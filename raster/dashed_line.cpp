// The dashed line drawer: the walk of a line's steps pixel by pixel, with
// every pixel's mask narrowed by the dash pattern.
#include <array>

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/line_steps.hpp"
#include "raster/raster_line.hpp"
#include "raster/screen_bounds.hpp"

namespace cga {

namespace {

// Indexed by the pixel's position along the line modulo 4: two on, two off.
constexpr std::array<uint8_t, 4> DashPattern = {0xFF, 0xFF, 0x00, 0x00};

// The pixel position one to the right or to the left, in the same row.
[[gnu::always_inline]] inline void StepRight(uint16_t& offset, uint8_t& mask) {
  mask = static_cast<uint8_t>(mask >> 2);
  if (mask == 0) {
    mask = PixelMasks[0];
    ++offset;
  }
}
[[gnu::always_inline]] inline void StepLeft(uint16_t& offset, uint8_t& mask) {
  mask = static_cast<uint8_t>(mask << 2);
  if (mask == 0) {
    mask = PixelMasks[kPixelsPerByte - 1];
    --offset;
  }
}

// Every line starts the pattern afresh. A pixel the pattern leaves out
// would combine a zero mask, which changes nothing, so it is not written
// at all. The write mode is read at each pixel: one walk serves both
// modes.
template <LineWalk Walk>
void WalkDashed(const LineSteps& s, WriteMode mode) {
  const bool forward = s.minorStep != 0;
  auto offset = static_cast<uint16_t>(s.offset);
  uint8_t mask = s.mask;
  int32_t err = s.err;
  unsigned dashPhase = 0;
  for (uint32_t n = s.moves;; --n) {
    if (DashPattern[dashPhase] != 0) {
      CombineByte(mode, offset, static_cast<uint8_t>(mask & s.fillByte));
    }
    dashPhase = (dashPhase + 1) & 3;
    if (n == 0) return;
    const bool minor = err > 0;
    err += minor ? s.diagonal : s.straight;
    if constexpr (Walk == LineWalk::Right) {
      StepRight(offset, mask);
      if (minor) offset = forward ? StepDown(offset) : StepUp(offset);
    } else {
      offset = StepDown(offset);
      if (minor) forward ? StepRight(offset, mask) : StepLeft(offset, mask);
    }
  }
}

}  // namespace

void RasterDashedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return;
  const RasterState& r = Data().raster;
  StepLine<LineWalk::Right>(x1, y1, x2, y2, r.fillByte, [&](const LineSteps& steps, auto walk) {
    WalkDashed<decltype(walk)::value>(steps, r.writeMode);
  });
}

}  // namespace cga
