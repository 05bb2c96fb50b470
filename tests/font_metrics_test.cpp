// The two fonts held to their metrics as a host sees them: every glyph of
// the bitmap font and every printable glyph of the stroke font, drawn
// through the dispatch table.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tests/text_support.hpp"

namespace cgatest {
namespace {

bool IsIn(int code, std::string_view set) {
  return set.find(static_cast<char>(code)) != std::string_view::npos;
}

// --- Bitmap font -----------------------------------------------------------

// Every glyph from 0x20 to 0x7F in colour 3, 32 cells a line, the cells'
// bottom rows on rows 10, 20 and 30.
class BitmapFontMetrics : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    Op("SetColour", {6});
    for (int line = 0; line < 3; ++line) {
      std::string text;
      for (int c = 0; c < 32; ++c) text += static_cast<char>(0x20 + 32 * line + c);
      PText("DrawTextAt", text, {0, BottomRow(0x20 + 32 * line)});
    }
    sheet_ = F();
  }

  static int BottomRow(int code) { return 10 + 10 * ((code - 0x20) / 32); }
  // The value of pixel `pixel` (0 the leftmost) of row `row` (0 the
  // bottom) of code's cell.
  int Field(int code, int row, int pixel) const {
    return PixelAt(sheet_, 8 * ((code - 0x20) % 32) + pixel, BottomRow(code) - row);
  }
  bool Ink(int code, int row, int pixel) const { return Field(code, row, pixel) != 0; }
  bool RowInked(int code, int row) const {
    for (int pixel = 0; pixel < 8; ++pixel) {
      if (Ink(code, row, pixel)) return true;
    }
    return false;
  }
  int TopRow(int code) const {
    for (int row = 7; row >= 0; --row) {
      if (RowInked(code, row)) return row;
    }
    return -1;
  }

  Frame sheet_{};
};

// In colour 3 a pixel shows the glyph's own field: background or ink, never
// a field of another value.
TEST_F(BitmapFontMetrics, EveryFieldIsBackgroundOrInk) {
  for (int code = 0x20; code < 0x80; ++code) {
    for (int row = 0; row < 8; ++row) {
      for (int pixel = 0; pixel < 8; ++pixel) {
        const int field = Field(code, row, pixel);
        EXPECT_TRUE(field == 0 || field == 3) << code << " row " << row << " pixel " << pixel;
      }
    }
  }
}

TEST_F(BitmapFontMetrics, RowZeroAndColumnSevenOnlyWhereAllowed) {
  for (int code = 0x20; code < 0x80; ++code) {
    const bool descends = IsIn(code, ",;gjpqy");
    EXPECT_EQ(RowInked(code, 0), descends || code == '_') << static_cast<char>(code);
    bool column7 = false;
    for (int row = 0; row < 8; ++row) column7 |= Ink(code, row, 7);
    EXPECT_EQ(column7, code == '_' || code == 0x7F) << static_cast<char>(code);
  }
}

TEST_F(BitmapFontMetrics, SpaceUnderscoreAndBlock) {
  for (int row = 0; row < 8; ++row) {
    for (int pixel = 0; pixel < 8; ++pixel) {
      EXPECT_FALSE(Ink(0x20, row, pixel));
      EXPECT_EQ(Ink('_', row, pixel), row == 0);
      EXPECT_EQ(Ink(0x7F, row, pixel), row >= 1);
    }
  }
}

TEST_F(BitmapFontMetrics, CapitalsDigitsAndLowerCase) {
  for (int code = 0x20; code < 0x80; ++code) {
    const char c = static_cast<char>(code);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      EXPECT_TRUE(RowInked(code, 1)) << c;  // stand on row 1
      EXPECT_EQ(TopRow(code), 7) << c;
    } else if (c >= 'a' && c <= 'z') {
      EXPECT_TRUE(RowInked(code, 1)) << c;
      EXPECT_TRUE(RowInked(code, 5)) << c;  // x-height of five rows
      if (IsIn(code, "bdfhklt") || IsIn(code, "ij")) {
        EXPECT_EQ(TopRow(code), 7) << c;  // ascenders and dots
      } else {
        EXPECT_EQ(TopRow(code), 5) << c;
      }
    }
  }
}

// --- Stroke font -----------------------------------------------------------

