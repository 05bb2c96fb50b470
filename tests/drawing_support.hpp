// A driver opened for drawing tests: the window, origin and zoom set
// through the dispatch table, the frame read back as lit pixels, and the
// current position read from the driver's data.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "frame/driver_data.hpp"
#include "tests/driver_fixture.hpp"

namespace cgatest {

struct Pixel {
  int x, y;
  bool operator==(const Pixel&) const = default;
  auto operator<=>(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << '(' << p.x << ',' << p.y << ')';
}

// Every pixel of the 320 x 200 screen whose value is not 0, row by row.
inline std::vector<Pixel> LitPixels(const Frame& frame) {
  std::vector<Pixel> lit;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (PixelAt(frame, x, y) != 0) lit.push_back({x, y});
    }
  }
  return lit;
}

// The bytes of video memory that hold no pixel: the end of each bank.
inline bool GapBytesClear(const Frame& frame) {
  for (size_t bank : {size_t{0}, size_t{0x2000}}) {
    for (size_t i = bank + 8000; i < bank + 0x2000; ++i) {
      if (frame[i] != 0) return false;
    }
  }
  return true;
}

class DrawingTest : public DriverTest {
 protected:
  // Opens with a table for the largest factor; window (0, 0)-(319, 199),
  // origin (0, 0), factor 1.
  void OpenForDrawing(int largestFactor = 1) {
    Load();
    Open(largestFactor);
    Window(0, 0, 319, 199);
  }
  void SetUp() override { OpenForDrawing(); }

  host::Outcome Op(const std::string& name, std::initializer_list<int32_t> args = {}) {
    return h().invoke(name, args);
  }
  void Window(int xmin, int ymin, int xmax, int ymax) {
    Op("SetClipWindow", {xmin, ymin, xmax, ymax});
  }
  void Origin(int x, int y) { Op("SetOrigin", {x, y}); }
  void Scale(int factor) { Op("SetScale", {factor}); }
  int Zoom() { return static_cast<int>(Op("GetScale").value("AX")); }

  cga::GraphicsState Graphics() const { return DriverState().graphics; }
  Pixel Current() { return {Graphics().currentX, Graphics().currentY}; }

  Frame F() { return h().frame(); }
  std::vector<Pixel> Lit() { return LitPixels(F()); }
  // A clear screen that the driver has not written yet.
  void ClearFrame() {
    pc().memory().fill(sim::kCgaMemory, sim::kCgaMemorySize, 0);
    ForgetWrites();
  }
};

}  // namespace cgatest
