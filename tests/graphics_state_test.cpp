// The graphics state: the zoom factor and its ScaleTable, the mapping from
// world to device, the saved copy, the current position and world points;
// and drawing when the host leaves the mapped window off the screen.
#include <algorithm>

#include "tests/drawing_support.hpp"

namespace cgatest {
namespace {

uint16_t BlockSize(const sim::Pc& pc, uint16_t segment) {
  return pc.memory().read16(static_cast<uint16_t>(segment - 1), 3);
}

class GraphicsState : public DrawingTest {
 protected:
  void SetUp() override { OpenForDrawing(205); }

  // The ScaleTable block: the driver's block that is not SaveBuffer.
  uint16_t TableSegment() {
    for (uint16_t s : pc().driverBlocks()) {
      if (BlockSize(pc(), s) != 1024) return s;
    }
    ADD_FAILURE() << "no table block";
    return 0;
  }
  uint16_t Entry(uint32_t i) {
    return pc().memory().read16(TableSegment(), static_cast<uint16_t>(2 * i));
  }
  void SetEntry(uint32_t i, uint16_t value) {
    pc().memory().write16(TableSegment(), static_cast<uint16_t>(2 * i), value);
  }
  // Where a world point lands: the one pixel a point line draws.
  std::vector<Pixel> PlotAt(int x, int y) {
    ClearFrame();
    Op("DrawLine", {x, y, x, y});
    return Lit();
  }
};

struct TableCase {
  int factor;
  uint32_t span;  // C x F entries hold i / F
};

class ScaleTables : public GraphicsState, public ::testing::WithParamInterface<TableCase> {};

TEST_P(ScaleTables, HoldTheQuotientsUpToTheSpanAndTheIdentityAbove) {
  const TableCase& c = GetParam();
  Scale(c.factor);
  EXPECT_EQ(Zoom(), c.factor);
  for (uint32_t i = 0; i < c.span; ++i) {
    ASSERT_EQ(Entry(i), i / static_cast<uint32_t>(c.factor)) << "entry " << i;
  }
  for (uint32_t i = c.span; i < 32768; ++i) ASSERT_EQ(Entry(i), i) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaleTables,
                         ::testing::Values(TableCase{2, 640}, TableCase{3, 960},
                                           TableCase{102, 32640}, TableCase{103, 318 * 103},
                                           TableCase{205, 159 * 205}),
                         [](const auto& info) {
                           return "Factor" + std::to_string(info.param.factor);
                         });

TEST_F(GraphicsState, AFactorAfterAnotherRewritesOnlyItsOwnSpan) {
  Scale(2);
  Scale(3);
  for (uint32_t i = 0; i < 960; ++i) ASSERT_EQ(Entry(i), i / 3);
  EXPECT_EQ(Entry(960), 960);
  Scale(205);
  Scale(2);
  EXPECT_EQ(Entry(639), 319);
  EXPECT_EQ(Entry(640), 640 / 205);  // left from factor 205
}

// Between factor 1 and the held factor the table is not built again: an
// entry scribbled over after the first build survives.
TEST_F(GraphicsState, TheTableIsBuiltOnceAcrossTwoOneTwo) {
  Scale(2);
  SetEntry(5, 0x1234);
  Scale(1);
  EXPECT_EQ(Zoom(), 1);
  Scale(2);
  EXPECT_EQ(Zoom(), 2);
  EXPECT_EQ(Entry(5), 0x1234);
  EXPECT_EQ(Graphics().heldFactor, 2);
}

TEST_F(GraphicsState, MappingAtFactorTwo) {
  Window(100, 50, 739, 449);
  Scale(2);
  EXPECT_EQ(PlotAt(101, 51), (std::vector<Pixel>{{0, 0}}));
  EXPECT_EQ(PlotAt(739, 449), (std::vector<Pixel>{{319, 199}}));
  EXPECT_EQ(PlotAt(102, 449), (std::vector<Pixel>{{1, 199}}));
  EXPECT_TRUE(PlotAt(99, 60).empty());
}

TEST_F(GraphicsState, MappingAtFactorOne) {
  Window(-10, -10, 309, 189);
  EXPECT_EQ(PlotAt(-10, -10), (std::vector<Pixel>{{0, 0}}));
  Origin(5, 7);
  EXPECT_EQ(PlotAt(-10, -10), (std::vector<Pixel>{{5, 7}}));
  EXPECT_EQ(PlotAt(0, 0), (std::vector<Pixel>{{15, 17}}));
}

// SaveState, SetScale(1), drawing, RestoreState: factor 2 again with no
// rebuild.
TEST_F(GraphicsState, RestoringTheHeldFactorNeedsNoRebuild) {
  Window(0, 0, 639, 399);
  Scale(2);
  SetEntry(9, 0x0777);
  Op("SaveState");
  Scale(1);
  Op("DrawLine", {0, 0, 10, 0});
  Op("RestoreState");
  EXPECT_EQ(Zoom(), 2);
  EXPECT_EQ(Entry(9), 0x0777);
  EXPECT_EQ(Graphics().heldFactor, 2);
}

// The restored factor 2 reads the quotients by 4 until SetScale(2).
TEST_F(GraphicsState, RestoringAnotherFactorKeepsTheTableOfTheLastOne) {
  Scale(2);
  Op("SaveState");
  Scale(4);
  Op("RestoreState");
  EXPECT_EQ(Zoom(), 2);
  EXPECT_EQ(Graphics().heldFactor, 4);
  EXPECT_EQ(Entry(8), 2);
  Window(0, 0, 1279, 799);
  EXPECT_EQ(PlotAt(8, 8), (std::vector<Pixel>{{2, 2}}));
  Scale(2);
  EXPECT_EQ(Entry(8), 4);
  EXPECT_EQ(PlotAt(8, 8), (std::vector<Pixel>{{4, 4}}));
}

TEST_F(GraphicsState, SaveAndRestoreTheTenFields) {
  Op("SetColour", {9});
  Window(-5, -6, 300, 190);
  Origin(3, 4);
  Scale(3);
  Op("MoveTo", {11, 12});
  Op("SaveState");
  Op("SetColour", {4});
  Window(0, 0, 10, 10);
  Origin(0, 0);
  Scale(1);
  Op("MoveTo", {0, 0});
  Op("RestoreState");
  const cga::GraphicsState& g = Graphics();
  EXPECT_EQ(g.colourCode, 2);
  EXPECT_EQ(g.zoom, 3);
  EXPECT_EQ((std::array<int, 8>{g.currentX, g.currentY, g.xmin, g.ymin, g.xmax, g.ymax, g.originX,
                                g.originY}),
            (std::array<int, 8>{11, 12, -5, -6, 300, 190, 3, 4}));
  Op("MoveTo", {1, 1});
  Op("RestoreState");  // the saved copy is unchanged: restore again
  EXPECT_EQ(Current(), (Pixel{11, 12}));
}

TEST_F(DriverTest, RestoreStateRightAfterLoad) {
  Load();
  h().invoke("RestoreState", {});
  EXPECT_EQ(h().invoke("GetColour", {}).value("AL"), 6u);
  EXPECT_EQ(h().invoke("GetScale", {}).value("AX"), 1u);
  const cga::GraphicsState g = DriverState().graphics;
  EXPECT_EQ((std::array<int, 8>{g.currentX, g.currentY, g.xmin, g.ymin, g.xmax, g.ymax, g.originX,
                                g.originY}),
            (std::array<int, 8>{}));
}

TEST_F(GraphicsState, MoveRelWrapsAround) {
  Op("MoveTo", {32767, -32768});
  Op("MoveRel", {1, -1});
  EXPECT_EQ(Current(), (Pixel{-32768, 32767}));
  Op("MoveRel", {-3, 2});
  EXPECT_EQ(Current(), (Pixel{32765, -32767}));
}

// Refused factors leave the zoom factor and the table as they were.
TEST_F(GraphicsState, FactorsBelowOneAreRefused) {
  Scale(2);
  for (int f : {0, -1, -2, -32768}) {
    Scale(f);
    EXPECT_EQ(Zoom(), 2) << f;
  }
  EXPECT_EQ(Graphics().heldFactor, 2);
  EXPECT_EQ(Entry(640), 640);
}

class SmallTable : public GraphicsState {
 protected:
  void SetUp() override { OpenForDrawing(4); }
};

// The block holds 1,288 entries; factor 5 would write 1,600.
TEST_F(SmallTable, FactorsLargerThanTheTableWasSizedForAreRefused) {
  Scale(3);
  Scale(5);
  EXPECT_EQ(Zoom(), 3);
  Scale(4);
  EXPECT_EQ(Zoom(), 4);
  Scale(1000);
  EXPECT_EQ(Zoom(), 4);
  EXPECT_EQ(Entry(1279), 319);
}

TEST_F(DrawingTest, FactorsOtherThanOneWithoutATableAreRefused) {
  Scale(2);  // opened with factor 1: no table
  EXPECT_EQ(Zoom(), 1);
  EXPECT_EQ(pc().driverBlocks().size(), 1u);
  Op("AllocBuffers", {2});
  Scale(2);
  EXPECT_EQ(Zoom(), 2);
  Op("FreeBuffers");  // keeps the factor, drops the table
  Scale(3);
  EXPECT_EQ(Zoom(), 2);
  Scale(2);  // no held factor now either
  EXPECT_EQ(Graphics().heldFactor, -1);
}

// Every drawing operation, everywhere over and beyond the window.
void DrawEverything(host::Host& h) {
  for (const char* op : {"DrawLine", "DrawDashedLine", "DrawBusLine"}) {
    for (int i = -3; i <= 3; ++i) {
      h.invoke(op, {-2000, 300 * i, 2000, -300 * i});
      h.invoke(op, {300 * i, -2000, -300 * i, 2000});
      h.invoke(op, {-5000 * i, 10, 5000 * i, 10});
      h.invoke(op, {10, -5000 * i, 10, 5000 * i});
      h.invoke(op, {700 * i, 0, 700 * i, 0});
    }
  }
  for (const char* op : {"FillRect", "InvertRect", "EraseRect", "FillRect"}) {
    h.invoke(op, {-32768, -32768, 32767, 32767});
  }
  for (int i = 0; i < 40; ++i) h.invoke("FillRect", {-1000 + 97 * i, 5, -990 + 97 * i, 8});
}

struct OffScreenCase {
  const char* what;
  int factor;
  int xmin, ymin, xmax, ymax, originX, originY;
  // Device rectangle that drawing may touch, bounds included.
  int left, top, right, bottom;
};

class OffScreenWindows : public GraphicsState,
                         public ::testing::WithParamInterface<OffScreenCase> {};

// Nothing lands outside the frame buffer (the fixture fails on any guard
// fault), nothing in its unused bytes, and everything drawn lies where the
// window's on-screen part maps.
TEST_P(OffScreenWindows, DrawOnlyWhereTheWindowMeetsTheScreen) {
  const OffScreenCase& c = GetParam();
  Scale(c.factor);
  Window(c.xmin, c.ymin, c.xmax, c.ymax);
  Origin(c.originX, c.originY);
  DrawEverything(h());
  const Frame f = F();
  EXPECT_TRUE(GapBytesClear(f));
  const std::vector<Pixel> lit = LitPixels(f);
  if (c.left > c.right) {
    EXPECT_TRUE(lit.empty());
    return;
  }
  EXPECT_FALSE(lit.empty());
  for (const Pixel& p : lit) {
    ASSERT_TRUE(p.x >= c.left && p.x <= c.right && p.y >= c.top && p.y <= c.bottom) << p;
  }
  ClearFrame();
  Op("FillRect", {c.xmin, c.ymin, c.xmax, c.ymax});
  const std::vector<Pixel> filled = Lit();
  EXPECT_EQ(filled.front(), (Pixel{c.left, c.top}));
  EXPECT_EQ(filled.back(), (Pixel{c.right, c.bottom}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffScreenWindows,
    ::testing::Values(
        OffScreenCase{"OnScreen", 1, -100, -50, 100, 50, 50, 50, 50, 50, 250, 150},
        OffScreenCase{"OriginLeftAndAbove", 1, 0, 0, 100, 100, -30, -40, 0, 0, 70, 60},
        OffScreenCase{"OriginRightAndBelow", 1, 0, 0, 100, 100, 250, 150, 250, 150, 319, 199},
        OffScreenCase{"HugeWindow", 1, -32768, -32768, 32767, 32767, 0, 0, 0, 0, 319, 199},
        OffScreenCase{"WindowBeyondTheRight", 1, 0, 0, 100, 100, 320, 0, 1, 0, 0, 0},
        OffScreenCase{"WindowBelowTheScreen", 1, 0, 0, 100, 100, 0, 200, 1, 0, 0, 0},
        OffScreenCase{"FarOriginNegative", 1, 0, 0, 100, 100, -32768, -32768, 1, 0, 0, 0},
        OffScreenCase{"MinimumBeyondMaximum", 1, 10, 10, 5, 50, 0, 0, 1, 0, 0, 0},
        OffScreenCase{"ZoomedOriginLeft", 2, 0, 0, 200, 200, -10, -3, 0, 0, 90, 97},
        OffScreenCase{"ZoomedTooWide", 2, 0, 0, 2000, 2000, 0, 0, 0, 0, 319, 199},
        // At factor 205 the table holds quotients for offsets below 32,595
        // only; the window reaches beyond them.
        OffScreenCase{"OffsetsBeyondTheTable", 205, -32768, -32768, 32767, 32767, 0, 0, 0, 0, 158,
                      158},
        OffScreenCase{"HugeWindowAtFactorTwo", 2, -32768, -32768, 32767, 32767, 5, 5, 5, 5, 319,
                      199}),
    [](const auto& info) { return std::string(info.param.what); });

// After FreeBuffers the factor stays 2 but no table is held: nothing is
// drawn until the host opens a table again.
TEST_F(GraphicsState, DrawingAtAFactorWithoutTableDrawsNothing) {
  Window(0, 0, 300, 300);
  Scale(2);
  Op("FreeBuffers");
  EXPECT_EQ(Zoom(), 2);
  DrawEverything(h());
  EXPECT_TRUE(Lit().empty());
}

}  // namespace
}  // namespace cgatest
