// The CGA frame as a picture of colour indices: 320 x 200 pixels of values
// 0 to 3, each optionally enlarged to a square block, for the picture
// writers (PNG and GIF).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "raster/frame_layout.hpp"
#include "sim/bios.hpp"

namespace cgahost {

constexpr int kScreenWidth = cga::kBytesPerRow * cga::kPixelsPerByte;
constexpr int kScreenHeight = cga::kScreenRows;
constexpr int kFrameBytes = static_cast<int>(sim::kCgaMemorySize);
constexpr int kMaxScale = 16;

using sim::Frame;
using FrameBytes = std::span<const uint8_t, kFrameBytes>;

// Pixel value (0-3) of the pixel at x, y, read through the frame layout.
int pixelAt(FrameBytes frame, int x, int y);

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // one pixel value a byte, rows top to bottom
  bool operator==(const IndexedPicture&) const = default;
};

// A rectangle of screen pixels, or of picture pixels.
struct Area {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Area&) const = default;
};

constexpr Area kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

// Throws std::runtime_error for a scale outside 1 to kMaxScale.
void checkScale(int scale);

// The area of the frame with each pixel a scale x scale block.
IndexedPicture pictureOf(FrameBytes frame, int scale, Area area = kWholeScreen);

// The smallest area holding every pixel that differs between the frames,
// in whole bytes (four pixels); empty when none does.
Area changedArea(FrameBytes before, FrameBytes after);

}  // namespace cgahost
