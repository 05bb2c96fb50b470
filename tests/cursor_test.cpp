// The graphics cursor: the arrow at the screen's right and bottom limits,
// the bytes it saves and gives back, the crosshair's inverted bars, the
// style change, and the cursor state across closing and reopening.
#include "tests/image_support.hpp"

namespace cgatest {
namespace {

// The arrow over a screen the driver filled with colour 1: '3' colour 3,
// '0' black, '1' the pixels it leaves alone.
constexpr const char* kArrowRows[15] = {
    "30111111", "33011111", "33301111", "33330111", "33333011", "33333301", "33333330", "33330000",
    "33033011", "30033011", "01103301", "11103301", "11110330", "11110330", "11110000",
};

std::string ArrowPicture(int rows, int left = 0, int right = 0) {
  std::string s;
  for (int r = 0; r < rows; ++r)
    s += std::string(left, '1') + kArrowRows[r] + std::string(right, '1') + '\n';
  return s;
}

// Rows of w pixels of colour 1.
std::string Background(int w, int rows) {
  std::string s;
  for (int r = 0; r < rows; ++r) s += std::string(w, '1') + '\n';
  return s;
}

class Cursor : public ImageTest {
 protected:
  void SetUp() override {
    OpenForDrawing(2);
    Op("SetColour", {2});  // pixel value 1
    Op("FillRect", {0, 0, 319, 199});
    background_ = F();
  }
  Frame background_;
};

TEST_F(Cursor, ArrowAtTheRightEdge) {
  Op("SetCursor", {1, 312, 0});
  cga::CursorSave save = DriverState().cursorSave;
  EXPECT_EQ(save.bytesPerRow, 2);
  EXPECT_EQ(save.rows, 15);
  EXPECT_EQ(DriverState().cursor.shown, 1);
  EXPECT_EQ(Picture(Shot(), 308, 0, 12, 16), ArrowPicture(15, 4) + Background(12, 1));
  Op("SetCursor", {0, 0, 0});
  EXPECT_EQ(F(), background_);

  Op("SetCursor", {1, 313, 0});  // one column too far: not drawn
  EXPECT_EQ(F(), background_);
  EXPECT_EQ(DriverState().cursor.shown, 0);

  Op("SetCursor", {1, 311, 0});
  save = DriverState().cursorSave;
  EXPECT_EQ(save.bytesPerRow, 3);
  EXPECT_EQ(save.framePosition, 0x4000 + 77);
  EXPECT_EQ(Picture(Shot(), 308, 0, 12, 15), ArrowPicture(15, 3, 1));
  Op("SetCursor", {0, 0, 0});
  EXPECT_EQ(F(), background_);
}

TEST_F(Cursor, ArrowNearTheBottomIsCutAboveTheLastRow) {
  struct Case {
    int y, rows;
  };
  for (const Case c : {Case{184, 15}, {190, 9}, {198, 1}, {199, 0}}) {
    Op("SetCursor", {1, 101, c.y});
    EXPECT_EQ(DriverState().cursor.shown, c.rows > 0 ? 1 : 0) << c.y;
    EXPECT_EQ(Picture(Shot(), 97, c.y, 16, 200 - c.y),
              ArrowPicture(c.rows, 4, 4) + Background(16, 200 - c.y - c.rows))
        << c.y;
    if (c.rows > 0) {
      EXPECT_EQ(DriverState().cursorSave.rows, c.rows);
    }
    Op("SetCursor", {0, 0, 0});
    EXPECT_EQ(F(), background_) << c.y;
  }
}

// The arrow lands on the mapped point, also outside the clip window, but
// not left of or above the window's minimum nor at negative device
// positions.
TEST_F(Cursor, ArrowFollowsTheMappingButNotTheWindow) {
  Window(10, 20, 50, 60);
  Origin(4, 6);
  Op("SetCursor", {1, 200, 100});  // device (194, 86)
  EXPECT_EQ(Picture(Shot(), 194, 86, 8, 15), ArrowPicture(15));
  Scale(2);
  Op("SetCursor", {1, 31, 41});  // moved: device (4 + 10, 6 + 10)
  EXPECT_EQ(Picture(Shot(), 14, 16, 8, 15), ArrowPicture(15));
  EXPECT_EQ(Picture(Shot(), 194, 86, 8, 15), Background(8, 15));
  Op("SetCursor", {0, 0, 0});
  for (auto [x, y] : {std::pair{9, 30}, {30, 19}}) {
    Op("SetCursor", {1, x, y});
    EXPECT_EQ(DriverState().cursor.shown, 0);
  }
  Scale(1);
  Origin(-5, 0);
  Op("SetCursor", {1, 12, 30});  // device x -3
  Origin(0, -8);
  Op("SetCursor", {1, 30, 25});  // device y -3
  EXPECT_EQ(DriverState().cursor.shown, 0);
  EXPECT_EQ(F(), background_);
}

// The host hides the cursor before it draws; a line drawn across it is
// replaced by the bytes saved before the line.
TEST_F(Cursor, HidingWritesBackTheSavedBytes) {
  Op("SetCursor", {1, 62, 30});
  Op("SetColour", {6});
  Op("DrawLine", {0, 35, 319, 35});
  Op("SetCursor", {0, 0, 0});
  Frame expected = background_;
  for (int x = 0; x < 320; ++x) {
    if (x < 60 || x > 71) {
      const size_t at = static_cast<size_t>(0x2000 + 17 * 80 + x / 4);
      expected[at] = static_cast<uint8_t>(expected[at] | 0xC0 >> (2 * (x % 4)));
    }
  }
  EXPECT_EQ(F(), expected);
  Op("SetCursor", {0, 0, 0});  // hidden already: nothing changes
  EXPECT_EQ(F(), expected);
}

TEST_F(Cursor, CrosshairInvertsTwoBarsAndKeepsTheCentre) {
  Op("SetCursorStyle", {1, 10});
  Op("SetCursor", {1, 100, 50});
  const Frame f = F();
  int inverted = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool onBar = (x == 100 && y >= 40 && y <= 60) || (y == 50 && x >= 90 && x <= 110);
      const bool centre = x == 100 && y == 50;
      EXPECT_EQ(PixelAt(f, x, y), onBar && !centre ? 2 : 1) << x << ',' << y;
      if (PixelAt(f, x, y) == 2) ++inverted;
    }
  }
  EXPECT_EQ(inverted, 40);
  Op("SetCursor", {1, 200, 150});  // moved
  EXPECT_EQ(PixelAt(F(), 100, 45), 1);
  EXPECT_EQ(PixelAt(F(), 200, 145), 2);
  Op("SetCursor", {0, 0, 0});
  EXPECT_EQ(F(), background_);
}

