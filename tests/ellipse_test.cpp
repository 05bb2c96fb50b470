// DrawEllipse and DrawEllipseRel through the dispatch table: midpoint
// circles plotted eight ways, filled circles as spans, stadiums with
// straight sides, and the filled stadium as a wide line with round caps.
#include <algorithm>
#include <random>
#include <set>

#include "tests/curve_support.hpp"

namespace cgatest {
namespace {

using Ellipses = CurveTest;

// The eight symmetric images of each point around (cx, cy).
std::vector<Pixel> EightWay(int cx, int cy, std::initializer_list<Pixel> points) {
  std::set<Pixel> all;
  for (const Pixel& p : points) {
    for (int sx : {-1, 1}) {
      for (int sy : {-1, 1}) {
        all.insert({cx + sx * p.x, cy + sy * p.y});
        all.insert({cx + sx * p.y, cy + sy * p.x});
      }
    }
  }
  return {all.begin(), all.end()};
}

std::vector<Pixel> Sorted(std::vector<Pixel> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(Ellipses, ZeroRadiusDrawsNothingButMovesToTheCentre) {
  Op("DrawEllipse", {100, 100, 0, 7, 0});
  Op("DrawEllipse", {100, 100, 7, 0, 1});
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(Current(), (Pixel{100, 100}));
}

TEST_F(Ellipses, MidpointPointsOfRadiiOneFiveAndTen) {
  Op("DrawEllipse", {100, 100, 10, 10, 0});
  EXPECT_EQ(Sorted(Lit()), EightWay(100, 100,
                                    {{0, 10},
                                     {1, 10},
                                     {2, 10},
                                     {3, 10},
                                     {4, 9},
                                     {5, 9},
                                     {6, 8},
                                     {7, 7}}));  // the loop ends at x = y: (7, 7) is plotted
  EXPECT_EQ(Current(), (Pixel{100, 100}));
  ClearFrame();
  Op("DrawEllipse", {50, 50, 5, 5, 0});
  EXPECT_EQ(Sorted(Lit()), EightWay(50, 50, {{0, 5}, {1, 5}, {2, 5}, {3, 4}}));
  ClearFrame();
  Op("DrawEllipse", {50, 50, 1, 1, 0});
  EXPECT_EQ(Sorted(Lit()), EightWay(50, 50, {{0, 1}}));
}

// Each of the four points of radius 1 is plotted twice, and so are the
// points on the axes and the diagonals of any radius.
TEST_F(Ellipses, XorOutlinesToggleTheirDoubledPointsTwice) {
  Op("SetXorMode");
  Op("DrawEllipse", {50, 50, 1, 1, 0});
  EXPECT_TRUE(Lit().empty());
  Op("DrawEllipse", {100, 100, 10, 10, 0});
  const std::vector<Pixel> lit = Sorted(Lit());
  std::vector<Pixel> expected =
      EightWay(100, 100, {{1, 10}, {2, 10}, {3, 10}, {4, 9}, {5, 9}, {6, 8}});
  EXPECT_EQ(lit, expected);
}

TEST_F(Ellipses, FilledRadiusTwoRowByRow) {
  Op("DrawEllipse", {20, 10, 2, 2, 1});
  EXPECT_EQ(Picture(Shot(), 17, 7, 7, 7),
            "       \n"
            "0033300\n"
            "0333330\n"
            "0333330\n"
            "0333330\n"
            "0033300\n"
            "       \n");
  EXPECT_EQ(Current(), (Pixel{21, 8}));
  // In XOR mode the centre row, drawn as cy + 0 and cy - 0, toggles twice.
  ClearFrame();
  Op("SetXorMode");
  Op("DrawEllipse", {20, 10, 2, 2, 1});
  EXPECT_EQ(Picture(Shot(), 17, 7, 7, 7),
            "       \n"
            "0033300\n"
            "0333330\n"
            "0000000\n"
            "0333330\n"
            "0033300\n"
            "       \n");
}

// Every row offset from 1 to the radius is drawn once: in XOR mode only
// the centre row differs from paint mode.
TEST_F(Ellipses, FilledCirclesDrawEachRowOnce) {
  for (int r : {1, 3, 7, 10, 25, 60}) {
    const Frame paint = Drawn({{"DrawEllipse", {160, 100, r, r, 1}}});
    Drawn({{"SetXorMode", {}}, {"DrawEllipse", {160, 100, r, r, 1}}, {"SetPaintMode", {}}});
    Op("SetXorMode");
    Op("DrawLine", {160 - r, 100, 160 + r, 100});
    Op("SetPaintMode");
    EXPECT_EQ(F(), paint) << r;
    EXPECT_EQ(RowSpans(paint).substr(0, 4), std::to_string(100 - r) + ": ") << r;
  }
}

TEST_F(Ellipses, WideOutlineIsTwoSidesAndTwoHalfCircles) {
  Op("DrawEllipse", {100, 100, 30, 10, 0});
  const std::vector<Pixel> stadium = Sorted(Lit());
  EXPECT_EQ(Current(), (Pixel{100, 100}));
  std::set<Pixel> expected;
  for (int x = 80; x <= 120; ++x) expected.insert({x, 90}), expected.insert({x, 110});
  for (const Pixel& p : LitPixels(Drawn({{"DrawEllipse", {120, 100, 10, 10, 0}}}))) {
    if (p.x >= 120) expected.insert(p);
  }
  for (const Pixel& p : LitPixels(Drawn({{"DrawEllipse", {80, 100, 10, 10, 0}}}))) {
    if (p.x <= 80) expected.insert(p);
  }
  EXPECT_EQ(stadium, std::vector<Pixel>(expected.begin(), expected.end()));
}

TEST_F(Ellipses, TallOutlineHasVerticalSides) {
  Op("DrawEllipse", {100, 100, 5, 20, 0});
  const Frame f = F();
  for (int y = 85; y <= 115; ++y) {
    EXPECT_EQ(PixelAt(f, 95, y), 3) << y;
    EXPECT_EQ(PixelAt(f, 105, y), 3) << y;
  }
  EXPECT_EQ(RowSpans(f).substr(0, 12), "80: 98-102\n8");
  EXPECT_EQ(RowSpans(f).substr(RowSpans(f).size() - 12), "120: 98-102\n");
}

TEST_F(Ellipses, FilledStadiumsAreWideLinesWithRoundCaps) {
  const Frame wide = Drawn({{"DrawEllipse", {100, 100, 30, 10, 1}}});
  EXPECT_EQ(Current(), (Pixel{120, 100}));
  EXPECT_EQ(Drawn({{"DrawWideLine", {80, 100, 120, 100, 21, 2}}}), wide);
  EXPECT_EQ(Drawn({{"FillRect", {80, 90, 120, 110}},
                   {"DrawEllipse", {120, 100, 10, 10, 1}},
                   {"DrawEllipse", {80, 100, 10, 10, 1}}}),
            wide);
  const Frame tall = Drawn({{"DrawEllipse", {100, 100, 10, 11, 1}}});
  EXPECT_EQ(Current(), (Pixel{100, 101}));
  EXPECT_EQ(Drawn({{"DrawWideLine", {100, 99, 100, 101, 21, 2}}}), tall);
  EXPECT_EQ(RowSpans(tall).substr(0, 11), "89: 97-103\n");
  // With the smaller radius 1 there are no caps: the rectangle alone.
  EXPECT_EQ(Drawn({{"DrawEllipse", {50, 50, 6, 1, 1}}}), Drawn({{"FillRect", {45, 49, 55, 51}}}));
}

// The caps overlap the rectangle, and in XOR mode the overlap is toggled
// twice: the same as the three parts drawn one after the other.
TEST_F(Ellipses, XorStadiumTogglesTheOverlapTwice) {
  Op("SetXorMode");
  const Frame wide = Drawn({{"DrawEllipse", {100, 100, 30, 10, 1}}});
  EXPECT_EQ(Drawn({{"FillRect", {80, 90, 120, 110}},
                   {"DrawEllipse", {120, 100, 10, 10, 1}},
                   {"DrawEllipse", {80, 100, 10, 10, 1}}}),
            wide);
  EXPECT_EQ(PixelAt(wide, 100, 95), 3);
  EXPECT_EQ(PixelAt(wide, 125, 95), 3);  // cap alone
  EXPECT_EQ(PixelAt(wide, 115, 95), 0);  // cap over the rectangle
}

TEST_F(Ellipses, RelativeFormCentresOnTheCurrentPosition) {
  Op("MoveTo", {90, 80});
  Op("DrawEllipseRel", {10, 20, 5, 5, 0});
  EXPECT_EQ(Current(), (Pixel{100, 100}));
  const Frame rel = F();
  EXPECT_EQ(Drawn({{"DrawEllipse", {100, 100, 5, 5, 0}}}), rel);
  Op("MoveTo", {90, 80});
  Op("DrawEllipseRel", {10, 20, 30, 10, 1});
  EXPECT_EQ(Current(), (Pixel{120, 100}));
}

// A stadium whose smaller radius is above 16383: its width 2m + 1 does not
// fit a word, yet it is filled like any other.
TEST_F(Ellipses, HugeFilledStadiumCoversTheScreen) {
  Op("DrawEllipse", {0, 0, 32000, 20000, 1});
  EXPECT_EQ(Lit().size(), 320u * 200u);
  EXPECT_EQ(Current(), (Pixel{12000, 0}));
}

// At factor 2 a filled circle has the outline's size: a disc of half the
// world radius, centred where the centre maps, each screen row one span.
class ZoomedEllipses : public CurveTest {
 protected:
  void SetUp() override {
    OpenForDrawing(2);
    Window(0, 0, 639, 399);
    Scale(2);
  }
};

TEST_F(ZoomedEllipses, FilledCirclesShrinkWithTheZoom) {
  const Frame zoomed = Drawn({{"DrawEllipse", {200, 200, 20, 20, 1}}});
  Scale(1);
  Window(0, 0, 319, 199);
  EXPECT_EQ(Drawn({{"DrawEllipse", {100, 100, 10, 10, 1}}}), zoomed);
  Scale(2);
  Window(0, 0, 639, 399);
  const std::string spans = RowSpans(Drawn({{"DrawEllipse", {200, 200, 21, 21, 0}}}));
  EXPECT_EQ(spans.substr(0, 11), "89: 98-102\n");
  // Smaller than a pixel: the centre pixel.
  EXPECT_EQ(LitPixels(Drawn({{"DrawEllipse", {200, 200, 1, 1, 1}}})),
            (std::vector<Pixel>{{100, 100}}));
}

TEST_F(ZoomedEllipses, CapsMatchTheBody) {
  const Frame capped = Drawn({{"DrawWideLine", {100, 100, 200, 100, 21, 2}}});
  const std::string spans = RowSpans(capped);
  EXPECT_EQ(spans.substr(0, 4), "45: ");  // rows 45 to 55, caps of radius 5
  EXPECT_EQ(std::count(spans.begin(), spans.end(), '\n'), 11);
  EXPECT_NE(spans.find("50: 45-105\n"), std::string::npos);
}

TEST_F(Ellipses, ArgumentsOutsideTheDomainEndAndStayInTheFrame) {
  std::mt19937 random(4);
  std::uniform_int_distribution<int> any(-32768, 32767);
  for (int i = 0; i < 12; ++i) {
    const int cx = any(random), cy = any(random);
    Op("DrawEllipse", {cx, cy, any(random), any(random), 0});
    ASSERT_EQ(Current(), (Pixel{cx, cy}));
    Op("DrawEllipse", {any(random), any(random), any(random), any(random), 1});
  }
  Op("DrawEllipse", {160, 100, 32767, 32767, 0});
  Op("DrawEllipse", {160, 100, 32767, 32767, 1});
  Op("DrawEllipse", {160, 100, 32767, 100, 1});
  Op("DrawEllipse", {160, 100, 32767, 100, 0});
  Op("DrawEllipse", {160, 100, -5, -5, 1});
  EXPECT_TRUE(GapBytesClear(F()));
}

}  // namespace
}  // namespace cgatest
