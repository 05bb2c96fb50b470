// DrawGrid and DrawGridOffset: dot counts and positions at factors 1 and 2,
// the packed and the zero-step grids, the offsets, grids that reach past
// the screen; DrawDotList: the base and its offsets, the end marker and
// the count.
#include <chrono>

#include "tests/image_support.hpp"

namespace cgatest {
namespace {

class Grids : public ImageTest {
 protected:
  void SetUp() override { OpenForDrawing(2); }
};

// The nx x ny dots from (x, y) in steps of t, row by row.
std::vector<Pixel> GridDots(int x, int y, int nx, int ny, int t) {
  std::vector<Pixel> dots;
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) dots.push_back({x + i * t, y + j * t});
  }
  return dots;
}

TEST_F(Grids, DotsStepFromTheOriginAtFactorsOneAndTwo) {
  struct Case {
    const char* what;
    int factor, xmax, ymax, spacing;
    int nx, ny, step;
  };
  const Case cases[] = {
      {"factor 1, spacing 10", 1, 319, 199, 10, 32, 20, 10},
      {"factor 2, spacing 10: step 5", 2, 639, 399, 10, 64, 40, 5},
      {"factor 2, spacing 3: step 1, packed", 2, 639, 399, 3, 214, 134, 1},
      {"factor 1, spacing 7 over 0-100", 1, 100, 50, 7, 15, 8, 7},
  };
  for (const Case& c : cases) {
    ClearFrame();
    Scale(c.factor);
    Window(0, 0, c.xmax, c.ymax);
    Op("DrawGrid", {c.spacing});
    EXPECT_EQ(Lit(), GridDots(0, 0, c.nx, c.ny, c.step)) << c.what;
  }
  ClearFrame();
  Scale(1);
  Window(-40, -40, 100, 50);  // the first dot stands for (xmin, ymin), at the origin
  Origin(60, 70);
  Op("DrawGrid", {20});
  EXPECT_EQ(Lit(), GridDots(60, 70, 8, 5, 20));
}

// Spacing 1 at factor 2 puts every dot on the origin: in XOR mode it ends
// changed only when nx * ny is odd.
TEST_F(Grids, ZeroStepPlotsTheOriginPixel) {
  Scale(2);
  Origin(9, 4);
  Window(0, 0, 2, 4);  // 3 x 5 dots
  Op("DrawGrid", {1});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{9, 4}}));
  Op("SetXorMode");
  Op("DrawGrid", {1});
  EXPECT_TRUE(Lit().empty());
  Window(0, 0, 3, 4);  // 4 x 5 dots
  Op("DrawGrid", {1});
  EXPECT_TRUE(Lit().empty());
  Window(-32768, -32768, 32766, 32766);  // 65535 x 65535 dots
  Op("DrawGrid", {1});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{9, 4}}));
}

TEST_F(Grids, OffsetsShiftTheFirstDot) {
  Origin(10, 20);
  Window(0, 0, 100, 80);
  Op("DrawGridOffset", {10, 3, 4});  // (100 - 3) / 10 + 1 columns, (80 - 4) / 10 + 1 rows
  EXPECT_EQ(Lit(), GridDots(13, 24, 10, 8, 10));
  ClearFrame();
  Op("DrawGridOffset", {10, 101, 0});
  Op("DrawGridOffset", {10, 0, 81});
  EXPECT_TRUE(Lit().empty());
  Op("DrawGridOffset", {10, 100, 80});  // exactly one dot
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{110, 100}}));

  ClearFrame();
  Scale(2);
  Window(0, 0, 200, 200);
  Op("DrawGridOffset", {10, 7, 5});  // device step 5, first dot at 10 + 3, 20 + 2
  EXPECT_EQ(Lit(), GridDots(13, 22, 20, 20, 5));
}

TEST_F(Grids, EmptyWindowsAndSpacingZeroDrawNothing) {
  Window(10, 10, 9, 100);
  Op("DrawGrid", {5});
  Window(10, 10, 100, 9);
  Op("DrawGrid", {5});
  Window(0, 0, 100, 100);
  Op("DrawGrid", {0});
  Op("DrawGridOffset", {0, 1, 1});
  EXPECT_TRUE(Lit().empty());
}

// Only the dots on the screen are plotted, and a grid of billions of dots
// ends at once.
TEST_F(Grids, DotsPastTheScreenAreLeftOutAndHugeGridsEndQuickly) {
  Origin(300, 190);
  Op("DrawGrid", {5});
  EXPECT_EQ(Lit(), GridDots(300, 190, 4, 2, 5));
  ClearFrame();
  Origin(-7, -3);
  Op("DrawGrid", {5});
  EXPECT_EQ(Lit(), GridDots(3, 2, 62, 39, 5));  // from dot (2, 1) on

  ClearFrame();
  Origin(0, 0);
  Window(-32768, -32768, 32767, 32767);
  const auto start = std::chrono::steady_clock::now();
  Op("DrawGrid", {1});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(Lit().size(), 320u * 200u);
  Origin(320, 200);
  Op("SetXorMode");
  Op("DrawGrid", {1});
  EXPECT_EQ(Lit().size(), 320u * 200u) << "the dots lie far off the screen";
}

TEST_F(Grids, DotListPlotsTheBaseAndItsOffsets) {
  Op("MoveTo", {7, 8});
  DotList(3, {100, 50, 2, 0, 0, 2});
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{100, 50}, {102, 50}, {100, 52}}));
  EXPECT_EQ(Current(), (Pixel{7, 8}));

  ClearFrame();
  DotList(5, {30, 30, 1, 1, 0, 0, 2, 2, 3, 3});  // (0, 0) ends the list
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{30, 30}, {31, 31}}));

  for (int count : {0, 1, 4}) {
    ClearFrame();
    DotList(count, {0, 0, 0, 0, 5, 5});  // the base is plotted even as (0, 0)
    EXPECT_EQ(Lit(), (std::vector<Pixel>{{0, 0}})) << count;
  }
  EXPECT_EQ(Current(), (Pixel{7, 8}));
}

TEST_F(Grids, DotListClipsEachDotOnItsOwnAndMaps) {
  Window(0, 0, 100, 100);
  Origin(10, 10);
  DotList(5, {90, 90, 20, 0, -90, 0, 5, 5, 0, 11});  // (110, 90) and (90, 101) are outside
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{10, 100}, {100, 100}, {105, 105}}));

  ClearFrame();
  Scale(2);
  Origin(0, 0);
  DotList(3, {-1, 4, 1, 0, 9, 7});  // (-1, 4) is outside; (0, 4) and (8, 11) map to halves
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{0, 2}, {4, 5}}));
}

}  // namespace
}  // namespace cgatest