TEST_F(Cursor, CrosshairBarsAreCutAtTheWindow) {
  Window(0, 0, 104, 53);
  Op("SetCursorStyle", {1, 10});
  Op("SetCursor", {1, 100, 50});
  const Frame f = F();
  int inverted = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) inverted += PixelAt(f, x, y) == 2;
  }
  EXPECT_EQ(inverted, 13 + 14);  // rows 40 to 53 less the centre, columns 90 to 104 less it
  EXPECT_EQ(PixelAt(F(), 105, 50), 1);
  EXPECT_EQ(PixelAt(F(), 100, 54), 1);
  Op("SetCursor", {0, 0, 0});
  EXPECT_EQ(F(), background_);

  Op("SetCursorStyle", {1, 0});  // no arms: nothing drawn, but shown
  Op("SetCursor", {1, 50, 50});
  EXPECT_EQ(DriverState().cursor.shown, 1);
  EXPECT_EQ(F(), background_);
}

TEST_F(Cursor, StyleChangeHidesTheCursor) {
  Op("SetCursor", {1, 40, 40});
  Op("SetCursorStyle", {1, 5});
  EXPECT_EQ(F(), background_);
  EXPECT_EQ(DriverState().cursor.shown, 0);
  EXPECT_EQ(DriverState().cursor.halfSize, 5);
  Op("SetCursor", {1, 40, 40});
  const Frame f = F();
  int inverted = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) inverted += PixelAt(f, x, y) == 2;
  }
  EXPECT_EQ(inverted, 20);
  Op("SetCursorStyle", {0, 7});  // back to the arrow: the crosshair goes
  EXPECT_EQ(F(), background_);
  Op("SetCursor", {1, 40, 40});
  EXPECT_EQ(Picture(Shot(), 40, 40, 8, 15), ArrowPicture(15));
}

// Closing leaves the cursor state alone: after reopening, the first
// SetCursor writes the old arrow's bytes back, or inverts the old bars, on
// the fresh screen.
TEST_F(Cursor, StateOutlivesClosingAndReopening) {
  Op("SetCursor", {1, 40, 40});
  const cga::CursorSave save = DriverState().cursorSave;
  Op("CloseDisplay");
  Open(2);
  EXPECT_EQ(DriverState().cursor.shown, 1);
  EXPECT_TRUE(Lit().empty());
  Op("SetCursor", {0, 0, 0});
  EXPECT_EQ(Picture(Shot(), 40, 40, 8, 2), Background(8, 2));
  EXPECT_EQ(DriverState().cursorSave.framePosition, save.framePosition);

  Window(0, 0, 319, 199);
  Op("SetCursorStyle", {1, 3});
  Op("SetCursor", {1, 10, 10});
  Op("CloseDisplay");
  Open(2);
  Window(0, 0, 319, 199);
  Op("SetCursor", {0, 0, 0});
  EXPECT_EQ(Lit().size(), 12u);  // the old bars inverted on the clear screen
  EXPECT_EQ(DriverState().cursor.shown, 0);
}

}  // namespace
}  // namespace cgatest
