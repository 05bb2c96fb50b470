// Pixel addressing and single-pixel plotting in device coordinates.
#pragma once

#include <cstdint>

#include "raster/frame_layout.hpp"

namespace cga {

struct PixelPosition {
  uint16_t offset;   // biased frame offset of the pixel's byte
  uint8_t position;  // 0 = leftmost pixel of the byte
};

// Precondition: 0 <= x <= maximum x, 0 <= y <= maximum y; no range test.
inline PixelPosition PixelAddress(uint16_t x, uint16_t y) {
  return {static_cast<uint16_t>(ScanLineTable[y] + (x >> 2)), static_cast<uint8_t>(x & 3)};
}

// Plots device pixel (x, y) in FillByte under WriteMode. A point off the
// screen is not plotted.
void PlotPixel(int16_t x, int16_t y);

}  // namespace cga
