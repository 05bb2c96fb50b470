// EraseRect, FillRect and InvertRect: rejection, clamping to the window,
// mapping, and what each does to the pixels it covers.
#include <algorithm>

#include "tests/drawing_support.hpp"

namespace cgatest {
namespace {

// The window is inclusive and smaller than the screen, so clamping shows. Tests that need all 320
// columns widen it first.
class Rects : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    Window(0, 0, 100, 100);
  }
  // Pixel values 0, 1, 2, 3, 0, 1, ... along every row of the screen.
  void Stripes() {
    // Colours 2, 4 and 6 draw pixel values 1, 2 and 3; columns of value 0 get no line and must be
    // clear already. The window has to cover the screen, or the stripes stop at its edge.
    for (int value = 1; value <= 3; ++value) {
      Op("SetColour", {2 * value});
      for (int x = value; x < 320; x += 4) Op("DrawLine", {x, 0, x, 199});
    }
    Op("SetColour", {15});
  }
};

TEST_F(Rects, CornersInTheWrongOrderOrOutsideTheWindowDrawNothing) {
  // Two rectangles have their corners swapped, then one each lies just past the right, left,
  // bottom and top edge.
  for (auto [x1, y1, x2, y2] : {std::array{5, 5, 4, 10},
                                {5, 10, 6, 5},
                                {101, 0, 200, 5},
                                {-9, 0, -1, 5},
                                {0, 101, 5, 150},
                                {0, -50, 5, -1}}) {
    Op("FillRect", {x1, y1, x2, y2});
    // Inverting blank pixels would light them, so an empty frame proves this call was refused too.
    Op("InvertRect", {x1, y1, x2, y2});
  }
  EXPECT_TRUE(Lit().empty());
}

TEST_F(Rects, ClampedToTheWindowWithAnOrigin) {
  Origin(10, 20);
  // Clamping happens before the origin is added: world 0 to 3 on each axis remains, 4 by 4 pixels
  // from (10, 20) to (13, 23).
  Op("FillRect", {-5, -5, 3, 3});
  const std::vector<Pixel> lit = Lit();
  ASSERT_EQ(lit.size(), 16u);
  EXPECT_EQ(lit.front(), (Pixel{10, 20}));
  EXPECT_EQ(lit.back(), (Pixel{13, 23}));
  ClearFrame();
  Op("FillRect", {90, 95, 500, 500});  // world (90, 95)-(100, 100)
  EXPECT_EQ(Lit().size(), 11u * 6u);
  EXPECT_EQ(Lit().back(), (Pixel{110, 120}));
}

TEST_F(Rects, PartialByteCombinesWithTheFillByte) {
  Op("SetColour", {9});  // 0x55
  // Columns 6 and 7 are the last two pixels of byte 1, hence mask 0x0F and the result 0x05.
  Op("FillRect", {6, 0, 7, 0});
  Frame expected{};
  expected[1] = 0x0F & 0x55;
  EXPECT_EQ(F(), expected);
}

TEST_F(Rects, SpanBytesOfEveryRow) {
  Op("FillRect", {1, 0, 9, 3});
  Op("SetColour", {4});
  // Both edges fall in byte 3, so the left mask 0x3F and the right mask 0xFC must act together, as
  // 0x3C.
  Op("FillRect", {13, 1, 14, 2});  // inside one byte
  const Screen s = Shot();
  const Frame& f = s.bytes;
  // Rows 0 to 3 in order: odd rows lie 0x2000 above the even ones, and each bank advances 80 bytes
  // a row.
  for (size_t row : {size_t{0}, size_t{0x2000}, size_t{80}, size_t{0x2000 + 80}}) {
    EXPECT_EQ(f[row], 0x3F);
    EXPECT_EQ(f[row + 1], 0xFF);
    EXPECT_EQ(f[row + 2], 0xF0);
  }
  EXPECT_EQ(Picture(s, 0, 0, 16, 4),
            "033333333300    \n"
            "0333333333000220\n"
            "0333333333000220\n"
            "033333333300    \n");
}

// The window (0, 0)-(200, 200) at factor 2 from (7, 9).
class ZoomedRects : public DrawingTest {
 protected:
  void SetUp() override {
    // The base SetUp is not run; this fixture opens for drawing itself, with factor 2.
    OpenForDrawing(2);
    Window(0, 0, 200, 200);
    Origin(7, 9);
    Scale(2);
  }
};

