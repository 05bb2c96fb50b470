// Drawing tests that hand the driver bitmaps and dot lists, and read
// SaveBuffer back.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/drawing_support.hpp"

namespace cgatest {

// Where source pixel (x, y) of a w x h source goes for codes 0 to 7.
inline Pixel Turned(int code, int x, int y, int w, int h) {
  switch (code) {
    case 1:
      return {y, w - 1 - x};
    case 2:
      return {w - 1 - x, h - 1 - y};
    case 3:
      return {h - 1 - y, x};
    case 4:
      return {w - 1 - x, y};
    case 5:
      return {y, x};
    case 6:
      return {x, h - 1 - y};
    case 7:
      return {h - 1 - y, w - 1 - x};
    default:
      return {x, y};
  }
}

class ImageTest : public DrawingTest {
 protected:
  // DrawBitmapRel with the image bytes as the host's record.
  void Bitmap(const std::vector<uint8_t>& image, int rows, int rowBytes, int dx, int dy,
              int lastColumn = 0, int lastRow = 0, int orientation = 0) {
    const std::vector<host::Value> args = {
        host::Value::record(image), host::Value::of(rows),       host::Value::of(rowBytes),
        host::Value::of(dx),        host::Value::of(dy),         host::Value::of(lastColumn),
        host::Value::of(lastRow),   host::Value::of(orientation)};
    h().invoke("DrawBitmapRel", args);
  }
  // DrawDotList with the words as the host's list.
  void DotList(int count, const std::vector<int>& words) {
    std::vector<uint8_t> bytes;
    for (int w : words) {
      bytes.push_back(static_cast<uint8_t>(w));
      bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    const std::vector<host::Value> args = {host::Value::of(count), host::Value::record(bytes)};
    h().invoke("DrawDotList", args);
  }
  uint16_t SaveSegment() const { return DriverState().device.saveBuffer.segment; }
  std::vector<uint8_t> SaveBufferBytes(unsigned offset, unsigned count) {
    std::vector<uint8_t> bytes;
    for (unsigned i = 0; i < count; ++i) {
      bytes.push_back(pc().memory().read8(SaveSegment(), static_cast<uint16_t>(offset + i)));
    }
    return bytes;
  }
  // Pixel values 0, 1, 2, 3, 0, 1, ... along every row of the screen.
  void Stripes() {
    for (int value = 1; value <= 3; ++value) {
      Op("SetColour", {2 * value});
      for (int x = value; x < 320; x += 4) Op("DrawLine", {x, 0, x, 199});
    }
    Op("SetColour", {15});
  }
};

}  // namespace cgatest
