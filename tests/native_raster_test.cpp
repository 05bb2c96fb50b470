// The line and rectangle rasterisers called directly with device
// coordinates no operation passes them: ends in either order, and ends
// and corners off the screen.
#include <array>

#include "raster/raster_line.hpp"
#include "raster/rect_fill.hpp"
#include "tests/drawing_support.hpp"
#include "tests/native_fixture.hpp"

namespace cgatest {
namespace {

// Calls the rasterisers straight on an attached driver and reads the result back from the frame.
// Both fixtures run the common drawing set-up first and attach the driver last. Lines may have
// their ends exchanged, while rectangles with exchanged corners, like shapes reaching off the
// screen, must leave the frame blank.
class NativeRaster : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    AttachDriver(h());
  }
};

// No caller passes these orders; the ends are exchanged.
TEST_F(NativeRaster, HorizontalAndVerticalLinesGivenTheOtherWayRound) {
  // Both ends are lit: columns 1 to 9, with column 0 left at 0.
  cga::RasterLine(9, 0, 1, 0);
  cga::RasterLine(7, 3, 7, 1);
  EXPECT_EQ(Picture(Shot(), 0, 0, 10, 4),
            "0333333333\n"
            "    0003  \n"
            "    0003  \n"
            "    0003  \n");
}

TEST_F(NativeRaster, EndsOffTheScreenDrawNothing) {
  // One bad end rejects the whole line, with no clipping: {5, 0, 5, 200} would cross rows 0 to
  // 199, yet lights none.
  for (auto [x1, y1, x2, y2] : {std::array<int16_t, 4>{-1, 0, 10, 0},
                                {0, 0, 320, 0},
                                {5, 0, 5, 200},
                                {0, -1, 3, 9},
                                {319, 199, 320, 200}}) {
    cga::RasterLine(x1, y1, x2, y2);
    cga::RasterDashedLine(x1, y1, x2, y2);
  }
  EXPECT_TRUE(Lit().empty());
  EXPECT_TRUE(GapBytesClear(F()));
}

TEST_F(NativeRaster, LinesToTheCornersOfTheScreen) {
  cga::RasterLine(0, 0, 319, 199);
  cga::RasterLine(319, 0, 0, 199);
  // Starts at (0, 199), where the second diagonal ends, so that corner is drawn twice and must
  // still read 3.
  cga::RasterDashedLine(0, 199, 319, 199);
  const Frame f = F();
  EXPECT_EQ(PixelAt(f, 319, 199), 3);
  EXPECT_EQ(PixelAt(f, 0, 199), 3);
  EXPECT_EQ(PixelAt(f, 319, 0), 3);
  EXPECT_TRUE(GapBytesClear(f));
}

class NativeRects : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    Window(0, 0, 100, 100);
    AttachDriver(h());
  }
};

TEST_F(NativeRects, RectanglesOffTheScreenOrUpsideDownDrawNothing) {
  // Three cases pass an edge of the screen, two have only x or only y reversed, and the last is
  // one column starting above row 0.
  for (auto [x1, y1, x2, y2] : {std::array<int16_t, 4>{-1, 0, 5, 5},
                                {0, 0, 320, 5},
                                {0, 0, 5, 200},
                                {5, 5, 4, 6},
                                {5, 6, 6, 5},
                                {3, -2, 3, 4}}) {
    cga::FillDeviceRect(x1, y1, x2, y2);
    cga::InvertDeviceRect(x1, y1, x2, y2);
    cga::EraseDeviceRect(x1, y1, x2, y2);
  }
  EXPECT_TRUE(Lit().empty());
  EXPECT_TRUE(GapBytesClear(F()));
}

}  // namespace
}  // namespace cgatest
