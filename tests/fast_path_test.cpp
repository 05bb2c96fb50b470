// The fast paths of lines and rectangles (walkers that combine a byte once
// for all its pixels, runs of whole bytes, assembly loops on the driver
// file) against a pixel-by-pixel reference: each shape is drawn through the
// dispatch table on a patterned frame, and the frame must equal the
// pattern with every pixel of the reference combined in on its own.
#include <random>

#include "raster/line_walk.hpp"
#include "tests/drawing_support.hpp"

namespace cgatest {
namespace {

// Pixel value of each host colour the cases draw with (paint mode).
struct Colour {
  int host;
  int value;
};
constexpr Colour kColours[] = {{1, 1}, {4, 2}, {15, 3}};

// A frame of pixels p(x, y) = (x + 3y) mod 4 in every row.
Frame Patterned() {
  Frame f{};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const size_t at = (y % 2) * 0x2000 + (y / 2) * 80 + x / 4;
      f[at] = static_cast<uint8_t>(f[at] | ((x + 3 * y) % 4) << (6 - 2 * (x % 4)));
    }
  }
  return f;
}

void SetPixel(Frame& f, int x, int y, int value) {
  const size_t at = (y % 2) * 0x2000 + (y / 2) * 80 + x / 4;
  const int shift = 6 - 2 * (x % 4);
  f[at] = static_cast<uint8_t>((f[at] & ~(3 << shift)) | value << shift);
}

// Records the pixels of the error-term walk.
struct RecordingPen {
  std::vector<Pixel> pixels;
  int x = 0, y = 0;
  void moveTo(int px, int py) {
    x = px;
    y = py;
  }
  void plot() { pixels.push_back({x, y}); }
  void right() { ++x; }
  void left() { --x; }
  void down() { ++y; }
  void up() { --y; }
};

std::vector<Pixel> ReferenceLine(int x1, int y1, int x2, int y2) {
  RecordingPen pen;
  if (cga::Distance(x1, x2) >= cga::Distance(y1, y2)) {
    cga::WalkXMajor(x1, y1, x2, y2, pen);
  } else {
    cga::WalkYMajor(x1, y1, x2, y2, pen);
  }
  return pen.pixels;
}

class FastPaths : public DrawingTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (xorMode()) Op("SetXorMode");
  }
  bool xorMode() const { return GetParam(); }
  void PutFrame(const Frame& f) {
    for (size_t i = 0; i < f.size(); ++i) pc().memory().write8(sim::kCgaMemory + i, f[i]);
  }
  // Combines the colour into each pixel once, as the write mode does.
  void Combine(Frame& f, const std::vector<Pixel>& pixels, int value) const {
    for (const Pixel& p : pixels) {
      const int old = PixelAt(f, p.x, p.y);
      SetPixel(f, p.x, p.y, xorMode() ? old ^ value : old | value);
    }
  }
};

TEST_P(FastPaths, LinesCombineEachPixelOnce) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(0, 319), y(0, 199), kind(0, 9);
  for (int i = 0; i < 120; ++i) {
    int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    switch (kind(random)) {  // the special directions, and short lines within a byte
      case 0:
        y2 = y1;
        break;
      case 1:
        x2 = x1;
        break;
      case 2: {
        const int d = std::min({x1, 319 - x1, y1, 199 - y1, 40});
        x2 = x1 + (i % 2 == 0 ? d : -d);
        y2 = y1 + d;
        break;
      }
      case 3:
        x2 = std::min(x1 + kind(random) % 4, 319);
        y2 = std::min(y1 + kind(random) % 3, 199);
        break;
      default:
        break;
    }
    const Colour c = kColours[i % 3];
    Frame expected = Patterned();
    PutFrame(expected);
    Op("SetColour", {c.host});
    Op("DrawLine", {x1, y1, x2, y2});
    Combine(expected, ReferenceLine(x1, y1, x2, y2), c.value);
    ASSERT_EQ(F(), expected) << "line " << i << ": (" << x1 << ',' << y1 << ")-(" << x2 << ',' << y2
                             << ')';
  }
}

TEST_P(FastPaths, RectanglesCombineEachPixelOnce) {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> x(0, 319), y(0, 199), side(0, 40);
  for (int i = 0; i < 60; ++i) {
    const int x1 = x(random), y1 = y(random);
    const int x2 = i % 4 == 0 ? 319 : std::min(x1 + side(random), 319);
    const int y2 = std::min(y1 + side(random), 199);
    std::vector<Pixel> pixels;
    for (int py = y1; py <= y2; ++py) {
      for (int px = i % 4 == 0 ? 0 : x1; px <= x2; ++px) pixels.push_back({px, py});
    }
    const int left = i % 4 == 0 ? 0 : x1;
    const Colour c = kColours[i % 3];
    Op("SetColour", {c.host});
    for (const char* op : {"FillRect", "EraseRect", "InvertRect"}) {
      Frame expected = Patterned();
      PutFrame(expected);
      Op(op, {left, y1, x2, y2});
      const std::string name = op;
      if (name == "FillRect") {
        Combine(expected, pixels, c.value);
      } else {
        for (const Pixel& p : pixels) {
          const int old = PixelAt(expected, p.x, p.y);
          SetPixel(expected, p.x, p.y, name == "EraseRect" ? 0 : 3 - old);
        }
      }
      ASSERT_EQ(F(), expected) << op << ' ' << i << ": (" << left << ',' << y1 << ")-(" << x2 << ','
                               << y2 << ')';
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FastPaths, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Xor" : "Paint"; });

}  // namespace
}  // namespace cgatest
