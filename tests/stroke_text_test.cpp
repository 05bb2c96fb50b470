// Stroke text: positions at positive and negative sizes, the size-1
// fall-back to bitmap text, the large-symbol marker and its flag, the bar
// and clipping. The drawing symbols have their pictures in
// stroke_symbols_test.cpp.
#include <algorithm>
#include <functional>

#include "tests/text_support.hpp"

namespace cgatest {
namespace {

const char* const kMovesOfA = "d 0,-6; d 1,-1; d 2,0; d 1,1; d 0,6; m 0,-3; d -4,0";

class StrokeText : public TextTest {
 protected:
  void SetUp() override { OpenForDrawing(2); }  // a table for factor 2; factor 1

  // The frame that `draw` leaves on a clear screen; the frame is cleared again.
  template <class Draw>
  Frame Drawn(Draw draw) {
    ClearFrame();
    draw();
    const Frame f = F();
    ClearFrame();
    return f;
  }
};

struct Bounds {
  int xmin, ymin, xmax, ymax;
  bool operator==(const Bounds&) const = default;
};

Bounds BoundsOf(const std::vector<Pixel>& lit) {
  Bounds b{1000, 1000, -1, -1};
  for (const Pixel& p : lit) {
    b = {std::min(b.xmin, p.x), std::min(b.ymin, p.y), std::max(b.xmax, p.x),
         std::max(b.ymax, p.y)};
  }
  return b;
}

TEST_F(StrokeText, SizeTwoRunsAlongTheBaselineSixteenUnitsACharacter) {
  const Frame ab = Drawn([&] { PText("DrawSizedTextAt", "AB", {100, 100, 2}); });
  EXPECT_EQ(Current(), (Pixel{100, 100}));
  const Frame a = Drawn([&] { Moves(100, 100, kMovesOfA, 2); });
  EXPECT_EQ(BoundsOf(LitPixels(a)), (Bounds{100, 86, 108, 100}));
  EXPECT_EQ(Drawn([&] { PText("DrawSizedTextAt", "A", {100, 100, 2}); }), a);
  const Frame b = Drawn([&] { PText("DrawSizedTextAt", "B", {116, 100, 2}); });
  EXPECT_EQ(BoundsOf(LitPixels(b)).xmin, 116);
  Frame both = a;
  for (size_t i = 0; i < both.size(); ++i) both[i] |= b[i];
  EXPECT_EQ(ab, both);
}

TEST_F(StrokeText, NegativeSizeStacksTheCharactersTenUnitsApart) {
  const Frame stacked = Drawn([&] { PText("DrawSizedTextRel", "AB", {100, 100, -2}); });
  EXPECT_EQ(Current(), (Pixel{100, 100}));
  const Frame expected = Drawn([&] {
    PText("DrawSizedTextAt", "A", {100, 100, 2});
    PText("DrawSizedTextAt", "B", {100, 120, 2});
  });
  EXPECT_EQ(stacked, expected);
}

TEST_F(StrokeText, SizeZeroOnlyMovesThePosition) {
  PText("DrawSizedTextAt", "AB", {30, 40, 0});
  EXPECT_EQ(Current(), (Pixel{30, 40}));
  PText("DrawSizedTextRel", "AB", {5, 6, 0});
  EXPECT_EQ(Current(), (Pixel{35, 46}));
  CText("DrawCSizedTextRel", 10, "AB", {5, 6, 0});
  EXPECT_EQ(Current(), (Pixel{40, 52}));
  EXPECT_TRUE(Lit().empty());
}

TEST_F(StrokeText, SizeOneAtFactorOneIsBitmapTextButForALoneSymbol) {
  EXPECT_EQ(Drawn([&] {
              PText("DrawSizedTextAt", "AB", {50, 60, 1});
            }),
            Drawn([&] {
              PText("DrawTextAt", "AB", {50, 60});
            }));
  EXPECT_EQ(Drawn([&] {
              Op("MoveTo", {50, 60});
              CText("DrawCSizedTextRel", 5, "AB", {50, 60, 1});
            }),
            Drawn([&] {
              PText("DrawTextAt", "AB", {100, 120});
            }));
  // A lone code of 0x20 or below takes the strokes: the 6 x 6 triangle.
  EXPECT_EQ(Drawn([&] {
              PText("DrawSizedTextAt", "\x0A", {50, 60, 1});
            }),
            Drawn([&] { Moves(50, 60, "d 0,-6; d 6,3; d -6,3", 1); }));
  // 0x8A counts as above 0x20: bitmap text, where it has no glyph and no bar.
  EXPECT_TRUE(LitPixels(Drawn([&] { PText("DrawSizedTextAt", "\x8A", {50, 60, 1}); })).empty());
  EXPECT_EQ(Current(), (Pixel{50, 60}));
}

TEST_F(StrokeText, SizeOneAtFactorTwoDrawsStrokesOneWorldUnitAUnit) {
  Scale(2);
  const Frame a = Drawn([&] { PText("DrawSizedTextAt", "AB", {100, 100, 1}); });
  EXPECT_FALSE(LitPixels(a).empty());
  Frame expected = Drawn([&] {
    Moves(100, 100, kMovesOfA, 1);
    PText("DrawSizedTextAt", "B", {108, 100, 1});
  });
  EXPECT_EQ(a, expected);
  EXPECT_EQ(BoundsOf(LitPixels(Drawn([&] { Moves(100, 100, kMovesOfA, 1); }))),
            (Bounds{50, 46, 52, 50}));
  // The NUL-terminated form copies its text at any zoom factor.
  EXPECT_EQ(Drawn([&] { CText("DrawCSizedTextAt", 20, "AB", {100, 100, 1}); }), a);
}

TEST_F(StrokeText, BarOfBitSevenLiesEightUnitsUpAndIsAsLongAsTheAdvance) {
  EXPECT_EQ(Drawn([&] {
              PText("DrawSizedTextAt", "\xC1", {100, 100, 2});
            }),
            Drawn([&] {
              Moves(100, 100, kMovesOfA, 2);
              Op("DrawLine", {100, 84, 116, 84});
            }));
  EXPECT_EQ(Current(), (Pixel{100, 100}));
}

TEST_F(StrokeText, CharacterOnTheWindowsRightEdgeIsCut) {
  Window(0, 0, 105, 199);
  const Frame cut = Drawn([&] { PText("DrawSizedTextAt", "AB", {100, 100, 2}); });
  EXPECT_EQ(cut, Drawn([&] { Moves(100, 100, kMovesOfA, 2); }));
  EXPECT_EQ(BoundsOf(LitPixels(cut)).xmax, 105);
  EXPECT_EQ(PixelAt(cut, 105, 86), 3);  // the top of A, cut
}

// Characters wholly inside the window, across its edges and beyond the
// 16-bit range draw exactly the strokes DrawLineRel draws one by one: in
// XOR mode the ends that strokes share toggle twice.
TEST_F(StrokeText, EveryCharacterIsItsStrokesDrawnOneByOneInsideOrAcrossTheWindow) {
  const char* const kMovesOfComma = "m 2,-1; d 0,1; d -1,1; m 7,-1";
  struct Case {
    const char* what;
    int xmin, ymin, xmax, ymax;  // the clip window, at origin (0, 0)
    int x, y, size;
    bool xorMode;
    const char* text;  // three of one character
    const char* moves;
  };
  const Case cases[] = {
      {"inside a shifted window", 1000, 2000, 1319, 2199, 1100, 2100, 2, false, "AAA", kMovesOfA},
      {"inside, XOR", 1000, 2000, 1319, 2199, 1100, 2100, 3, true, "AAA", kMovesOfA},
      {"across the right edge", 0, 0, 100, 199, 80, 100, 2, true, "AAA", kMovesOfA},
      {"across the top edge", 0, 90, 319, 199, 20, 100, 2, true, "AAA", kMovesOfA},
      {"across the bottom edge", 0, 0, 319, 101, 20, 100, 2, true, ",,,", kMovesOfComma},
      {"across the left edge", 50, 0, 319, 199, 46, 100, 2, true, "AAA", kMovesOfA},
      {"into the wrap of x", 32600, 0, 32767, 199, 32700, 100, 2, false, "AAA", kMovesOfA},
      {"large inside", 0, 0, 319, 199, 10, 150, 9, true, "AAA", kMovesOfA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window(c.xmin, c.ymin, c.xmax, c.ymax);
    Op(c.xorMode ? "SetXorMode" : "SetPaintMode");
    const Frame text = Drawn([&] { PText("DrawSizedTextAt", c.text, {c.x, c.y, c.size}); });
    EXPECT_EQ(Current(), (Pixel{c.x, c.y}));
    const Frame strokes = Drawn([&] {
      for (int i = 0; i < 3; ++i) {
        Moves(static_cast<int16_t>(c.x + 8 * c.size * i), c.y, c.moves, c.size);
      }
    });
    EXPECT_FALSE(LitPixels(text).empty());
    EXPECT_EQ(text, strokes);
  }
}

TEST_F(StrokeText, MarkerActsOnceAndLeavesThePositionAlone) {
  Op("MoveTo", {7, 8});
  Marker();
  EXPECT_TRUE(LargeSymbolFlag());
  EXPECT_EQ(Current(), (Pixel{7, 8}));
  EXPECT_EQ(Drawn([&] {
              PText("DrawSizedTextAt", "\x16", {50, 50, 3});
            }),
            Drawn([&] { Moves(50, 50, "m 0,-1; d 4,0; m 0,-1; d -4,-2; d 4,-2", 3); }));
  EXPECT_FALSE(LargeSymbolFlag());
  PText("DrawSizedTextAt", "\x16", {50, 50, 3});  // main-table 0x16 is blank
  EXPECT_TRUE(Lit().empty());
  // A printable first character comes from the main table.
  Marker();
  EXPECT_EQ(Drawn([&] {
              PText("DrawSizedTextAt", "A", {50, 50, 2});
            }),
            Drawn([&] { Moves(50, 50, kMovesOfA, 2); }));
  EXPECT_FALSE(LargeSymbolFlag());
}

TEST_F(StrokeText, FlagSurvivesOtherOperationsAndClosing) {
  Marker();
  Op("DrawLine", {0, 0, 10, 10});
  PText("DrawTextAt", "AB", {20, 20});
  CText("DrawCTextAt", 5, "AB", {20, 40});
  Op("CloseDisplay");
  Open(2);
  Window(0, 0, 319, 199);
  EXPECT_TRUE(LargeSymbolFlag());
  ClearFrame();
  PText("DrawSizedTextAt", "\x16", {50, 50, 3});
  EXPECT_FALSE(Lit().empty());
}

// Every sized-text call but the marker clears the flag, whatever it draws.
TEST_F(StrokeText, EveryOtherSizedTextCallClearsTheFlag) {
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"bitmap fall-back",
       [&] {
         PText("DrawSizedTextAt", "AB", {50, 50, 1});
       }},
      {"strokes",
       [&] {
         PText("DrawSizedTextAt", "AB", {50, 50, 2});
       }},
      {"empty string",
       [&] {
         PBytes("DrawSizedTextAt", {0x00, 0x00}, {50, 50, 2});
       }},
      {"size 0",
       [&] {
         PText("DrawSizedTextAt", "\x16", {50, 50, 0});
       }},
      {"relative",
       [&] {
         PText("DrawSizedTextRel", "\x16", {1, 1, 0});
       }},
      {"relative marker string",
       [&] {
         PBytes("DrawSizedTextRel", {0x00, 0xFF}, {1, 1, 2});
       }},
      {"NUL-terminated",
       [&] {
         CText("DrawCSizedTextAt", 5, "", {50, 50, 2});
       }},
      {"NUL-terminated relative",
       [&] {
         CText("DrawCSizedTextRel", 5, "AB", {1, 1, 1});
       }},
  };
  for (const auto& [name, call] : calls) {
    Marker();
    ASSERT_TRUE(LargeSymbolFlag()) << name;
    call();
    EXPECT_FALSE(LargeSymbolFlag()) << name;
  }
}

TEST_F(StrokeText, MarkerStringIsAnEmptyStringToEveryOtherForm) {
  Op("MoveTo", {10, 10});
  PBytes("DrawSizedTextRel", {0x00, 0xFF}, {5, 7, 2});
  EXPECT_EQ(Current(), (Pixel{15, 17}));
  EXPECT_FALSE(LargeSymbolFlag());
  // A NUL-terminated string never is the marker, even with 0xFF left in
  // TextBuffer after its length byte.
  CText("DrawCSizedTextAt", 5, "\xFF", {0, 0, 0});
  CText("DrawCSizedTextAt", 5, "", {20, 30, 2});
  EXPECT_FALSE(LargeSymbolFlag());
  EXPECT_EQ(Current(), (Pixel{20, 30}));
  EXPECT_TRUE(Lit().empty());
}

}  // namespace
}  // namespace cgatest
