// The demo drawing's row of bitmap orientations: every turn of the one
// figure drawn whole at its true size, and captioned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cgahost/script.hpp"
#include "host/slots.hpp"
#include "tests/cgahost_support.hpp"
#include "tests/image_support.hpp"

namespace cgatest {
namespace {

using CgahostDemo = CgahostCli;

// Whether source pixel (x, y) of a bitmap is ink: bit 7 of each byte is the
// leftmost pixel.
bool inkAt(const std::vector<uint8_t>& bitmap, int bytesPerRow, int x, int y) {
  return (bitmap[static_cast<size_t>(y * bytesPerRow + x / 8)] >> (7 - x % 8)) & 1;
}

TEST_F(CgahostDemo, EveryOrientationIsDrawnWholeAtItsSizeAndCaptioned) {
  const fs::path demo = fs::path(CGA_SOURCE_DIR) / "examples" / "demo.cgs";
  Result run = cgahost({"run", demo.string(), "--frame", (dir_ / "demo.bin").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<uint8_t> frame = readBytes(dir_ / "demo.bin");

  const cgahost::ParsedScript script = cgahost::parseScript(readText(demo));
  ASSERT_TRUE(script.ok());
  const int moveTo = host::findSlot("MoveTo")->slot;
  const int bitmap = host::findSlot("DrawBitmapRel")->slot;
  std::vector<bool> seen(8, false);
  int x0 = 0, y0 = 0;
  for (const cgahost::Statement& s : script.statements) {
    if (s.slot == moveTo) {
      x0 = s.inputs[0].number;  // the window, origin and factor leave world = device here
      y0 = s.inputs[1].number;
    }
    if (s.slot != bitmap) continue;
    const int code = s.inputs[7].number, w = s.inputs[5].number + 1, h = s.inputs[6].number + 1;
    const int sourceBytes = (w - 1) / 8 + 1;
    const bool across = code % 2 == 1;  // codes 1, 3, 5, 7 swap width and height
    const int drawnW = across ? h : w, drawnH = across ? w : h;
    SCOPED_TRACE("orientation " + std::to_string(code) + " at line " + std::to_string(s.line));
    EXPECT_EQ(s.inputs[1].number, drawnH) << "rows as drawn";
    EXPECT_EQ(s.inputs[2].number, across ? (h - 1) / 8 + 1 : sourceBytes) << "bytes a row as drawn";
    std::vector<std::vector<bool>> expected(drawnH, std::vector<bool>(drawnW, false));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Pixel to = Turned(code, x, y, w, h);
        expected[to.y][to.x] = inkAt(s.inputs[0].bytes, sourceBytes, x, y);
      }
    }
    int wrong = 0;
    for (int y = 0; y < drawnH; ++y) {
      for (int x = 0; x < drawnW; ++x) {
        wrong += (colourInFrame(frame, x0 + x, y0 + y) != 0) != expected[y][x];
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels unlike the turned figure";
    // The caption: the driver's text in the rows below the panel.
    int caption = 0;
    for (int y = 181; y <= 188; ++y) {
      for (int x = x0 - 3; x < x0 + 16; ++x) caption += colourInFrame(frame, x, y) != 0;
    }
    EXPECT_GT(caption, 0) << "no caption";
    seen[code] = true;
  }
  EXPECT_EQ(seen, std::vector<bool>(8, true)) << "all eight orientations";
}

}  // namespace
}  // namespace cgatest
