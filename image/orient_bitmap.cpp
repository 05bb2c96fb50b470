#include "image/orient_bitmap.hpp"

#include "frame/driver_data.hpp"

namespace cga {

namespace {

uint16_t RowBytes(uint16_t pixels) {
  return static_cast<uint16_t>((pixels - 1) / 8 + 1);
}

bool Fits(uint32_t rowBytes, uint32_t rows) {
  return rowBytes * rows <= kSaveBufferHalfBytes;
}

bool PixelSet(FarPtr image, uint16_t rowBytes, uint16_t x, uint16_t y) {
  return (Platform::farRead8(image, static_cast<uint16_t>(y * rowBytes + x / 8)) << (x % 8) &
          0x80) != 0;
}

void SetPixel(FarPtr image, uint16_t rowBytes, uint16_t x, uint16_t y) {
  const uint16_t at = static_cast<uint16_t>(y * rowBytes + x / 8);
  Platform::farWrite8(image, at,
                      static_cast<uint8_t>(Platform::farRead8(image, at) | 0x80 >> (x % 8)));
}

}  // namespace

FarPtr OrientBitmap(FarPtr source, int16_t lastColumn, int16_t lastRow, uint8_t code) {
  const DeviceInfo& device = Data().device;
  if (device.saveBuffer.segment == 0 || lastColumn < 0 || lastRow < 0) return {0, 0};
  const uint16_t w = static_cast<uint16_t>(lastColumn + 1);
  const uint16_t h = static_cast<uint16_t>(lastRow + 1);
  const uint16_t s = RowBytes(w);
  // Codes 4 to 7 mirror left to right, then turn as code - 4 does. A mirror
  // left to right is a mirror top to bottom followed by a half turn, and
  // the half turn adds 2 to the turn (mod 4), which flips bit 1. So the
  // copy made here is mirrored top to bottom (rows in reverse order, no bit
  // work) and the turn becomes (code ^ 2) & 3; a turn of 0 leaves the copy
  // as the result. Codes 1 and 3 are quarter turns, and 2 and every other
  // code with bit 2 clear a half turn.
  uint8_t turn = code;
  if (code & 4) {
    turn = (code ^ 2) & 3;
  } else if (code != 1 && code != 3) {
    turn = 2;
  }
  const bool quarter = turn == 1 || turn == 3;
  const uint16_t resultRowBytes = quarter ? RowBytes(h) : s;
  const uint16_t resultRows = quarter ? w : h;
  if ((code & 4) && !Fits(s, h)) return {0, 0};
  if (turn != 0 && !Fits(resultRowBytes, resultRows)) return {0, 0};

  if (code & 4) {
    const FarPtr copy = device.saveBufferUpper;
    for (uint16_t y = 0; y < h; ++y) {
      const uint16_t from = static_cast<uint16_t>((h - 1 - y) * s);
      for (uint16_t i = 0; i < s; ++i) {
        Platform::farWrite8(copy, static_cast<uint16_t>(y * s + i),
                            Platform::farRead8(source, static_cast<uint16_t>(from + i)));
      }
    }
    if (turn == 0) return copy;
    source = copy;
  }

  const FarPtr result = device.saveBuffer;
  for (uint16_t i = 0; i < resultRowBytes * resultRows; ++i) Platform::farWrite8(result, i, 0);
  for (uint16_t y = 0; y < h; ++y) {
    for (uint16_t x = 0; x < w; ++x) {
      if (!PixelSet(source, s, x, y)) continue;
      if (turn == 1) {
        SetPixel(result, resultRowBytes, y, static_cast<uint16_t>(w - 1 - x));
      } else if (turn == 3) {
        SetPixel(result, resultRowBytes, static_cast<uint16_t>(h - 1 - y), x);
      } else {
        SetPixel(result, resultRowBytes, static_cast<uint16_t>(w - 1 - x),
                 static_cast<uint16_t>(h - 1 - y));
      }
    }
  }
  return result;
}

}  // namespace cga
