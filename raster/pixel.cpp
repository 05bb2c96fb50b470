#include "raster/pixel.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/screen_bounds.hpp"

namespace cga {

// Its few steps inlined: points, outlines and grids call it for every pixel.
[[gnu::flatten]] void PlotPixel(int16_t x, int16_t y) {
  if (!OnScreen(x, y)) return;
  const RasterState& r = Data().raster;
  const PixelPosition p = PixelAddress(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  CombineByte(r.writeMode, p.offset, static_cast<uint8_t>(PixelMasks[p.position] & r.fillByte));
}

}  // namespace cga