struct Box {
  int xmin, ymin, xmax, ymax;  // in units from the start; y grows downward
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << b.xmin << "," << b.ymin << " to " << b.xmax << "," << b.ymax;
}

// Glyphs at size 2, two pixels a unit, from (kX, kY).
constexpr int kX = 100, kY = 100;

class StrokeFontMetrics : public TextTest {
 protected:
  // The frame `text` leaves on a clear screen at size 2 from (x, kY); the
  // first character from the large table when `large`.
  Frame Drawn(const std::string& text, int x = kX, bool large = false) {
    ClearFrame();
    if (large) Marker();
    PText("DrawSizedTextAt", text, {x, kY, 2});
    return F();
  }
  // The box of the strokes of one glyph (drawn at size 2, so every end
  // lies on an even pixel offset).
  Box BoxOf(int code) {
    const std::vector<Pixel> lit = LitPixels(Drawn(std::string(1, static_cast<char>(code))));
    Box b{1000, 1000, -1000, -1000};
    for (const Pixel& p : lit) {
      b = {std::min(b.xmin, p.x), std::min(b.ymin, p.y), std::max(b.xmax, p.x),
           std::max(b.ymax, p.y)};
    }
    return {(b.xmin - kX) / 2, (b.ymin - kY) / 2, (b.xmax - kX) / 2, (b.ymax - kY) / 2};
  }
};

TEST_F(StrokeFontMetrics, PrintableGlyphsKeepTheirBoxes) {
  for (int code = 0x21; code < 0x80; ++code) {
    const char c = static_cast<char>(code);
    const Box b = BoxOf(code);
    if (code == '_') {
      EXPECT_EQ(b, (Box{0, 0, 8, 0}));
      continue;
    }
    if (code == 0x7F) {  // the square spiral
      EXPECT_EQ(b, (Box{0, -7, 6, 0}));
      continue;
    }
    EXPECT_GE(b.xmin, 0) << c;
    EXPECT_LE(b.xmax, 4) << c;
    EXPECT_GE(b.ymin, -7) << c;
    EXPECT_LE(b.ymax, 2) << c;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      EXPECT_EQ(b.ymin, -7) << c;  // within 4 x 7, some narrower (I, 1)
      EXPECT_EQ(b.ymax, 0) << c;
    } else if (c >= 'a' && c <= 'z') {
      EXPECT_EQ(b.ymax, IsIn(code, "gjpqy") ? 2 : 0) << c;
      const int top = IsIn(code, "bdfhkl") ? -7 : IsIn(code, "ijt") ? b.ymin : -4;
      EXPECT_EQ(b.ymin, top) << c;
      EXPECT_LE(b.ymin, -4) << c;
    }
  }
}

// Each printable glyph ends 8 units right on the baseline: a second copy
// of it in the string is the glyph drawn again 16 pixels on.
TEST_F(StrokeFontMetrics, PrintableGlyphsAdvanceEightOnTheBaseline) {
  for (int code = 0x21; code < 0x80; ++code) {
    const std::string one(1, static_cast<char>(code));
    const Frame twice = Drawn(one + one);
    Frame expected = Drawn(one);
    const Frame second = Drawn(one, kX + 16);
    for (size_t i = 0; i < expected.size(); ++i) expected[i] |= second[i];
    EXPECT_EQ(twice, expected) << static_cast<char>(code);
  }
}

// The space, the main codes 16h to 1Fh and the large codes 1Bh to 1Fh
// draw nothing and move on 8 units.
TEST_F(StrokeFontMetrics, CodesWithoutAGlyphDrawNothingAndAdvanceEight) {
  const Frame a = Drawn("A", kX + 16);
  std::vector<std::pair<int, bool>> blank = {{0x20, false}};
  for (int code = 0x16; code < 0x20; ++code) blank.push_back({code, false});
  for (int code = 0x1B; code < 0x20; ++code) blank.push_back({code, true});
  for (const auto& [code, large] : blank) {
    const std::string text(1, static_cast<char>(code));
    EXPECT_TRUE(LitPixels(Drawn(text, kX, large)).empty()) << code << (large ? " large" : "");
    EXPECT_EQ(Drawn(text + "A", kX, large), a) << code << (large ? " large" : "");
  }
}

}  // namespace
}  // namespace cgatest
