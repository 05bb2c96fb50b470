// Pixel addressing and single-pixel plotting in device coordinates.
#pragma once

#include <cstdint>

namespace cga {

struct PixelPosition {
  uint16_t offset;   // biased frame offset of the pixel's byte
  uint8_t position;  // 0 = leftmost pixel of the byte
};

// Precondition: 0 <= x <= maximum x, 0 <= y <= maximum y; no range test.
PixelPosition PixelAddress(uint16_t x, uint16_t y);

// Plots device pixel (x, y) in FillByte under WriteMode. A point off the
// screen is not plotted.
void PlotPixel(int16_t x, int16_t y);

}  // namespace cga
