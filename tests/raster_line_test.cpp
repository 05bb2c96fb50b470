// The line drawers, reached through DrawLine and DrawDashedLine at factor 1
// with the whole screen as the window, where device and world agree.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "tests/drawing_support.hpp"

namespace cgatest {
namespace {

// One line and the exact pixels it must light. The test compares `pixels` whole with what Lit()
// returns, so the list has to run from the top row down and left to right within a row:
// DiagonalLeft starts with (3, 0), its upper end.
struct LineCase {
  const char* what;
  bool dashed;
  int x1, y1, x2, y2;
  std::vector<Pixel> pixels;  // row by row
};

class LinePixels : public DrawingTest, public ::testing::WithParamInterface<LineCase> {};

// Both orders of the ends give the same pixels.
TEST_P(LinePixels, AreTheseInEitherOrder) {
  const LineCase& c = GetParam();
  const char* op = c.dashed ? "DrawDashedLine" : "DrawLine";
  Op("SetColour", {15});
  Op(op, {c.x1, c.y1, c.x2, c.y2});
  EXPECT_EQ(Lit(), c.pixels);
  // Painting only adds pixels, so without this clear a pixel missed by the reversed drawing would
  // still be lit from the first one.
  ClearFrame();
  Op(op, {c.x2, c.y2, c.x1, c.y1});
  EXPECT_EQ(Lit(), c.pixels);
}

// The minor coordinate is the nearest to the true line: in XMajor, x = 14 gives 10 + 4 * 4 / 10 =
// 11.6, so row 12. Dashes light two major steps and skip two, counted from the same end whichever
// end is passed first: DashedVertical lights steps 0, 1, 4 and 5 from y = 2, which are rows 2, 3,
// 6 and 7, even when drawn from y = 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinePixels,
    ::testing::Values(
        LineCase{"XMajor",
                 false,
                 10,
                 10,
                 20,
                 14,
                 {{10, 10},
                  {11, 10},
                  {12, 11},
                  {13, 11},
                  {14, 12},
                  {15, 12},
                  {16, 12},
                  {17, 13},
                  {18, 13},
                  {19, 14},
                  {20, 14}}},
        // At x = 2 the error term is exactly 0: the row stays.
        LineCase{
            "TieBreakStaysOnTheRow", false, 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        LineCase{"YMajor", false, 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        LineCase{"SinglePoint", false, 5, 5, 5, 5, {{5, 5}}},
        LineCase{"DiagonalLeft", false, 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        LineCase{"DiagonalRightAcrossBytes",
                 false,
                 2,
                 4,
                 6,
                 8,
                 {{2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}}},
        LineCase{"DiagonalLeftAcrossBytes", false, 5, 0, 2, 3, {{5, 0}, {4, 1}, {3, 2}, {2, 3}}},
        LineCase{"VerticalAcrossBanks", false, 7, 1, 7, 3, {{7, 1}, {7, 2}, {7, 3}}},
        LineCase{
            "DashedHorizontal", true, 0, 0, 9, 0, {{0, 0}, {1, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 0}}},
        LineCase{
            "DashedYMajor", true, 0, 0, 3, 9, {{0, 0}, {0, 1}, {1, 4}, {2, 5}, {3, 8}, {3, 9}}},
        LineCase{"DashedDiagonal", true, 0, 0, 5, 5, {{0, 0}, {1, 1}, {4, 4}, {5, 5}}},
        LineCase{"DashedVertical", true, 3, 2, 3, 8, {{3, 2}, {3, 3}, {3, 6}, {3, 7}}},
        LineCase{"DashedSinglePoint", true, 5, 5, 5, 5, {{5, 5}}}),
    [](const auto& info) { return std::string(info.param.what); });

struct SpanCase {
  const char* what;
  int x1, x2;
  std::vector<std::pair<int, uint8_t>> bytes;  // row 0: byte index, value
};

class HorizontalSpans : public DrawingTest, public ::testing::WithParamInterface<SpanCase> {};

// The first and last bytes take partial masks, the bytes between are whole.
TEST_P(HorizontalSpans, WriteTheseBytes) {
  const SpanCase& c = GetParam();
  // No colour is set first, so the expected bytes rely on the starting colour lighting both bits
  // of a pixel.
  Op("DrawLine", {c.x1, 0, c.x2, 0});
  // Starting from an all-zero frame makes the comparison cover every byte, so a write outside the
  // span fails too.
  Frame expected{};
  for (auto [index, value] : c.bytes) expected[static_cast<size_t>(index)] = value;
  EXPECT_EQ(F(), expected);
}

// Four pixels share a byte, two bits each, the leftmost in the top bits. For x 1 to 9, byte 0
// loses its first pixel (0x3F), byte 1 is whole (0xFF) and byte 2 takes pixels 8 and 9 (0xF0).
INSTANTIATE_TEST_SUITE_P(
    Masks, HorizontalSpans,
    ::testing::Values(SpanCase{"InsideOneByte", 6, 7, {{1, 0x0F}}},
                      SpanCase{"FirstWholeLast", 1, 9, {{0, 0x3F}, {1, 0xFF}, {2, 0xF0}}},
                      SpanCase{"OneWholeByte", 0, 3, {{0, 0xFF}}},
                      SpanCase{"MiddleOfOneByte", 5, 6, {{1, 0x3C}}},
                      SpanCase{"AcrossTwoBytes", 3, 4, {{0, 0x03}, {1, 0xC0}}},
                      SpanCase{"LastByteOfTheRow", 316, 319, {{79, 0xFF}}}),
    [](const auto& info) { return std::string(info.param.what); });

// A row is 320 / 4 = 80 bytes, so a span that runs one byte too far shows up at byte 80.
TEST_F(DrawingTest, FullWidthSpanFillsRowZeroOnly) {
  Op("SetColour", {9});  // 0x55
  Op("DrawLine", {0, 0, 319, 0});
  const Frame f = F();
  EXPECT_TRUE(std::all_of(f.begin(), f.begin() + 80, [](uint8_t b) { return b == 0x55; }));
  EXPECT_TRUE(std::all_of(f.begin() + 80, f.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(DrawingTest, VerticalRunDownTheWholeScreenVisitsBothBanks) {
  Op("DrawLine", {318, 0, 318, 199});
  const std::vector<Pixel> lit = Lit();
  // The loop below indexes 200 entries, so a wrong count has to stop the test here.
  ASSERT_EQ(lit.size(), 200u);
  for (int y = 0; y < 200; ++y) EXPECT_EQ(lit[static_cast<size_t>(y)], (Pixel{318, y}));
  EXPECT_TRUE(GapBytesClear(F()));
}

TEST_F(DrawingTest, LinesFollowTheColourAndPaintNeverClears) {
  Op("SetColour", {1});  // pixel value 1
  Op("DrawLine", {0, 0, 7, 0});
  Op("SetColour", {4});  // pixel value 2
  Op("DrawLine", {4, 0, 11, 3});
  Op("SetColour", {0});
  Op("DrawLine", {0, 1, 11, 1});  // colour 0 paints nothing
  // Paint combines by OR: pixels 4 and 5 of row 0 hold 1 and then 2, giving 3. The colour 0 line
  // leaves the 2s of row 1 alone, yet its bytes read 0 there, where bytes no line reached print as
  // blanks.
  EXPECT_EQ(Picture(Shot(), 0, 0, 12, 4),
            "11113311    \n"
            "000000220000\n"
            "        2200\n"
            "        0022\n");
}

TEST_F(DrawingTest, EveryKindOfLineDrawnTwiceInXorRestoresTheFrame) {
  Op("SetColour", {9});
  Op("FillRect", {0, 0, 319, 199});
  Op("SetColour", {4});
  Op("DrawLine", {3, 3, 200, 150});
  // Taken over a filled background with a line across it, so XOR has to restore mixed pixel values
  // and not just zeros.
  const Frame before = F();
  Op("SetXorMode");
  Op("SetColour", {15});
  // One line for each path: horizontal, vertical, both diagonals, x-major, y-major and a single
  // point.
  const std::vector<std::array<int, 4>> lines = {
      {1, 5, 300, 5},  {7, 0, 7, 199},  {10, 10, 60, 60}, {90, 10, 40, 60},
      {0, 0, 319, 57}, {5, 199, 37, 0}, {2, 2, 2, 2}};
  for (const char* op : {"DrawLine", "DrawDashedLine"}) {
    for (const auto& l : lines) {
      Op(op, {l[0], l[1], l[2], l[3]});
      // Without this, a call that drew nothing would pass the restore check below.
      EXPECT_NE(F(), before) << op;
      Op(op, {l[0], l[1], l[2], l[3]});
      EXPECT_EQ(F(), before) << op << " " << l[0] << "," << l[1] << "-" << l[2] << "," << l[3];
    }
  }
}

// Any line has max(dx, dy) + 1 pixels, one per step of the major axis, and
// (A, B) gives the same pixels as (B, A).
TEST_F(DrawingTest, RandomLinesHaveOnePixelPerMajorStepInEitherOrder) {
  // The fixed seed repeats the same lines on each run with a given standard library; the
  // distributions may map it differently in another.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(0, 319), y(0, 199);
  for (int i = 0; i < 200; ++i) {
    const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    ClearFrame();
    Op("DrawLine", {x1, y1, x2, y2});
    const std::vector<Pixel> forward = Lit();
    ClearFrame();
    Op("DrawLine", {x2, y2, x1, y1});
    ASSERT_EQ(Lit(), forward) << x1 << "," << y1 << "-" << x2 << "," << y2;
    EXPECT_EQ(static_cast<int>(forward.size()), std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1);
  }
}

}  // namespace
}  // namespace cgatest
