#include "raster/pixel.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"

namespace cga {

PixelPosition PixelAddress(uint16_t x, uint16_t y) {
  return {static_cast<uint16_t>(ScanLineTable[y] + (x >> 2)), static_cast<uint8_t>(x & 3)};
}

void PlotPixelNoSetup(int16_t x, int16_t y) {
  const DriverData& d = Data();
  if (x < 0 || y < 0 || x > d.device.maxX || y > d.device.maxY) return;
  const PixelPosition p = PixelAddress(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  CombineByte(d.raster.writeMode, p.offset,
              static_cast<uint8_t>(PixelMasks[p.position] & d.raster.fillByte));
}

void PlotPixel(int16_t x, int16_t y) {
  platform::beginFrameAccess();
  PlotPixelNoSetup(x, y);
}

}  // namespace cga
