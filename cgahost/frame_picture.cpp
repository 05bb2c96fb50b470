/*
 * Unpacks CGA video memory into one byte per pixel and finds where two memory images differ. Both
 * pictureOf and changedArea find rows through cga::ScanLineTable, so callers work in screen rows
 * whatever their order in memory. Areas are in screen pixels; the scale enters only when pictureOf
 * fills its result.
 */
#include "cgahost/frame_picture.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cgahost {

int pixelAt(FrameBytes frame, int x, int y) {
  // The core's row table holds biased offsets; video memory starts at the bias.
  const int row = cga::ScanLineTable[y] - cga::kFrameBias;
  const uint8_t byte = frame[row + x / cga::kPixelsPerByte];
  // Four pixels share a byte, the leftmost in the top two bits: x = 5 reads byte 1 of the row with
  // shift 4.
  const int shift = 6 - 2 * (x % cga::kPixelsPerByte);
  return (byte >> shift) & 3;
}

void checkScale(int scale) {
  if (scale < 1 || scale > kMaxScale) {
    throw std::runtime_error("picture scale " + std::to_string(scale) + " is not from 1 to " +
                             std::to_string(kMaxScale));
  }
}

// The area must lie within the screen, since pixelAt checks no bounds. Dividing by scale repeats
// each pixel across and down.
IndexedPicture pictureOf(FrameBytes frame, int scale, Area area) {
  checkScale(scale);
  IndexedPicture picture{area.width * scale, area.height * scale, {}};
  picture.indices.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.indices[static_cast<size_t>(y) * picture.width + x] =
          static_cast<uint8_t>(pixelAt(frame, area.left + x / scale, area.top + y / scale));
    }
  }
  return picture;
}

Area changedArea(FrameBytes before, FrameBytes after) {
  // The bounds start inside out, so the first differing byte sets all four, and right is still -1
  // when none differs.
  int left = cga::kBytesPerRow, right = -1, top = kScreenHeight, bottom = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const int row = cga::ScanLineTable[y] - cga::kFrameBias;
    for (int b = 0; b < cga::kBytesPerRow; ++b) {
      if (before[row + b] == after[row + b]) continue;
      left = std::min(left, b);
      right = std::max(right, b);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  // Differing bytes 2 to 4 give left 8 and width 12.
  return {left * cga::kPixelsPerByte, top, (right - left + 1) * cga::kPixelsPerByte,
          bottom - top + 1};
}

}  // namespace cgahost
