// DrawArc through the dispatch table: the ring sector scan-converted into
// SpanTable and drawn one span a row, the choice of half, the rows the
// table covers, and what it leaves in SaveBuffer.
#include <random>

#include "tests/curve_support.hpp"

namespace cgatest {
namespace {

using Arcs = CurveTest;

// Radii 10 to 12 from straight up to straight right.
TEST_F(Arcs, QuarterRingSpanBySpan) {
  Op("DrawArc", {100, 100, 100, 90, 110, 100, 10, 3});
  EXPECT_EQ(RowSpans(F()),
            "88: 101-101\n89: 101-105\n90: 101-107\n91: 104-108\n92: 106-109\n93: 107-110\n"
            "94: 108-110\n95: 109-111\n96: 109-111\n97: 110-112\n98: 110-112\n99: 110-112\n"
            "100: 110-112\n");
  EXPECT_EQ(Current(), (Pixel{112, 100}));
  // Each row is one solid span.
  EXPECT_EQ(Lit().size(), 1u + 5 + 7 + 5 + 4 + 4 + 3 + 3 + 3 + 3 * 4);
}

// The table at the start of SaveBuffer: one entry a row of the window from
// its top to the last screen row, unreached rows two units outside it.
TEST_F(Arcs, LeaveTheirSpanTableAtTheStartOfSaveBuffer) {
  FillSaveBuffer(0xEE);
  Op("DrawArc", {100, 100, 100, 90, 110, 100, 10, 3});
  EXPECT_EQ(SpanEntry(88), (std::pair{101, 101}));
  EXPECT_EQ(SpanEntry(92), (std::pair{106, 109}));
  EXPECT_EQ(SpanEntry(100), (std::pair{110, 112}));
  EXPECT_EQ(SpanEntry(0), (std::pair{321, -2}));
  EXPECT_EQ(SpanEntry(199), (std::pair{321, -2}));
  const std::vector<uint8_t> bytes = SaveBytes();
  for (size_t i = 800; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0xEE) << i;
}

TEST_F(Arcs, WidthsAreMadeOdd) {
  const Frame one = Drawn({{"DrawArc", {100, 100, 130, 70, 130, 130, 20, 1}}});
  EXPECT_EQ(Drawn({{"DrawArc", {100, 100, 130, 70, 130, 130, 20, 0}}}), one);
  const Frame three = Drawn({{"DrawArc", {100, 100, 130, 70, 130, 130, 20, 3}}});
  EXPECT_EQ(Drawn({{"DrawArc", {100, 100, 130, 70, 130, 130, 20, 2}}}), three);
  EXPECT_GT(LitPixels(three).size(), LitPixels(one).size() + 40);
}

// Which half each pair of directions picks, by where its pixels fall.
TEST_F(Arcs, TheHalfFollowsTheStartAndEndDirections) {
  enum Half { kNone, kLeft, kRight };
  struct Case {
    int sx, sy, ex, ey;
    Half half;
  };
  for (const Case& c : {Case{110, 90, 110, 110, kRight},
                        {90, 90, 90, 110, kLeft},
                        {110, 90, 90, 110, kNone},
                        {90, 90, 110, 110, kNone},
                        {100, 90, 90, 100, kLeft},
                        {100, 90, 110, 100, kRight},
                        {100, 110, 100, 90, kLeft},
                        {100, 90, 100, 110, kRight},
                        {110, 100, 100, 90, kRight},
                        {90, 100, 100, 110, kLeft}}) {
    const std::vector<Pixel> lit =
        LitPixels(Drawn({{"DrawArc", {100, 100, c.sx, c.sy, c.ex, c.ey, 10, 3}}}));
    if (c.half == kNone) {
      EXPECT_TRUE(lit.empty()) << c.sx << "," << c.sy << " " << c.ex << "," << c.ey;
      continue;
    }
    ASSERT_FALSE(lit.empty());
    for (const Pixel& p : lit) {
      ASSERT_EQ(p.x > 100, c.half == kRight) << p << " " << c.sx << "," << c.sy;
      ASSERT_NE(p.x, 100);
    }
  }
}

// Both halves together: the ring points above and below the centre sit one
// unit beside the vertical, so the centre column stays empty.
TEST_F(Arcs, BothHalvesLeaveTheCentreColumnEmpty) {
  Op("DrawArc", {100, 100, 100, 90, 100, 110, 10, 3});  // right half
  Op("DrawArc", {100, 100, 100, 110, 100, 90, 10, 3});  // left half
  EXPECT_EQ(Picture(Shot(), 97, 87, 7, 3),
            "       \n"  // R = 12 reaches row 88
            "0030300\n"
            "3330333\n");
  for (int y = 88; y <= 112; ++y) EXPECT_EQ(PixelAt(F(), 100, y), 0) << y;
  EXPECT_EQ(PixelAt(F(), 99, 88), 3);
  EXPECT_EQ(PixelAt(F(), 101, 112), 3);
}

// A start point at the centre has length 1 and meets each ring on the
// horizontal through the centre.
TEST_F(Arcs, AStartAtTheCentreLiesOnTheHorizontal) {
  Op("DrawArc", {100, 100, 100, 100, 110, 90, 10, 3});
  const std::string spans = RowSpans(F());
  EXPECT_EQ(spans.substr(spans.size() - 13), "100: 110-112\n");
  EXPECT_EQ(Current(), (Pixel{112, 100}));
}

// Nothing drawn, the current position kept and SaveBuffer untouched.
TEST_F(Arcs, RejectedArcsChangeNothing) {
  FillSaveBuffer(0x5A);
  Op("MoveTo", {7, 8});
  for (auto args : {std::vector<int32_t>{100, 100, 110, 90, 110, 110, 0, 3},
                    {100, 100, 110, 90, 110, 110, -4, 3},
                    {100, 100, 110, 90, 110, 110, 5, -11},  // R = -7
                    {100, 100, 110, 90, 90, 110, 10, 3},    // opposite sides
                    {340, 100, 350, 90, 350, 110, 10, 11},  // beyond xmax by one
                    {100, -21, 110, -30, 110, -10, 10, 11}}) {
    Run({"DrawArc", args});
  }
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(Current(), (Pixel{7, 8}));
  for (uint8_t b : SaveBytes()) ASSERT_EQ(b, 0x5A);
}

// Rows below the last screen row are neither recorded nor drawn.
TEST_F(Arcs, StopAtTheLastScreenRow) {
  Window(0, 0, 319, 400);
  Origin(0, 100);
  FillSaveBuffer(0xEE);
  Op("DrawArc", {100, 90, 100, 80, 100, 100, 20, 5});  // world rows 66 to 114
  EXPECT_TRUE(LitWithin(0, 166, 319, 199));
  EXPECT_EQ(PixelAt(F(), 124, 190), 3);             // world row 90, outer edge
  EXPECT_EQ(SpanEntry(99), (std::pair{118, 122}));  // world row 99 is the last entry
  EXPECT_EQ(SpanEntry(100), (std::pair{0xEEEE - 0x10000, 0xEEEE - 0x10000}));
}

TEST_F(Arcs, WithoutSaveBufferDrawNothing) {
  Op("FreeBuffers");
  Op("MoveTo", {3, 4});
  Op("DrawArc", {100, 100, 100, 90, 110, 100, 10, 3});
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(Current(), (Pixel{3, 4}));
  Op("DrawLine", {0, 0, 5, 0});
  EXPECT_EQ(Lit().size(), 6u);
}

// At factor 2 the table holds one entry a screen row: the arc is drawn
// at half size, each screen row once, and rows beyond world row 199 count.
class ZoomedArcs : public CurveTest {
 protected:
  void SetUp() override {
    OpenForDrawing(2);
    Window(0, 0, 639, 399);
    Scale(2);
  }
};

TEST_F(ZoomedArcs, CoverEachScreenRowOnce) {
  const std::vector<Call> arc = {{"DrawArc", {400, 300, 400, 260, 440, 300, 40, 9}}};
  const Frame paint = Drawn(arc);
  EXPECT_EQ(Drawn({{"SetXorMode", {}}, arc[0], {"SetPaintMode", {}}}), paint);
  const std::string spans = RowSpans(paint);
  EXPECT_EQ(spans.substr(0, 10), "126: 200-2");  // world row 252 maps to 126
  EXPECT_EQ(spans.substr(spans.size() - 13), "150: 220-224\n");
}

// Random windows and origins: every pixel lies in the mapped window and in
// the outer circle's bounding square, and no span reaches the gap bytes.
TEST_F(Arcs, RowsTheArcDoesNotReachDrawNothing) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> any(-200, 200), radius(1, 40), width(0, 12);
  for (int i = 0; i < 150; ++i) {
    const int wx = any(random), wy = any(random), ox = any(random) / 4 + 50,
              oy = any(random) / 4 + 50;
    Window(wx, wy, wx + 100, wy + 80);
    Origin(ox, oy);
    const int cx = wx + any(random) / 2 + 50, cy = wy + any(random) / 2 + 40;
    const int r = radius(random), w = width(random) | 1;
    ClearFrame();
    Op("DrawArc",
       {cx, cy, cx + any(random), cy + any(random), cx + any(random), cy + any(random), r, w});
    const int R = r + w - 1;
    ASSERT_TRUE(LitWithin(std::max(ox, cx - R - wx + ox), std::max(oy, cy - R - wy + oy),
                          std::min(ox + 100, cx + R - wx + ox),
                          std::min(oy + 80, cy + R - wy + oy)))
        << i;
  }
}

// Any words at all: the call ends, and nothing is written outside the
// frame and the table's 800 bytes.
TEST_F(Arcs, ArgumentsOutsideTheDomainStayInTheTableAndTheFrame) {
  FillSaveBuffer(0xEE);
  std::mt19937 random(9);
  std::uniform_int_distribution<int> any(-32768, 32767);
  for (int i = 0; i < 60; ++i) {
    Op("DrawArc", {any(random), any(random), any(random), any(random), any(random), any(random),
                   any(random), any(random)});
    Op("DrawArc", {any(random) % 400, any(random) % 300, any(random), any(random), any(random),
                   any(random), any(random) & 0x7FFF, any(random) & 0x7FFF});
  }
  Op("DrawArc", {160, 100, 160, -32768, 160, 32767, 32767, 32767});
  Op("DrawArc", {-32768, 32767, 32767, -32768, -32768, -32768, 32767, 1});
  Op("DrawArc", {160, 100, 32767, 32767, 32767, -32768, 1, 32767});
  const std::vector<uint8_t> bytes = SaveBytes();
  for (size_t i = 800; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0xEE) << i;
  EXPECT_TRUE(GapBytesClear(F()));
}

}  // namespace
}  // namespace cgatest
