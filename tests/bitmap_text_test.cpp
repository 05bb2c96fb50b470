// Bitmap text: placement of the cells, clipping by whole cells, the copying
// rule of the NUL-terminated forms, the bar of bit 7, write modes, and the
// banner.
#include <algorithm>

#include "tests/text_support.hpp"

namespace cgatest {
namespace {

// The glyph of A: every byte of the cell's rows with ink is written, and
// only those bytes: the empty bottom row is not.
const std::string kGlyphA =
    "00333000\n"
    "03000300\n"
    "30000030\n"
    "30000030\n"
    "33333330\n"
    "30000030\n"
    "30000030\n"
    "        \n";

const std::string kBlock = "\x7F";  // ink over rows 1 to 7 and all 8 columns

class BitmapText : public TextTest {
 protected:
  void SetUp() override { OpenForDrawing(2); }  // a table for factor 2; factor 1
  // Pixel values 0, 1, 2, 3, 0, 1, ... along every row of the screen.
  void Stripes() {
    for (int value = 1; value <= 3; ++value) {
      Op("SetColour", {2 * value});
      for (int x = value; x < 320; x += 4) Op("DrawLine", {x, 0, x, 199});
    }
    Op("SetColour", {15});
  }
  int LitCount() { return static_cast<int>(Lit().size()); }
  static std::pair<int, int> BoundsX(const std::vector<Pixel>& lit) {
    const auto [low, high] =
        std::minmax_element(lit.begin(), lit.end(), [](Pixel a, Pixel b) { return a.x < b.x; });
    return {low->x, high->x};
  }
};

TEST_F(BitmapText, CellHasItsBottomLeftPixelAtThePointAndTakesTheColour) {
  Op("SetColour", {4});  // device colour 2
  Origin(3, 5);
  PText("DrawTextAt", "A", {10, 20});
  // Device rows 18 to 25.
  // The cell starts one pixel into a byte: its last column lies alone in
  // a byte with no ink, which is not written.
  EXPECT_EQ(Picture(Shot(), 13, 18, 8, 8),
            "0022200 \n"
            "0200020 \n"
            "2000002 \n"
            "2000002 \n"
            "2222222 \n"
            "2000002 \n"
            "2000002 \n"
            "        \n");
  EXPECT_EQ(LitCount(), 20);
  EXPECT_EQ(Current(), (Pixel{10, 20}));
}

TEST_F(BitmapText, CharactersFollowEightApartAndTheTextDoesNotMoveThePosition) {
  Op("MoveTo", {40, 50});
  PText("DrawTextRel", "AA", {-10, 10});
  // From pixel 2 of a byte, the two cells share their middle byte.
  EXPECT_EQ(Picture(Shot(), 30, 53, 16, 8),
            "  3330    3330  \n"
            "03000300030003  \n"
            "30    3030    30\n"
            "30    3030    30\n"
            "3333333033333330\n"
            "30    3030    30\n"
            "30    3030    30\n"
            "                \n");
  EXPECT_EQ(Current(), (Pixel{30, 60}));
  EXPECT_EQ(LitCount(), 40);
}

TEST_F(BitmapText, AtAZoomFactorOtherThanOneOrWhenEmptyOnlyThePositionChanges) {
  Scale(2);
  PText("DrawTextAt", "AB", {50, 60});
  EXPECT_EQ(Current(), (Pixel{50, 60}));
  CText("DrawCTextRel", 10, "AB", {5, -5});
  EXPECT_EQ(Current(), (Pixel{55, 55}));
  Scale(1);
  PText("DrawTextAt", "", {70, 80});
  EXPECT_EQ(Current(), (Pixel{70, 80}));
  CText("DrawCTextAt", 10, "", {71, 81});
  EXPECT_EQ(Current(), (Pixel{71, 81}));
  EXPECT_TRUE(Lit().empty());
}

// The whole screen as the window: the 40th cell, at x = 312, fails
// x + 8 <= 319, and drawing stops there.
TEST_F(BitmapText, RightEdgeTakesOnlyCellsThatEndBeforeXmax) {
  std::string blocks;
  for (int i = 0; i < 45; ++i) blocks += kBlock;
  PText("DrawTextAt", blocks, {0, 100});
  EXPECT_EQ(LitCount(), 39 * 8 * 7);
  EXPECT_EQ(PixelAt(F(), 311, 100 - 1), 3);
  EXPECT_EQ(PixelAt(F(), 312, 100 - 1), 0);
  // A cell whose last column would be exactly xmax is not drawn either.
  ClearFrame();
  Window(0, 0, 23, 199);
  PText("DrawTextAt", blocks, {0, 100});
  EXPECT_EQ(LitCount(), 2 * 8 * 7);
  ClearFrame();
  Window(0, 0, 24, 199);
  PText("DrawTextAt", blocks, {0, 100});
  EXPECT_EQ(LitCount(), 3 * 8 * 7);
}

TEST_F(BitmapText, LeadingCharactersLeftOfTheWindowAreSkippedNotShifted) {
  Window(20, 0, 200, 199);
  Origin(30, 0);
  PText("DrawTextAt", kBlock + kBlock + kBlock + "A", {5, 50});  // cells at 5, 13, 21, 29
  // Only the cells at 21 and 29 start inside: device 31 and 39.
  EXPECT_EQ(Picture(Shot(), 39, 43, 8, 8),
            "00333   \n"
            "03000300\n"
            "3    030\n"
            "3    030\n"
            "33333330\n"
            "3    030\n"
            "3    030\n"
            "        \n");
  const std::vector<Pixel> lit = Lit();
  EXPECT_EQ(lit.size(), 56u + 20u);
  EXPECT_EQ(std::min_element(lit.begin(), lit.end(), [](Pixel a, Pixel b) { return a.x < b.x; })->x,
            31);
  // The whole string left of the window, or starting beyond it.
  ClearFrame();
  PText("DrawTextAt", kBlock + kBlock, {3, 50});
  PText("DrawTextAt", "A", {201, 50});
  EXPECT_TRUE(Lit().empty());
}

TEST_F(BitmapText, RowsOutsideTheWindowDropTheWholeString) {
  Window(0, 50, 319, 100);
  struct Case {
    int y;
    bool drawn;
  };
  for (const Case c : {Case{57, true}, Case{56, false}, Case{100, true}, Case{101, false}}) {
    ClearFrame();
    PText("DrawTextAt", "AA", {0, c.y});
    EXPECT_EQ(LitCount(), c.drawn ? 40 : 0) << "y " << c.y;
  }
}

TEST_F(BitmapText, BitSevenAddsABarOnTheSecondRowAboveTheCellAndCodesBelowSpaceAreEmpty) {
  PText("DrawTextAt", "\xC1", {8, 30});
  EXPECT_EQ(Picture(Shot(), 8, 21, 8, 10), "33333333\n        \n" + kGlyphA);
  EXPECT_EQ(LitCount(), 20 + 8);
  ClearFrame();
  PText("DrawTextAt", "\x81", {8, 30});
  EXPECT_TRUE(Lit().empty());
  PText("DrawTextAt", "A\rA", {8, 30});  // the CR leaves one empty cell
  EXPECT_EQ(Picture(Shot(), 8, 23, 24, 8),
            "00333000        00333000\n"
            "03000300        03000300\n"
            "30000030        30000030\n"
            "30000030        30000030\n"
            "33333330        33333330\n"
            "30000030        30000030\n"
            "30000030        30000030\n"
            "                        \n");
}

// The bar is not tested against the window, only against the screen: a bar
// that would fall above row 0 is dropped, the character still drawn.
TEST_F(BitmapText, BarAboveTheScreenIsDroppedAndUnclippedByTheWindow) {
  for (int y : {7, 8}) {
    ClearFrame();
    PText("DrawTextAt", "\xC1", {0, y});
    EXPECT_EQ(LitCount(), 20) << "y " << y;
    EXPECT_EQ(Picture(Shot(), 0, y - 7, 8, 8), kGlyphA);
  }
  ClearFrame();
  PText("DrawTextAt", "\xC1", {0, 9});
  EXPECT_EQ(Picture(Shot(), 0, 0, 8, 1), "33333333\n");
  ClearFrame();
  Window(0, 50, 319, 100);
  Origin(0, 20);
  PText("DrawTextAt", "\xC1\xC1", {5, 57});  // cells on rows 20 to 27, bars on row 18
  EXPECT_EQ(Picture(Shot(), 4, 18, 18, 1), "033333333333333330\n");
}

TEST_F(BitmapText, ShiftedRowsKeepThePixelsTheGlyphDoesNotCoverInBothModes) {
  Stripes();
  const Frame before = F();
  for (const char* mode : {"SetPaintMode", "SetXorMode"}) {
    Op(mode);
    Op("SetColour", {2});                  // device colour 1
    PText("DrawTextAt", "\x7F", {1, 20});  // the block covers pixels 1 to 8 of rows 13-19
    const Frame after = F();
    for (int y = 10; y < 24; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool inked = x >= 1 && x <= 8 && y >= 13 && y <= 19;
        const int old = PixelAt(before, x, y);
        const int expected = !inked ? old : mode[3] == 'P' ? (old | 1) : (old ^ 1);
        EXPECT_EQ(PixelAt(after, x, y), expected) << mode << " " << x << "," << y;
      }
    }
    h().pc().memory().writeBytes(sim::kCgaMemory, before);
  }
}

TEST_F(BitmapText, XorTwiceRestoresTheScreenAtEveryAlignment) {
  Stripes();
  const Frame before = F();
  Op("SetXorMode");
  std::string all;
  for (int c = 0x20; c < 0x80; ++c) all += static_cast<char>(c | (c & 1) << 7);
  for (int x = 0; x < 4; ++x) {
    for (int pass = 0; pass < 2; ++pass) {
      PText("DrawTextAt", all.substr(0, 38), {x, 60 + 10 * x});
      PText("DrawTextAt", all.substr(38), {x, 150 + 10 * x});
    }
  }
  EXPECT_EQ(F(), before);
}

// The NUL-terminated forms copy at most maximum length + 1 characters, never
// more than 255, up to the first zero byte.
TEST_F(BitmapText, NulTerminatedStringsAreCopiedByTheLengthRule) {
  std::vector<uint8_t> long300(300);
  for (size_t i = 0; i < long300.size(); ++i) long300[i] = static_cast<uint8_t>(0x20 + i % 90);
  long300.push_back(0);
  struct Case {
    int maxLength;
    std::vector<uint8_t> bytes;
    size_t expected;
  };
  const std::vector<uint8_t> noZero(11, 'x');  // no zero byte in its first 11 bytes
  const std::vector<uint8_t> abc = {'a', 'b', 'c', 0};
  for (const Case& c : {Case{1000, long300, 255}, Case{254, long300, 255}, Case{253, long300, 254},
                        Case{10, noZero, 11}, Case{0, abc, 1}, Case{2, abc, 3}, Case{5, abc, 3},
                        Case{-1, abc, 0}, Case{-300, abc, 0}}) {
    CBytes("DrawCTextAt", c.maxLength, c.bytes, {0, 300});  // below the window
    const auto buffer = DriverState().text.buffer;
    ASSERT_EQ(buffer[0], c.expected) << "max " << c.maxLength;
    EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.begin() + static_cast<long>(c.expected),
                           buffer.begin() + 1))
        << "max " << c.maxLength;
  }
  EXPECT_TRUE(Lit().empty());
  // Of the characters taken, those inside the window are drawn.
  CBytes("DrawCTextAt", 0, {0x7F, 0x7F, 0}, {0, 10});
  EXPECT_EQ(LitCount(), 56);
  CText("DrawCTextRel", 100, "AA", {16, 0});
  EXPECT_EQ(Picture(Shot(), 24, 3, 8, 8), kGlyphA);
  EXPECT_EQ(LitCount(), 56 + 40);
}