// A one-unit rectangle is one device pixel, drawn as a column of one.
TEST_F(ZoomedRects, MapTheirCorners) {
  Op("FillRect", {0, 0, 1, 1});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{7, 9}}));
  ClearFrame();
  // Corners are halved, rounding down, before the origin is added: 2 and 5 give 1 and 2, 0 and 9
  // give 0 and 4.
  Op("FillRect", {2, 0, 5, 9});  // device columns 8 to 9, rows 9 to 13
  EXPECT_EQ(Lit().size(), 10u);
  EXPECT_EQ(Lit().front(), (Pixel{8, 9}));
  EXPECT_EQ(Lit().back(), (Pixel{9, 13}));
  ClearFrame();
  // The window is scaled as well: 0 to 200 becomes 0 to 100, so 101 pixels each way.
  Op("FillRect", {-50, -50, 500, 500});
  EXPECT_EQ(Lit().size(), 101u * 101u);
}

TEST_F(Rects, FillWithColourZeroPaintsNothingWhileEraseClears) {
  Op("FillRect", {0, 0, 20, 20});
  const Frame before = F();
  Op("SetColour", {0});
  Op("FillRect", {5, 5, 15, 15});
  EXPECT_EQ(F(), before);
  // The colour is still 0 here; erasing does not depend on it.
  Op("EraseRect", {5, 5, 15, 15});
  EXPECT_EQ(Lit().size(), 21u * 21u - 11u * 11u);
  EXPECT_EQ(PixelAt(F(), 5, 5), 0);
  EXPECT_EQ(PixelAt(F(), 4, 5), 3);
}

TEST_F(Rects, InvertTurnsEachValueIntoThreeMinusItInEitherModeAndTwiceRestores) {
  Window(0, 0, 319, 199);
  Stripes();
  const Frame before = F();
  for (const char* mode : {"SetPaintMode", "SetXorMode"}) {
    Op(mode);
    Op("SetColour", {0});  // the colour does not matter
    Op("InvertRect", {0, 0, 7, 0});
    EXPECT_EQ(Picture(Shot(), 0, 0, 8, 2),
              "32103210\n"
              "01230123\n")
        << mode;
    Op("InvertRect", {0, 0, 7, 0});
    EXPECT_EQ(F(), before);
    // Both side edges cut through a byte: column 3 ends byte 0, column 250 is the third pixel of
    // byte 62.
    Op("InvertRect", {3, 2, 250, 150});
    Op("InvertRect", {3, 2, 250, 150});
    EXPECT_EQ(F(), before);
  }
}

TEST_F(Rects, XorFillTwiceRestoresTheFrame) {
  Window(0, 0, 319, 199);
  Stripes();
  const Frame before = F();
  Op("SetXorMode");
  for (int colour : {9, 4, 15}) {
    Op("SetColour", {colour});
    for (int pass = 0; pass < 2; ++pass) {
      Op("FillRect", {3, 5, 201, 170});
      // This column lies inside the larger rectangle. XOR gives the same result in any order, so
      // the second pass still cancels both fills.
      Op("FillRect", {7, 9, 7, 60});  // one column
    }
    EXPECT_EQ(F(), before) << colour;
  }
}

TEST_F(Rects, OnePixelWideRectanglesTouchOnlyTheirColumn) {
  Window(0, 0, 319, 199);
  Stripes();
  Op("EraseRect", {2, 1, 2, 3});
  Op("InvertRect", {5, 1, 5, 3});
  Op("SetColour", {9});
  Op("FillRect", {4, 1, 4, 3});  // value 0 gets 1
  // In rows 1 to 3 column 2 goes from 2 to 0, column 4 from 0 to 1 and column 5 from 1 to 2.
  // Columns 4 and 5 share a byte, so neither call may disturb its neighbour.
  EXPECT_EQ(Picture(Shot(), 0, 0, 8, 5),
            "01230123\n"
            "01031223\n"
            "01031223\n"
            "01031223\n"
            "01230123\n");
}

TEST_F(Rects, XorFillWithAllBitsInvertsAndPaintSetsThree) {
  Window(0, 0, 319, 199);
  Stripes();
  Op("SetXorMode");
  Op("SetColour", {15});
  Op("FillRect", {0, 0, 7, 0});
  Op("SetPaintMode");
  Op("FillRect", {0, 1, 7, 1});
  EXPECT_EQ(Picture(Shot(), 0, 0, 8, 3),
            "32103210\n"
            "33333333\n"
            "01230123\n");
}

TEST_F(Rects, WholeScreenFillAndErase) {
  Window(0, 0, 319, 199);
  Op("SetColour", {4});
  Op("FillRect", {0, 0, 319, 199});
  const Frame f = F();
  // Each bank holds 100 rows of 80 bytes; the bytes left over after them must stay untouched.
  EXPECT_EQ(std::count(f.begin(), f.begin() + 8000, 0xAA), 8000);
  EXPECT_EQ(std::count(f.begin() + 0x2000, f.begin() + 0x2000 + 8000, 0xAA), 8000);
  EXPECT_TRUE(GapBytesClear(f));
  Op("EraseRect", {-100, -100, 1000, 1000});
  EXPECT_TRUE(Lit().empty());
}

}  // namespace
}  // namespace cgatest
