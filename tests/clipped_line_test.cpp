// Solid and dashed lines in world coordinates: the current position, the
// clamping of axis-parallel lines, the outcode clip with its truncating
// intersections, and the mapping of what is left.
#include <algorithm>
#include <random>

#include "tests/drawing_support.hpp"

namespace cgatest {
namespace {

class ClippedLines : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    Window(0, 0, 100, 100);
  }
  // The pixels of the line from a to b drawn alone, unclipped.
  std::vector<Pixel> LineAlone(Pixel a, Pixel b) {
    ClearFrame();
    Op("SaveState");
    Window(0, 0, 319, 199);
    Op("DrawLine", {a.x, a.y, b.x, b.y});
    Op("RestoreState");
    return Lit();
  }
};

TEST_F(ClippedLines, BothEndsMovedOntoTheWindow) {
  Op("DrawLine", {-50, 0, 150, 100});
  const std::vector<Pixel> lit = Lit();
  ASSERT_EQ(lit.size(), 101u);
  EXPECT_EQ(lit.front(), (Pixel{0, 25}));
  EXPECT_EQ(lit.back(), (Pixel{100, 75}));
  EXPECT_EQ(Current(), (Pixel{150, 100}));
  EXPECT_EQ(LineAlone({0, 25}, {100, 75}), lit);
}

// 70 / 30 truncates to 2; -70 / 30 truncates toward zero to -2.
TEST_F(ClippedLines, IntersectionsTruncateTowardZero) {
  Op("DrawLine", {-10, 0, 20, 7});
  std::vector<Pixel> lit = Lit();
  EXPECT_EQ(lit.front(), (Pixel{0, 2}));
  EXPECT_EQ(LineAlone({0, 2}, {20, 7}), lit);

  ClearFrame();
  Op("DrawLine", {-10, 7, 20, 0});
  lit = Lit();
  EXPECT_EQ(LineAlone({0, 5}, {20, 0}), lit);
}

TEST_F(ClippedLines, SinglePointsInsideAndOutside) {
  Op("DrawLine", {10, 10, 10, 10});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{10, 10}}));
  EXPECT_EQ(Current(), (Pixel{10, 10}));
  Op("DrawLine", {200, 10, 200, 10});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{10, 10}}));
  EXPECT_EQ(Current(), (Pixel{200, 10}));
}

TEST_F(ClippedLines, VerticalLineClampedFromBottomToTop) {
  Op("DrawLine", {5, 300, 5, -50});
  const std::vector<Pixel> lit = Lit();
  ASSERT_EQ(lit.size(), 101u);
  EXPECT_EQ(lit.front(), (Pixel{5, 0}));
  EXPECT_EQ(lit.back(), (Pixel{5, 100}));
  EXPECT_EQ(Current(), (Pixel{5, -50}));
}

TEST_F(ClippedLines, HorizontalLineClampedAndOffTheWindow) {
  Op("DrawLine", {300, 100, -300, 100});
  EXPECT_EQ(Lit().size(), 101u);
  ClearFrame();
  Op("DrawLine", {-5, 101, 50, 101});  // one row below the window
  Op("DrawLineRel", {0, 0});           // a point below the window
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(Current(), (Pixel{50, 101}));
}

TEST_F(ClippedLines, RelativeLinesChainFromTheCurrentPosition) {
  Op("MoveTo", {10, 10});
  Op("DrawLineRel", {5, 0});
  Op("DrawLineRel", {0, 3});
  Op("DrawLineRel", {-5, -3});
  EXPECT_EQ(Current(), (Pixel{10, 10}));
  EXPECT_EQ(Picture(Shot(), 10, 10, 6, 4),
            "333333\n"
            "033003\n"
            "  0333\n"
            "  0003\n");
}

// The line passes by the corner (0, 0) outside the window: the first move
// puts the left end at (0, -5), beyond ymin like the other end.
TEST_F(ClippedLines, LinePassingOutsideTheCornerIsRejected) {
  Op("DrawLine", {-10, 5, 5, -10});
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(Current(), (Pixel{5, -10}));
}

TEST_F(ClippedLines, LineCrossingTheCornerRegion) {
  Op("DrawLine", {-10, 50, 50, -10});
  const std::vector<Pixel> lit = Lit();
  ASSERT_EQ(lit.size(), 41u);
  for (int i = 0; i <= 40; ++i) {
    EXPECT_NE(std::find(lit.begin(), lit.end(), Pixel{i, 40 - i}), lit.end()) << i;
  }
}

TEST_F(ClippedLines, DashesStartAtTheWindowEdge) {
  Op("DrawDashedLine", {-3, 0, 10, 0});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{0, 0}, {1, 0}, {4, 0}, {5, 0}, {8, 0}, {9, 0}}));
  ClearFrame();
  Op("DrawDashedLine", {-3, 0, 10, 5});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{0, 1}, {1, 1}, {4, 3}, {5, 3}, {8, 4}, {9, 5}}));
  EXPECT_EQ(Current(), (Pixel{10, 5}));
}

