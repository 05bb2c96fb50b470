// The CGA frame as a picture: 320 x 200 pixels in palette 0's colours,
// optionally enlarged, encoded as PNG.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace cgahost {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kFrameBytes = 0x4000;
constexpr int kMaxScale = 16;

// Colour code (0-3) of the pixel at x, y: two bits per pixel, the leftmost
// pixel of a byte in bits 7-6; even rows in the first 8 KB bank and odd
// rows in the second, 80 bytes per row.
int pixelAt(std::span<const uint8_t, kFrameBytes> frame, int x, int y);

// The frame as a PNG file's bytes, each pixel a scale x scale block
// (scale 1 to kMaxScale). Throws std::runtime_error when encoding fails.
std::vector<uint8_t> encodePng(std::span<const uint8_t, kFrameBytes> frame, int scale);

}  // namespace cgahost
