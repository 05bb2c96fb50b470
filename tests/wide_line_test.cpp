// DrawWideLine and DrawWideLineRel through the dispatch table: corners,
// the outline, the three filled bodies, the round caps and the current
// position.
#include <random>

#include "tests/curve_support.hpp"

namespace cgatest {
namespace {

using WideLines = CurveTest;

TEST_F(WideLines, GeneralDirectionSpanTableRowByRow) {
  Op("DrawWideLine", {10, 10, 30, 20, 5, 1});
  EXPECT_EQ(RowSpans(F()),
            "8: 11-12\n9: 11-14\n10: 10-16\n11: 10-18\n12: 9-20\n13: 11-22\n14: 13-24\n"
            "15: 15-26\n16: 17-28\n17: 19-30\n18: 21-31\n19: 23-31\n20: 25-30\n21: 27-30\n"
            "22: 29-29\n");
  EXPECT_EQ(Current(), (Pixel{30, 20}));
  EXPECT_EQ(SpanEntry(8), (std::pair{11, 12}));
  EXPECT_EQ(SpanEntry(7), (std::pair{321, -2}));
  // One span a row: XOR draws every row once too.
  EXPECT_EQ(Drawn({{"SetXorMode", {}}, {"DrawWideLine", {10, 10, 30, 20, 5, 1}}}),
            Drawn({{"SetPaintMode", {}}, {"DrawWideLine", {10, 10, 30, 20, 5, 1}}}));
}

TEST_F(WideLines, WidthsAreMadeOdd) {
  for (auto [x2, y2] : {std::pair{60, 25}, {40, 40}, {60, 10}, {10, 60}}) {
    const Frame one = Drawn({{"DrawWideLine", {10, 10, x2, y2, 1, 1}}});
    EXPECT_EQ(Drawn({{"DrawWideLine", {10, 10, x2, y2, 0, 1}}}), one);
    EXPECT_EQ(Drawn({{"DrawWideLine", {10, 10, x2, y2, 2, 1}}}),
              Drawn({{"DrawWideLine", {10, 10, x2, y2, 3, 1}}}));
    EXPECT_GT(LitPixels(Drawn({{"DrawWideLine", {10, 10, x2, y2, 3, 1}}})).size(),
              LitPixels(one).size());
  }
}

// v = 2 and n = (2, -2): eight offset diagonals and the centre line, each
// drawn once, so XOR gives the same pixels as paint.
TEST_F(WideLines, DiagonalBodyIsParallelLines) {
  const std::vector<Call> lines = {
      {"DrawLine", {8, 11, 19, 22}}, {"DrawLine", {8, 12, 18, 22}}, {"DrawLine", {11, 8, 22, 19}},
      {"DrawLine", {12, 8, 22, 18}}, {"DrawLine", {9, 10, 20, 21}}, {"DrawLine", {9, 11, 19, 21}},
      {"DrawLine", {10, 9, 21, 20}}, {"DrawLine", {11, 9, 21, 19}}, {"DrawLine", {10, 10, 20, 20}}};
  const Frame expected = Drawn(lines);
  EXPECT_EQ(Drawn({{"DrawWideLine", {10, 10, 20, 20, 5, 1}}}), expected);
  EXPECT_EQ(Current(), (Pixel{20, 20}));
  Op("SetXorMode");
  EXPECT_EQ(Drawn({{"DrawWideLine", {10, 10, 20, 20, 5, 1}}}), expected);
  EXPECT_EQ(Drawn(lines), expected);
  // Width 1: the centre line five times, which XOR leaves drawn.
  EXPECT_EQ(Drawn({{"DrawWideLine", {10, 10, 20, 20, 1, 1}}}),
            Drawn({{"DrawLine", {10, 10, 20, 20}}}));
  // Every diagonal direction gives a solid band: each row one run. The
  // in-between lines reach beyond the ends only where dx and dy share a
  // sign, so the two pairs of directions differ at the ends.
  Op("SetPaintMode");
  std::vector<size_t> sizes;
  for (auto [x2, y2] : {std::pair{60, 60}, {40, 40}, {40, 60}, {60, 40}}) {
    const Frame f = Drawn({{"DrawWideLine", {50, 50, x2, y2, 9, 1}}});
    for (int y = 0; y < 200; ++y) {
      int first = -1, last = -1, count = 0;
      for (int x = 0; x < 320; ++x) {
        if (PixelAt(f, x, y) == 0) continue;
        if (first < 0) first = x;
        last = x;
        ++count;
      }
      ASSERT_EQ(count, first < 0 ? 0 : last - first + 1) << x2 << "," << y2 << " row " << y;
    }
    sizes.push_back(LitPixels(f).size());
  }
  EXPECT_EQ(sizes[0], sizes[1]);
  EXPECT_EQ(sizes[2], sizes[3]);
}

TEST_F(WideLines, CappedHorizontalLine) {
  const Frame capped = Drawn({{"DrawWideLine", {50, 50, 90, 50, 7, 2}}});
  EXPECT_EQ(Current(), (Pixel{90, 50}));
  EXPECT_EQ(Drawn({{"FillRect", {50, 47, 90, 53}},
                   {"DrawEllipse", {90, 50, 3, 3, 1}},
                   {"DrawEllipse", {50, 50, 3, 3, 1}}}),
            capped);
  EXPECT_EQ(RowSpans(capped),
            "47: 49-91\n48: 48-92\n49: 47-93\n50: 47-93\n51: 47-93\n"
            "52: 48-92\n53: 49-91\n");
  // Width 3 has no caps; flags 1 and 3 give square ends.
  EXPECT_EQ(Drawn({{"DrawWideLine", {50, 50, 90, 50, 3, 2}}}),
            Drawn({{"FillRect", {50, 49, 90, 51}}}));
  const Frame square = Drawn({{"FillRect", {50, 47, 90, 53}}});
  EXPECT_EQ(Drawn({{"DrawWideLine", {50, 50, 90, 50, 7, 1}}}), square);
  EXPECT_EQ(Drawn({{"DrawWideLine", {50, 50, 90, 50, 7, 3}}}), square);
  EXPECT_EQ(Drawn({{"DrawWideLine", {50, 50, 90, 50, 7, 0x0102}}}), capped);
}

TEST_F(WideLines, VerticalBodyIsOneRectangle) {
  EXPECT_EQ(Drawn({{"DrawWideLine", {30, 80, 30, 20, 5, 1}}}),
            Drawn({{"FillRect", {28, 20, 32, 80}}}));
  EXPECT_EQ(Current(), (Pixel{30, 20}));
}

TEST_F(WideLines, ZeroLengthLineIsABar) {
  Op("DrawWideLine", {40, 40, 40, 40, 5, 1});
  EXPECT_EQ(LitPixels(F()), (std::vector<Pixel>{{40, 38}, {40, 39}, {40, 40}, {40, 41}, {40, 42}}));
  // Round caps: two circles of radius 2 on the same point, which XOR
  // cancels, leaving the bar.
  const Frame round = Drawn({{"DrawWideLine", {40, 40, 40, 40, 5, 2}}});
  EXPECT_EQ(round, Drawn({{"DrawEllipse", {40, 40, 2, 2, 1}}}));
  Op("SetXorMode");
  EXPECT_EQ(LitPixels(Drawn({{"DrawWideLine", {40, 40, 40, 40, 5, 2}}})).size(), 5u);
}

// c1-c2 (the end at P1), c1-c3, c4-c2, c4-c3 (the end at P2). In XOR mode
// the four corners, each shared by two sides, toggle twice.
TEST_F(WideLines, OutlineIsTheFourSides) {
  const std::vector<Call> sides = {{"DrawLine", {10, 22, 10, 18}},
                                   {"DrawLine", {10, 22, 40, 22}},
                                   {"DrawLine", {40, 18, 10, 18}},
                                   {"DrawLine", {40, 18, 40, 22}}};
  const Frame outline = Drawn({{"DrawWideLine", {10, 20, 40, 20, 5, 0}}});
  EXPECT_EQ(Current(), (Pixel{40, 20}));
  EXPECT_EQ(outline, Drawn(sides));
  EXPECT_EQ(Drawn({{"DrawWideLine", {10, 20, 40, 20, 5, 0x0100}}}), outline);
  Op("SetXorMode");
  const Screen xored = Shown({{"DrawWideLine", {10, 20, 40, 20, 5, 0}}});
  EXPECT_EQ(Picture(xored, 9, 17, 4, 3),
            "    \n"
            "0033\n"
            "030 \n");
  // A general direction: the sides join the corners c1 (11, 8), c2 (9, 12),
  // c3 (31, 18) and c4 (29, 22).
  Op("SetPaintMode");
  EXPECT_EQ(Drawn({{"DrawWideLine", {10, 10, 30, 20, 5, 0}}}),
            Drawn({{"DrawLine", {11, 8, 9, 12}},
                   {"DrawLine", {11, 8, 31, 18}},
                   {"DrawLine", {29, 22, 9, 12}},
                   {"DrawLine", {29, 22, 31, 18}}}));
}

TEST_F(WideLines, RelativeFormStartsAtTheCurrentPosition) {
  Op("MoveTo", {10, 10});
  Op("DrawWideLineRel", {20, 10, 5, 2});
  EXPECT_EQ(Current(), (Pixel{30, 20}));
  const Frame rel = F();
  EXPECT_EQ(Drawn({{"DrawWideLine", {10, 10, 30, 20, 5, 2}}}), rel);
}

TEST_F(WideLines, RejectedLinesStillMoveTheCurrentPosition) {
  Op("DrawWideLine", {330, 10, 360, 30, 5, 0});
  EXPECT_EQ(Current(), (Pixel{360, 30}));
  Op("DrawWideLine", {10, 210, 30, 230, 5, 2});
  EXPECT_EQ(Current(), (Pixel{30, 230}));
  EXPECT_TRUE(Lit().empty());
}

// The body is cut to the window's columns and rows, like every other
// shape, and rows it does not reach draw nothing, for any window and
// origin.
TEST_F(WideLines, GeneralBodyStaysInTheWindowAndTheShape) {
  Window(20, 0, 40, 199);
  Op("DrawWideLine", {0, 10, 60, 40, 9, 1});
  EXPECT_TRUE(LitWithin(0, 0, 20, 199));  // world columns 20 to 40
  EXPECT_FALSE(Lit().empty());
  std::mt19937 random(6);
  std::uniform_int_distribution<int> any(-150, 150), width(0, 25);
  for (int i = 0; i < 150; ++i) {
    const int wx = any(random), wy = any(random), ox = any(random) / 3 + 50,
              oy = any(random) / 3 + 50;
    Window(wx, wy, wx + 120, wy + 90);
    Origin(ox, oy);
    const int x1 = wx + any(random), y1 = wy + any(random), x2 = wx + any(random),
              y2 = wy + any(random);
    const int h = (width(random) | 1) / 2;
    ClearFrame();
    Op("DrawWideLine", {x1, y1, x2, y2, 2 * h + 1, 1});
    const int left = std::min(x1, x2) - h - wx + ox, right = std::max(x1, x2) + h - wx + ox;
    const int top = std::min(y1, y2) - h - wy + oy, bottom = std::max(y1, y2) + h - wy + oy;
    ASSERT_TRUE(LitWithin(std::max(ox, left), std::max(oy, top), std::min(ox + 120, right),
                          std::min(oy + 90, bottom)))
        << i;
    ASSERT_EQ(Current(), (Pixel{x2, y2}));
  }
}

// Edges start their walk at the table's first row and stop at its last:
// the rows a window shows are those of the whole shape.
TEST_F(WideLines, RowsCutByTheWindowMatchTheWholeShape) {
  for (auto [x1, y1, x2, y2, w] : {std::array{10, 5, 300, 190, 25},
                                   {300, 10, 20, 180, 9},
                                   {5, 100, 310, 60, 31},
                                   {160, 0, 200, 199, 41},
                                   {250, 199, 240, 0, 15}}) {
    Window(0, 0, 319, 199);
    Origin(0, 0);
    const Screen whole = Shown({{"DrawWideLine", {x1, y1, x2, y2, w, 1}}});
    Window(0, 70, 319, 130);
    Origin(0, 70);
    const Screen cut = Shown({{"DrawWideLine", {x1, y1, x2, y2, w, 1}}});
    EXPECT_EQ(Picture(cut, 0, 70, 320, 61), Picture(whole, 0, 70, 320, 61)) << x1 << "," << y1;
    EXPECT_TRUE(LitWithin(0, 70, 319, 130));
  }
}

TEST_F(WideLines, WithoutSaveBufferOnlyGeneralFilledBodiesAreLeftOut) {
  Op("FreeBuffers");
  Op("DrawWideLine", {10, 10, 30, 20, 5, 2});
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(Current(), (Pixel{30, 20}));
  Op("DrawWideLine", {10, 10, 30, 20, 5, 0});
  Op("DrawWideLine", {50, 50, 90, 50, 7, 2});
  Op("DrawWideLine", {10, 100, 40, 130, 7, 2});
  const Frame drawn = F();
  Op("AllocBuffers", {1});
  EXPECT_EQ(Drawn({{"DrawWideLine", {10, 10, 30, 20, 5, 0}},
                   {"DrawWideLine", {50, 50, 90, 50, 7, 2}},
                   {"DrawWideLine", {10, 100, 40, 130, 7, 2}}}),
            drawn);
}

// At factor 2 the general body goes through the full mapping: it lies
// within the mapped corners, holds the mapped centre line, and writes each
// screen row once.
class ZoomedWideLines : public CurveTest {
 protected:
  void SetUp() override {
    OpenForDrawing(3);
    Window(0, 0, 639, 399);
    Origin(5, 7);
    Scale(2);
  }
};

TEST_F(ZoomedWideLines, GeneralBodyFollowsTheMapping) {
  for (auto [x2, y2] : {std::pair{300, 250}, {150, 350}}) {
    const std::vector<Call> line = {{"DrawWideLine", {100, 100, x2, y2, 21, 1}}};
    const Frame paint = Drawn(line);
    EXPECT_EQ(Drawn({{"SetXorMode", {}}, line[0], {"SetPaintMode", {}}}), paint);
    EXPECT_TRUE(LitWithin(5 + 45, 7 + 45, 5 + (x2 + 10) / 2 + 1, 7 + (y2 + 10) / 2 + 1));
    Op("DrawLine", {100, 100, x2, y2});  // the centre line adds nothing
    EXPECT_EQ(F(), paint) << x2 << "," << y2;
  }
}

// A filled exact diagonal is the family of 45-degree lines around its
// centre line at every zoom factor, in both write modes: at factors above 1
// neighbouring world diagonals land on the same screen pixels, and XOR
// cancels them there just as the lines drawn one by one do.
TEST_F(ZoomedWideLines, DiagonalsAreTheirParallelLinesAtEveryFactor) {
  struct Case {
    std::vector<int32_t> wideLine;
    std::vector<Call> lines;
  };
  const std::vector<Case> cases = {
      // Width 5: v = 2, n = (2, -2).
      {{10, 10, 20, 20, 5, 1},
       {{"DrawLine", {8, 11, 19, 22}},
        {"DrawLine", {8, 12, 18, 22}},
        {"DrawLine", {11, 8, 22, 19}},
        {"DrawLine", {12, 8, 22, 18}},
        {"DrawLine", {9, 10, 20, 21}},
        {"DrawLine", {9, 11, 19, 21}},
        {"DrawLine", {10, 9, 21, 20}},
        {"DrawLine", {11, 9, 21, 19}},
        {"DrawLine", {10, 10, 20, 20}}}},
      // Width 3: v = 1, n = (1, -1); the first and third lines reach one
      // unit past each end.
      {{11, 10, 21, 20, 3, 1},
       {{"DrawLine", {10, 10, 21, 21}},
        {"DrawLine", {10, 11, 20, 21}},
        {"DrawLine", {11, 9, 22, 20}},
        {"DrawLine", {12, 9, 22, 19}},
        {"DrawLine", {11, 10, 21, 20}}}},
  };
  Origin(0, 0);
  for (int factor : {1, 2, 3}) {
    Scale(factor);
    Window(0, 0, 320 * factor - 1, 200 * factor - 1);
    for (const char* mode : {"SetPaintMode", "SetXorMode"}) {
      Op(mode);
      for (const Case& c : cases) {
        const Frame drawn = Drawn({{"DrawWideLine", c.wideLine}});
        EXPECT_EQ(drawn, Drawn(c.lines))
            << "factor " << factor << ", " << mode << ", width " << c.wideLine[4];
        EXPECT_FALSE(LitPixels(drawn).empty());
      }
    }
  }
}

// A diagonal writes nothing into SaveBuffer: a rectangle saved before it
// (in device pixels) comes back whole.
TEST_F(ZoomedWideLines, DiagonalsLeaveTheSavedRectangle) {
  Origin(0, 0);
  Op("FillRect", {380, 190, 600, 220});
  Op("SaveRect", {200, 100, 279, 103});
  const Screen saved = Shot();
  Op("DrawWideLine", {11, 10, 21, 20, 3, 1});
  Op("DrawWideLine", {400, 300, 300, 200, 31, 2});
  Op("EraseRect", {0, 0, 639, 399});
  Op("RestoreRect");
  EXPECT_EQ(Picture(Shot(), 200, 100, 80, 4), Picture(saved, 200, 100, 80, 4));
  EXPECT_FALSE(Lit().empty());
}

TEST_F(WideLines, ArgumentsOutsideTheDomainStayInTheTableAndTheFrame) {
  FillSaveBuffer(0xEE);
  std::mt19937 random(8);
  std::uniform_int_distribution<int> any(-32768, 32767);
  for (int i = 0; i < 40; ++i) {
    const int x2 = any(random), y2 = any(random);
    Op("DrawWideLine", {any(random), any(random), x2, y2, any(random), i % 4});
    ASSERT_EQ(Current(), (Pixel{x2, y2}));
  }
  Op("DrawWideLine", {-32768, -32768, 32767, 32767, 32767, 1});
  Op("DrawWideLine", {-32768, 32767, 32767, -32768, 32767, 2});
  Op("DrawWideLine", {-32768, 100, 32767, -100, 32767, 1});
  Op("DrawWideLine", {160, 100, 161, 120, 32767, 2});
  Op("DrawWideLine", {160, 100, 170, 110, 32767, 2});
  Op("DrawWideLine", {160, 100, 170, 110, -32767, 1});
  const std::vector<uint8_t> bytes = SaveBytes();
  for (size_t i = 800; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0xEE) << i;
  EXPECT_TRUE(GapBytesClear(F()));
}

}  // namespace
}  // namespace cgatest