TEST_F(ClippedLines, DashedLinesClipVerticalLinesToo) {
  Op("DrawDashedLine", {7, 103, 7, -4});
  const std::vector<Pixel> lit = Lit();
  ASSERT_EQ(lit.size(), 51u);  // rows 0 to 100: 25 dashes of two, then row 100
  EXPECT_EQ(lit[0], (Pixel{7, 0}));
  EXPECT_EQ(lit[1], (Pixel{7, 1}));
  EXPECT_EQ(lit[2], (Pixel{7, 4}));
  EXPECT_EQ(Current(), (Pixel{7, -4}));
  ClearFrame();
  Op("DrawDashedLine", {50, 50, 50, 50});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{50, 50}}));
}

TEST_F(ClippedLines, OriginMovesTheWindowOnTheScreen) {
  Origin(200, 90);
  Window(-10, -10, 20, 20);
  Op("DrawLine", {-10, -10, 20, -10});
  Op("DrawLine", {-20, 5, 30, 5});
  const std::vector<Pixel> lit = Lit();
  ASSERT_EQ(lit.size(), 62u);
  EXPECT_EQ(lit.front(), (Pixel{200, 90}));
  EXPECT_EQ(lit.back(), (Pixel{230, 105}));
}

class ZoomedLines : public DrawingTest {
 protected:
  void SetUp() override {
    OpenForDrawing(2);
    Window(0, 0, 200, 200);
    Scale(2);
  }
};

TEST_F(ZoomedLines, ShrinkToOnePixelOrAColumn) {
  Op("DrawLine", {0, 0, 1, 1});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{0, 0}}));
  ClearFrame();
  Op("DrawLine", {0, 0, 1, 9});  // device (0, 0)-(0, 4)
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
  ClearFrame();
  Op("DrawLine", {9, 1, 0, 0});  // device (4, 0)-(0, 0), drawn left end first
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  ClearFrame();
  Op("DrawDashedLine", {1, 0, 0, 1});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{0, 0}}));
}

TEST_F(ZoomedLines, TheWindowCoversHalfAsManyPixels) {
  Op("DrawLine", {0, 0, 200, 0});
  EXPECT_EQ(Lit().size(), 101u);
  ClearFrame();
  Op("DrawLine", {-100, -100, 300, 300});
  const std::vector<Pixel> lit = Lit();
  ASSERT_EQ(lit.size(), 101u);
  EXPECT_EQ(lit.back(), (Pixel{100, 100}));
}

// Differences beyond 16 bits wrap: what is drawn is unspecified, but the
// call ends, stays in the window and writes nothing outside the frame.
TEST_F(ClippedLines, WrappingDifferencesStayInTheWindow) {
  Window(-30000, -30000, 30000, 30000);
  Origin(0, 0);
  Op("DrawLine", {-32768, -32768, 32767, 32767});
  Op("DrawLine", {-32768, 32767, 32767, -32768});
  Op("DrawDashedLine", {-32768, 100, 32767, -100});
  Op("DrawLine", {-32768, 0, 32767, 1});
  std::mt19937 random(11);
  std::uniform_int_distribution<int> any(-32768, 32767);
  for (int i = 0; i < 2000; ++i) {
    Window(any(random) / 2 - 100, any(random) / 2 - 100, any(random) / 2 + 100,
           any(random) / 2 + 100);
    Origin(any(random) % 400 - 40, any(random) % 250 - 25);
    const int x1 = any(random), y1 = any(random), x2 = any(random), y2 = any(random);
    Op(i % 2 ? "DrawLine" : "DrawDashedLine", {x1, y1, x2, y2});
    ASSERT_EQ(Current(), (Pixel{x2, y2}));
  }
  EXPECT_TRUE(GapBytesClear(F()));
}

// A window at factor 1 whose device image is known: everything drawn lies
// in that device rectangle.
TEST_F(ClippedLines, RandomLinesStayInsideTheMappedWindow) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> any(-32768, 32767), near(-400, 400);
  Window(1000, -2000, 1150, -1900);
  Origin(30, 40);
  for (int i = 0; i < 3000; ++i) {
    auto pick = [&](int centre) { return i % 3 ? centre + near(random) : any(random); };
    Op(i % 2 ? "DrawLine" : "DrawDashedLine", {pick(1075), pick(-1950), pick(1075), pick(-1950)});
  }
  for (const Pixel& p : Lit()) {
    ASSERT_TRUE(p.x >= 30 && p.x <= 180 && p.y >= 40 && p.y <= 140) << p;
  }
}

}  // namespace
}  // namespace cgatest
