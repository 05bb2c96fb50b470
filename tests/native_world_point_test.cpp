// PlotWorldPoint, which no operation reaches but through its shapes,
// called directly: points on the window's edge, and at a zoom factor
// without its table.
#include "state/world_point.hpp"
#include "tests/drawing_support.hpp"
#include "tests/native_fixture.hpp"

namespace cgatest {
namespace {

// Opened as the graphics-state tests open it: a table for factors up to
// 205, the whole screen as the window.
class NativeGraphicsState : public DrawingTest {
 protected:
  void SetUp() override { OpenForDrawing(205); }
};

TEST_F(NativeGraphicsState, WorldPointsOnTheWindowEdgeArePlotted) {
  Window(0, 0, 100, 100);
  Origin(10, 10);
  Op("MoveTo", {50, 50});
  AttachDriver(h());
  cga::PlotWorldPoint(50, 50);
  cga::PlotWorldPoint(-50, -50);
  cga::PlotWorldPoint(51, 0);
  cga::PlotWorldPoint(0, 51);
  cga::PlotWorldPoint(-51, 0);
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{10, 10}, {110, 110}}));
  EXPECT_EQ(Current(), (Pixel{50, 50}));
}

TEST_F(NativeGraphicsState, WorldPointsAtAFactorWithoutTableAreNotPlotted) {
  Window(0, 0, 300, 300);
  Scale(2);
  Op("FreeBuffers");
  AttachDriver(h());
  cga::PlotWorldPoint(0, 0);
  EXPECT_TRUE(Lit().empty());
}

}  // namespace
}  // namespace cgatest