// A window that maps partly beyond the screen keeps only the cells that
// lie on it.
TEST_F(BitmapText, WindowMappingBeyondTheScreenDrawsOnlyCellsOnTheScreen) {
  Window(0, 0, 100, 100);
  Origin(296, 150);
  PText("DrawTextAt", kBlock + kBlock + kBlock + kBlock, {0, 40});  // device 296 .. 327
  EXPECT_EQ(LitCount(), 2 * 56);
  EXPECT_EQ(PixelAt(F(), 311, 189), 3);
  PText("DrawTextAt", "AA", {0, 50});  // rows 193 to 200: the last is off the screen
  EXPECT_EQ(LitCount(), 2 * 56);
  Origin(-4, -3);
  PText("DrawTextAt", kBlock + kBlock, {0, 9});  // first cell and top row off the screen
  EXPECT_EQ(LitCount(), 2 * 56);
  PText("DrawTextAt", kBlock + kBlock, {0, 10});
  EXPECT_EQ(LitCount(), 2 * 56 + 56);
  EXPECT_EQ(PixelAt(F(), 4, 0), 3);
}

// Cells are placed and tested without wrap-around at the end of the
// coordinate range: the cells that end inside the window are drawn, and
// the one that would cross 32767 is not.
TEST_F(BitmapText, StringsNearTheEndOfTheRangeDoNotWrap) {
  Window(32600, 0, 32767, 199);
  std::string blocks;
  for (int i = 0; i < 20; ++i) blocks += kBlock;
  PText("DrawTextAt", blocks, {32700, 50});  // cells at 32700, 32708, ..., 32852
  EXPECT_EQ(LitCount(), 8 * 56);             // up to the cell at 32756
  const std::vector<Pixel> lit = Lit();
  EXPECT_EQ(BoundsX(lit), (std::pair{100, 163}));
  ClearFrame();
  Window(-32768, 0, -32600, 199);
  PText("DrawTextAt", blocks, {32760, 50});  // would wrap to the window's left
  PText("DrawTextAt", blocks, {-32768, 50});
  EXPECT_EQ(LitCount(), 20 * 56);
  EXPECT_EQ(BoundsX(Lit()), (std::pair{0, 159}));
}

