// Bus lines: three strokes one device pixel apart in every direction class,
// at zoom factors 1 and 2, and a single line above factor 2.
#include <algorithm>
#include <map>
#include <string_view>

#include "tests/drawing_support.hpp"

namespace cgatest {
namespace {

class BusLines : public DrawingTest {
 protected:
  void SetUp() override { OpenForDrawing(3); }
  void Bus(int x1, int y1, int x2, int y2) { Op("DrawBusLine", {x1, y1, x2, y2}); }
};

// Each direction class at factor 1: the pixels, the bytes they are written
// in, and the current position at the far end.
struct BusPicture {
  const char* what;
  int x1, y1, x2, y2;
  int left, top;  // of the picture, which holds every lit pixel
  const char* picture;
};

const BusPicture kBusPictures[] = {
    {"vertical: three columns", 10, 10, 10, 16, 8, 9,
     "     \n"
     "0333 \n"
     "0333 \n"
     "0333 \n"
     "0333 \n"
     "0333 \n"
     "0333 \n"
     "0333 \n"
     "     \n"},
    {"horizontal: three rows", 16, 10, 10, 10, 8, 8,
     "            \n"
     "003333333000\n"
     "003333333000\n"
     "003333333000\n"
     "            \n"},
    {"a point: three pixels in a row", 10, 10, 10, 10, 8, 9,
     "    \n"
     "0333\n"
     "    \n"},
    {"diagonal, dx and dy of the same sign", 10, 10, 16, 16, 8, 9,
     "0030        \n"
     "0333        \n"
     "00333000    \n"
     "00033300    \n"
     "    3330    \n"
     "    0333    \n"
     "    00333000\n"
     "    00033300\n"
     "        3000\n"},
    {"diagonal, dx and dy of opposite signs", 16, 10, 10, 16, 8, 9,
     "            \n"
     "    00033000\n"
     "    00333000\n"
     "    0333    \n"
     "    3330    \n"
     "00033300    \n"
     "00333000    \n"
     "0033        \n"
     "            \n"},
};

TEST_F(BusLines, EveryDirectionClassAsItsPicture) {
  for (const BusPicture& c : kBusPictures) {
    ClearFrame();
    Bus(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PictureLike(Shot(), c.left, c.top, c.picture), c.picture) << c.what;
    EXPECT_EQ(static_cast<int>(Lit().size()), InkIn(c.picture)) << c.what;  // none outside it
    EXPECT_EQ(Current(), (Pixel{c.x2, c.y2})) << c.what;
  }
}

// Rows (steep) or columns (flat) of the band each hold three adjacent
// pixels.
TEST_F(BusLines, SteepAndFlatBandsAreThreePixelsAcross) {
  Bus(10, 10, 14, 22);
  std::map<int, std::vector<int>> rows;
  for (const Pixel& p : Lit()) rows[p.y].push_back(p.x);
  EXPECT_EQ(Lit().size(), 39u);
  ASSERT_EQ(rows.size(), 13u);
  for (const auto& [y, xs] : rows) {
    ASSERT_EQ(xs.size(), 3u) << "row " << y;
    EXPECT_EQ(xs[2] - xs[0], 2) << "row " << y;
  }
  ClearFrame();
  Bus(10, 10, 30, 14);
  std::map<int, std::vector<int>> columns;
  for (const Pixel& p : Lit()) columns[p.x].push_back(p.y);
  ASSERT_EQ(columns.size(), 21u);
  for (auto& [x, ys] : columns) {
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(ys.size(), 3u) << "column " << x;
    EXPECT_EQ(ys[2] - ys[0], 2) << "column " << x;
  }
  EXPECT_EQ(Current(), (Pixel{30, 14}));
}

struct BusCase {
  const char* what;
  int x1, y1, x2, y2;
};

class BusDirections : public BusLines, public ::testing::WithParamInterface<BusCase> {};

// At factor 2 the side strokes lie two world units away: the same device
// pixels as at factor 1 with every coordinate halved.
TEST_P(BusDirections, AtFactorTwoMatchFactorOne) {
  const BusCase& c = GetParam();
  Bus(c.x1, c.y1, c.x2, c.y2);
  const Frame atOne = F();
  ASSERT_FALSE(LitPixels(atOne).empty());
  ClearFrame();
  Window(0, 0, 639, 399);
  Scale(2);
  Bus(2 * c.x1, 2 * c.y1, 2 * c.x2, 2 * c.y2);
  EXPECT_EQ(F(), atOne);
  EXPECT_EQ(Current(), (Pixel{2 * c.x2, 2 * c.y2}));
}

// At factor 3 a bus line is the line itself.
TEST_P(BusDirections, AtFactorThreeAreOneLine) {
  const BusCase& c = GetParam();
  Window(0, 0, 959, 599);
  Scale(3);
  Op("DrawLine", {c.x1, c.y1, c.x2, c.y2});
  const Frame line = F();
  ClearFrame();
  Op("MoveTo", {c.x1, c.y1});
  Op("DrawBusLineRel", {c.x2 - c.x1, c.y2 - c.y1});
  EXPECT_EQ(F(), line);
  EXPECT_EQ(Current(), (Pixel{c.x2, c.y2}));
}

INSTANTIATE_TEST_SUITE_P(Classes, BusDirections,
                         ::testing::Values(BusCase{"Vertical", 40, 30, 40, 20},
                                           BusCase{"Horizontal", 30, 40, 55, 40},
                                           BusCase{"Steep", 50, 60, 43, 80},
                                           BusCase{"Flat", 10, 50, 70, 35},
                                           BusCase{"DiagonalSame", 60, 60, 40, 40},
                                           BusCase{"DiagonalOpposite", 20, 80, 45, 55}),
                         [](const auto& info) { return std::string(info.param.what); });

// Each stroke is clipped on its own: at the window edge a side stroke
// vanishes and the centre ends the call at its far end.
TEST_F(BusLines, StrokesAreClippedOneByOne) {
  Window(10, 0, 100, 100);
  Bus(10, 20, 10, 25);
  EXPECT_EQ(Picture(Shot(), 0, 19, 3, 8),
            "   \n"
            "330\n"
            "330\n"
            "330\n"
            "330\n"
            "330\n"
            "330\n"
            "   \n");
  EXPECT_EQ(Current(), (Pixel{10, 25}));
}

}  // namespace
}  // namespace cgatest
