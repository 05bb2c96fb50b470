// Bus lines: three strokes one device pixel apart in every direction class,
// at zoom factors 1 and 2, and a single line above factor 2.
#include <algorithm>
#include <map>

#include "tests/drawing_support.hpp"

namespace cgatest {
namespace {

class BusLines : public DrawingTest {
 protected:
  void SetUp() override { OpenForDrawing(3); }
  void Bus(int x1, int y1, int x2, int y2) { Op("DrawBusLine", {x1, y1, x2, y2}); }
};

TEST_F(BusLines, VerticalThreeColumns) {
  Bus(10, 10, 10, 16);
  EXPECT_EQ(Lit().size(), 21u);
  EXPECT_EQ(Picture(Shot(), 8, 9, 5, 9),
            "     \n"
            "0333 \n"
            "0333 \n"
            "0333 \n"
            "0333 \n"
            "0333 \n"
            "0333 \n"
            "0333 \n"
            "     \n");
  EXPECT_EQ(Current(), (Pixel{10, 16}));
}

TEST_F(BusLines, HorizontalThreeRows) {
  Bus(16, 10, 10, 10);
  EXPECT_EQ(Picture(Shot(), 9, 8, 9, 5),
            "         \n"
            "033333330\n"
            "033333330\n"
            "033333330\n"
            "         \n");
  EXPECT_EQ(Current(), (Pixel{10, 10}));
}

TEST_F(BusLines, APointIsThreePixelsInARow) {
  Bus(10, 10, 10, 10);
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{9, 10}, {10, 10}, {11, 10}}));
}

TEST_F(BusLines, DiagonalWithDxAndDyOfTheSameSign) {
  Bus(10, 10, 16, 16);
  EXPECT_EQ(Lit().size(), 23u);
  EXPECT_EQ(Picture(Shot(), 9, 9, 9, 9),
            "030      \n"
            "333      \n"
            "0333000  \n"
            "0033300  \n"
            "   3330  \n"
            "   0333  \n"
            "   003330\n"
            "   000333\n"
            "       30\n");
  EXPECT_EQ(Current(), (Pixel{16, 16}));
}

TEST_F(BusLines, DiagonalWithDxAndDyOfOppositeSigns) {
  Bus(16, 10, 10, 16);
  EXPECT_EQ(Lit().size(), 19u);
  EXPECT_EQ(Picture(Shot(), 10, 10, 7, 7),
            "  00033\n"
            "  00333\n"
            "  0333 \n"
            "  3330 \n"
            "033300 \n"
            "333000 \n"
            "33     \n");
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