// The device name and the version line on one row of cells, bottom row 28,
// whatever the window, origin, zoom factor and current position.
TEST_F(BitmapText, BannerDrawsNameAndVersionOnRowTwentyEight) {
  const std::string line = "CGA 320x200 4 color   V4.02   12-FEB-91";
  PText("DrawTextAt", line, {0, 28});
  const Screen expected = Shot();
  ClearFrame();
  Window(100, 100, 150, 150);
  Origin(50, 60);
  Scale(2);
  Op("MoveTo", {-7, 9});
  Op("ShowBanner");
  EXPECT_EQ(F(), expected.bytes);
  EXPECT_EQ(Current(), (Pixel{-7, 9}));
  const std::vector<Pixel> lit = Lit();
  ASSERT_FALSE(lit.empty());
  EXPECT_GE(lit.front().y, 21);
  EXPECT_LE(lit.back().y, 28);
  EXPECT_LE(std::max_element(lit.begin(), lit.end(), [](Pixel a, Pixel b) { return a.x < b.x; })->x,
            311);
  // "1" of "-91" is the last character, in the cell at x = 304.
  EXPECT_EQ(Picture(Shot(), 304, 21, 8, 8), Picture(expected, 304, 21, 8, 8));
  EXPECT_NE(PixelAt(F(), 307, 27), 0);
  // The current colour and write mode: XOR draws it away again.
  Op("SetXorMode");
  Op("ShowBanner");
  EXPECT_TRUE(Lit().empty());
}

}  // namespace
}  // namespace cgatest
