// The two fonts held to their metrics: every bitmap glyph and every
// printable stroke glyph, and every drawing symbol against its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/driver_fixture.hpp"
#include "tests/symbol_tables.hpp"
#include "text/bitmap_font.hpp"
#include "text/stroke_font.hpp"

namespace cgatest {
namespace {

using cga::BitmapFont;
using cga::StrokeFont;

// --- Bitmap font -----------------------------------------------------------

bool Ink(int code, int row, int pixel) {
  const uint8_t byte = BitmapFont[(code - 0x20) * 16 + row * 2 + pixel / 4];
  return (byte >> (6 - 2 * (pixel % 4)) & 3) != 0;
}

bool RowInked(int code, int row) {
  for (int pixel = 0; pixel < 8; ++pixel) {
    if (Ink(code, row, pixel)) return true;
  }
  return false;
}

int TopRow(int code) {
  for (int row = 7; row >= 0; --row) {
    if (RowInked(code, row)) return row;
  }
  return -1;
}

bool IsIn(int code, std::string_view set) {
  return set.find(static_cast<char>(code)) != std::string_view::npos;
}

TEST(BitmapFontMetrics, EveryFieldIsBackgroundOrInk) {
  CGA_NATIVE_ONLY();
  for (uint8_t byte : BitmapFont) {
    for (int field = 0; field < 4; ++field) {
      const int bits = byte >> (2 * field) & 3;
      EXPECT_TRUE(bits == 0 || bits == 3);
    }
  }
}

TEST(BitmapFontMetrics, RowZeroAndColumnSevenOnlyWhereAllowed) {
  CGA_NATIVE_ONLY();
  for (int code = 0x20; code < 0x80; ++code) {
    const bool descends = IsIn(code, ",;gjpqy");
    EXPECT_EQ(RowInked(code, 0), descends || code == '_') << static_cast<char>(code);
    bool column7 = false;
    for (int row = 0; row < 8; ++row) column7 |= Ink(code, row, 7);
    EXPECT_EQ(column7, code == '_' || code == 0x7F) << static_cast<char>(code);
  }
}

TEST(BitmapFontMetrics, SpaceUnderscoreAndBlock) {
  CGA_NATIVE_ONLY();
  for (int row = 0; row < 8; ++row) {
    for (int pixel = 0; pixel < 8; ++pixel) {
      EXPECT_FALSE(Ink(0x20, row, pixel));
      EXPECT_EQ(Ink('_', row, pixel), row == 0);
      EXPECT_EQ(Ink(0x7F, row, pixel), row >= 1);
    }
  }
}

TEST(BitmapFontMetrics, CapitalsDigitsAndLowerCase) {
  CGA_NATIVE_ONLY();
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

TEST(BitmapFontMetrics, GlyphOfAIsStoredAsTheWorkedExample) {
  CGA_NATIVE_ONLY();
  const std::vector<uint8_t> a(BitmapFont.begin() + 0x210, BitmapFont.begin() + 0x220);
  EXPECT_EQ(a, (std::vector<uint8_t>{0x00, 0x00, 0xC0, 0x0C, 0xC0, 0x0C, 0xFF, 0xFC, 0xC0, 0x0C,
                                     0xC0, 0x0C, 0x30, 0x30, 0x0F, 0xC0}));
}

// --- Stroke font -----------------------------------------------------------

struct Move {
  bool penDown;
  int dx, dy;
};

std::vector<Move> StrokeList(int entry) {
  std::vector<Move> moves;
  for (size_t at = StrokeFont.index[static_cast<size_t>(entry)];; ++at) {
    const uint16_t word = StrokeFont.words.at(at);
    if (word == 0) return moves;
    const int dy = (word >> 8) & 0x7F;
    moves.push_back(
        {(word & 0x8000) != 0, static_cast<int8_t>(word & 0xFF), dy >= 64 ? dy - 128 : dy});
  }
}

std::string MovesText(const std::vector<Move>& moves) {
  std::string s;
  for (const Move& m : moves) {
    if (!s.empty()) s += "; ";
    s += (m.penDown ? "d " : "m ") + std::to_string(m.dx) + "," + std::to_string(m.dy);
  }
  return s;
}

struct Box {
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // of the drawn strokes
  int endX = 0, endY = 0;
};

Box Trace(const std::vector<Move>& moves) {
  Box b;
  int x = 0, y = 0;
  bool first = true;
  for (const Move& m : moves) {
    const int nx = x + m.dx, ny = y + m.dy;
    if (m.penDown) {
      for (auto [px, py] : {std::pair{x, y}, std::pair{nx, ny}}) {
        if (first) b = {px, py, px, py};
        first = false;
        b.xmin = std::min(b.xmin, px), b.xmax = std::max(b.xmax, px);
        b.ymin = std::min(b.ymin, py), b.ymax = std::max(b.ymax, py);
      }
    }
    x = nx, y = ny;
  }
  b.endX = x, b.endY = y;
  return b;
}

TEST(StrokeFontMetrics, EveryMoveIsInRangeAndNoPenUpMoveGoesNowhere) {
  CGA_NATIVE_ONLY();
  for (int entry = 0; entry < 160; ++entry) {
    for (const Move& m : StrokeList(entry)) {
      EXPECT_TRUE(m.dx >= -26 && m.dx <= 12 && m.dy >= -8 && m.dy <= 8) << entry;
      EXPECT_TRUE(m.penDown || m.dx != 0 || m.dy != 0) << entry;
    }
  }
}

TEST(StrokeFontMetrics, PrintableGlyphsKeepTheirBoxesAndAdvanceEight) {
  CGA_NATIVE_ONLY();
  for (int code = 0x21; code < 0x80; ++code) {
    const char c = static_cast<char>(code);
    const std::vector<Move> moves = StrokeList(code);
    ASSERT_FALSE(moves.empty()) << c;
    const Box b = Trace(moves);
    EXPECT_EQ(b.endX, 8) << c;
    EXPECT_EQ(b.endY, 0) << c;
    if (code == '_') {
      EXPECT_EQ(MovesText(moves), "d 8,0");
      continue;
    }
    EXPECT_FALSE(moves.back().penDown) << c;  // the pen-up return to (8, 0)
    if (code == 0x7F) {                       // the square spiral
      EXPECT_EQ((std::array{b.xmin, b.xmax, b.ymin, b.ymax}), (std::array{0, 6, -7, 0}));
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

TEST(StrokeFontMetrics, StoredWordsOfTheWorkedExamples) {
  CGA_NATIVE_ONLY();
  auto bytes = [](int entry) {
    std::vector<int> out;
    for (size_t at = StrokeFont.index[static_cast<size_t>(entry)];; ++at) {
      const uint16_t word = StrokeFont.words.at(at);
      out.push_back(word & 0xFF);
      out.push_back(word >> 8);
      if (word == 0) return out;
    }
  };
  EXPECT_EQ(bytes('A'), (std::vector<int>{0x00, 0xFA, 0x01, 0xFF, 0x02, 0x80, 0x01, 0x81, 0x00,
                                          0x86, 0x00, 0x7D, 0xFC, 0x80, 0x08, 0x03, 0x00, 0x00}));
  EXPECT_EQ(bytes(0x0A), (std::vector<int>{0x00, 0xFA, 0x06, 0x83, 0xFA, 0x83, 0x00, 0x00}));
}

TEST(StrokeFontMetrics, CodesWithoutAGlyphShareTheBlankList) {
  CGA_NATIVE_ONLY();
  std::vector<int> blank = {0x20};
  for (int code = 0x16; code < 0x20; ++code) blank.push_back(code);
  for (int code = 0x1B; code < 0x20; ++code) blank.push_back(128 + code);
  for (int entry : blank) {
    EXPECT_EQ(StrokeFont.index[static_cast<size_t>(entry)], StrokeFont.index[0x20]) << entry;
  }
  EXPECT_EQ(MovesText(StrokeList(0x20)), "m 8,0");
}

TEST(StrokeFontMetrics, EverySymbolAsItsTableListsIt) {
  CGA_NATIVE_ONLY();
  for (const auto& [table, first] : {std::pair{std::span<const Symbol>(kMainTable), 0},
                                     std::pair{std::span<const Symbol>(kLargeTable), 128}}) {
    for (const Symbol& s : table) {
      const std::vector<Move> moves = StrokeList(first + s.code);
      EXPECT_EQ(MovesText(moves), s.moves) << first + s.code;
      const Box b = Trace(moves);
      EXPECT_EQ(b.endX, s.endX) << first + s.code;
      EXPECT_EQ(b.endY, s.endY) << first + s.code;
    }
  }
}

}  // namespace
}  // namespace cgatest
