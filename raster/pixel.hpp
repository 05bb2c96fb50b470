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

// The outline of a round shape on the screen: the integer midpoint circle
// of radius m around device point (cx, cy), its eight symmetric images
// (x, y), (y, x), (y, -x), (-y, -x), (-y, x), (x, -y), (-x, -y), (-x, y)
// each moved outwards by `across` columns and `down` rows (the straight
// sides' half length of a stadium), in FillByte under WriteMode: the
// frame plotting each image's points one by one would give, a pixel two
// images share changed twice, which XOR cancels. Each byte of the curve
// is changed once, its pixels gathered first. Precondition: every point
// lies on the screen, m >= 1.
void PlotRoundOutline(int16_t cx, int16_t cy, int16_t m, int16_t across, int16_t down);

// The generic form of PlotRoundOutline's walk; a platform with a faster
// one of its own (platform::RoundOutlines) has it used instead.
void WalkRoundOutline(int16_t cx, int16_t cy, int16_t m, int16_t across, int16_t down);

}  // namespace cga
