// StrokeFont: the vector font of stroke text, a glyph index of 160 entries
// and the stroke lists it points to.
//
// Index entries 0 to 127 are the main table (codes 0x00 to 0x7F), entries
// 128 to 159 the large-symbol table (codes 0x00 to 0x1F); each gives the
// position, in words, of a glyph's first stroke word. One blank list, a
// pen-up move 8 units right, serves code 0x20 and every code without a
// glyph of its own.
//
// A stroke word is dx in its first byte (signed), dy in bits 0-6 of the
// second byte (signed, 7 bits; positive dy points down the screen) and the
// pen in bit 7 of the second byte: 1 draws a line, 0 moves without drawing.
// The word 0x0000 ends a list.
//
// The pen starts at the left end of the baseline. Printable glyphs keep
// capitals and digits within 4 units of width and 7 of height, lower case
// at an x-height of 4 with ascenders to 7 and descenders to 2 below the
// baseline, and end 8 units right on the baseline. Symbols end wherever
// their last move leaves the pen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace cga {

constexpr int kStrokeIndexEntries = 160;
constexpr int kLargeSymbolIndex = 128;  // index entry of large-symbol code 0
constexpr int kStrokeAdvance = 8;
constexpr uint16_t kStrokeEnd = 0x0000;
constexpr uint16_t kPenDown = 0x8000;

namespace stroke_font_source {

// Symbols as the moves they make: "d dx,dy" draws, "m dx,dy" moves; dy
// grows downward.
// clang-format off
inline constexpr std::string_view kMainSymbols[] = {
    "d 8,0; d -8,-3; d 0,3",                                                  // 0x00 wedge, high at the left
    "d 8,0; d 0,-3; d -8,3",                                                  // 0x01 wedge, high at the right
    "d 8,-3; d -8,-3; m 0,3; d 8,0",                                          // 0x02 chevron right, axis bar
    "m 8,0; d -8,-3; d 8,-3; m 0,3; d -8,0",                                  // 0x03 chevron left, axis bar
    "m 8,0; d -8,-3; d 8,-3; m 2,0; d 8,3; d -8,3; m 8,-3; d -18,0",          // 0x04 chevrons left and right
    "d 8,-3; d -8,-3",                                                        // 0x05 chevron right
    "m 8,0; d -8,-3; d 8,-3",                                                 // 0x06 chevron left
    "d 6,-6; m -6,0; d 6,6",                                                  // 0x07 cross
    "d 0,-5; d 1,-1; d 2,0; d 1,1; d 0,5",                                    // 0x08 arch
    "m 0,-6; d 6,0; d -3,6; d -3,-6",                                         // 0x09 triangle down
    "d 0,-6; d 6,3; d -6,3",                                                  // 0x0A triangle right
    "m 0,-3; d 6,-3; d 0,6; d -6,-3",                                         // 0x0B triangle left
    "d 6,0; m -3,0; d -3,-3; d 3,-3; d 3,3; d -3,3; m -3,-3; d 6,0",          // 0x0C diamond, base and middle
    "m 0,-6; d 6,0; m -3,6; d -3,-3; d 3,-3; d 3,3; d -3,3; m -3,-3; d 6,0",  // 0x0D diamond, top and middle
    "m 3,0; d -3,-3; d 3,-3; d 3,3; d -3,3",                                  // 0x0E diamond
    "m 0,-6; d 6,0; m -3,6; d -3,-3; d 3,-3; d 3,3; d -3,3",                  // 0x0F diamond, top line
    "d 6,0; m -3,0; d -3,-3; d 3,-3; d 3,3; d -3,3",                          // 0x10 diamond, base line
    "m 0,-6; d 6,0; d 0,6",                                                   // 0x11 top and right of a square
    "d 8,0; d 0,-6; m -6,6; d 0,-6; d 8,0",                                   // 0x12 hysteresis loop
    "d 6,0; d 0,-6; d 6,0; d 0,6; d 6,0",                                     // 0x13 rectangular pulse
    "d 10,0; d -4,-2; d 0,4; d 4,-2",                                         // 0x14 arrow right
    "m 10,0; d -10,0; d 4,-2; d 0,4; d -4,-2",                                // 0x15 arrow left
};

inline constexpr std::string_view kLargeSymbols[] = {
    "d 12,0; d -12,-6; d 0,6",                                                // 0x00
    "d 12,0; d 0,-6; d -12,6",                                                // 0x01
    "d 12,-4; d -12,-4; m 0,4; d 12,0",                                       // 0x02
    "m 12,0; d -12,-4; d 12,-4; m 0,4; d -12,0",                              // 0x03
    "m 12,0; d -12,-4; d 12,-4; m 2,0; d 12,4; d -12,4; m 12,-4; d -26,0",    // 0x04
    "d 12,-4; d -12,-4",                                                      // 0x05
    "m 12,0; d -12,-4; d 12,-4",                                              // 0x06
    "d 8,-8; m -8,0; d 8,8",                                                  // 0x07
    "d 0,-6; d 2,-2; d 2,0; d 2,2; d 0,6",                                    // 0x08
    "m 0,-8; d 8,0; d -4,8; d -4,-8",                                         // 0x09
    "d 0,-8; d 8,4; d -8,4",                                                  // 0x0A
    "m 0,-4; d 8,-4; d 0,8; d -8,-4",                                         // 0x0B
    "d 8,0; m -4,0; d -4,-4; d 4,-4; d 4,4; d -4,4; m -4,-4; d 8,0",          // 0x0C
    "m 0,-8; d 8,0; m -4,8; d -4,-4; d 4,-4; d 4,4; d -4,4; m -4,-4; d 8,0",  // 0x0D
    "m 4,0; d -4,-4; d 4,-4; d 4,4; d -4,4",                                  // 0x0E
    "m 0,-8; d 8,0; m -4,8; d -4,-4; d 4,-4; d 4,4; d -4,4",                  // 0x0F
    "d 8,0; m -4,0; d -4,-4; d 4,-4; d 4,4; d -4,4",                          // 0x10
    "m 0,-8; d 8,0; d 0,8",                                                   // 0x11
    "d 12,0; d 0,-8; m -8,8; d 0,-8; d 12,0",                                 // 0x12
    "d 8,0; d 0,-8; d 8,0; d 0,8; d 8,0",                                     // 0x13
    "d 12,0; d -6,-2; d 0,4; d 6,-2",                                         // 0x14
    "m 12,0; d -12,0; d 6,-2; d 0,4; d -6,-2",                                // 0x15
    "m 0,-1; d 4,0; m 0,-1; d -4,-2; d 4,-2",                                 // 0x16 less than or equal
    "m 0,-1; d 4,0; m -4,-1; d 4,-2; d -4,-2",                                // 0x17 greater than or equal
    "m 0,-2; d 6,0; m 0,-2; d -6,0; m 5,-2; d -4,6",                          // 0x18 not equal
    "m 7,-1; d 0,1; d -7,0; d 3,-3; d -3,-3; d 7,0; d 0,1",                   // 0x19 capital sigma
    "m 2,0; d 0,-6; m -2,0; d 7,0; d -2,0; d 0,6",                            // 0x1A capital pi
};

// Printable glyphs, codes 0x20 to 0x7F, as outlines: polylines separated by
// ';', each a list of points "x,h" with h the height above the baseline.
// The pen moves up to the start of each polyline, draws along it, and at
// the end moves up to (8, 0). An empty outline is the blank glyph.
inline constexpr std::string_view kPrintable[] = {
    "",                                                               // 0x20 space
    "2,7 2,2; 2,1 2,0",                                               // !
    "1,7 1,5; 3,7 3,5",                                               // "
    "1,0 1,7; 3,7 3,0; 0,5 4,5; 4,2 0,2",                             // #
    "4,6 1,6 0,5 1,4 3,3 4,2 3,1 0,1; 2,7 2,0",                       // $
    "0,0 4,7; 0,7 0,6 1,6 1,7 0,7; 3,0 3,1 4,1 4,0 3,0",              // %
    "4,0 1,5 1,6 2,7 3,6 3,5 0,2 0,1 1,0 2,0 4,2",                    // &
    "2,7 2,5",                                                        // '
    "3,7 2,6 1,5 1,2 2,1 3,0",                                        // (
    "1,7 2,6 3,5 3,2 2,1 1,0",                                        // )
    "2,1 2,6; 0,5 4,2; 0,2 4,5",                                      // *
    "2,1 2,5; 0,3 4,3",                                               // +
    "2,1 2,0 1,-1",                                                   // ,
    "0,3 4,3",                                                        // -
    "2,0 2,1",                                                        // .
    "0,0 4,7",                                                        // /
    "1,0 0,1 0,6 1,7 3,7 4,6 4,1 3,0 1,0; 4,6 0,1",                   // 0
    "1,6 2,7 2,0; 1,0 3,0",                                           // 1
    "0,6 1,7 3,7 4,6 4,5 0,0 4,0",                                    // 2
    "0,6 1,7 3,7 4,6 4,5 3,4 1,4; 3,4 4,3 4,1 3,0 1,0 0,1",           // 3
    "3,0 3,7 0,2 4,2",                                                // 4
    "4,7 0,7 0,4 3,4 4,3 4,1 3,0 1,0 0,1",                            // 5
    "4,6 3,7 1,7 0,6 0,1 1,0 3,0 4,1 4,3 3,4 0,4",                    // 6
    "0,7 4,7 4,6 1,0",                                                // 7
    "1,4 0,5 0,6 1,7 3,7 4,6 4,5 3,4 1,4 0,3 0,1 1,0 3,0 4,1 4,3 3,4", // 8
    "0,1 1,0 3,0 4,1 4,6 3,7 1,7 0,6 0,4 1,3 4,3",                    // 9
    "2,4 2,3; 2,1 2,0",                                               // :
    "2,4 2,3; 2,1 2,0 1,-1",                                          // ;
    "4,6 0,3 4,0",                                                    // <
    "0,4 4,4; 4,2 0,2",                                               // =
    "0,6 4,3 0,0",                                                    // >
    "0,6 1,7 3,7 4,6 4,5 2,3 2,2; 2,1 2,0",                           // ?
    "3,2 1,2 1,4 3,4 3,1 4,1 4,6 3,7 1,7 0,6 0,1 1,0 4,0",            // @
    "0,0 0,6 1,7 3,7 4,6 4,0; 4,3 0,3",                               // A
    "0,0 0,7 3,7 4,6 4,5 3,4 0,4; 3,4 4,3 4,1 3,0 0,0",               // B
    "4,6 3,7 1,7 0,6 0,1 1,0 3,0 4,1",                                // C
    "0,0 0,7 3,7 4,6 4,1 3,0 0,0",                                    // D
    "4,0 0,0 0,7 4,7; 0,4 3,4",                                       // E
    "0,0 0,7 4,7; 0,4 3,4",                                           // F
    "4,6 3,7 1,7 0,6 0,1 1,0 3,0 4,1 4,3 2,3",                        // G
    "0,0 0,7; 4,7 4,0; 0,4 4,4",                                      // H
    "1,0 3,0; 2,0 2,7; 1,7 3,7",                                      // I
    "0,1 1,0 2,0 3,1 3,7; 2,7 4,7",                                   // J
    "0,0 0,7; 4,7 0,3; 1,4 4,0",                                      // K
    "0,7 0,0 4,0",                                                    // L
    "0,0 0,7 2,4 4,7 4,0",                                            // M
    "0,0 0,7 4,0 4,7",                                                // N
    "1,0 0,1 0,6 1,7 3,7 4,6 4,1 3,0 1,0",                            // O
    "0,0 0,7 3,7 4,6 4,4 3,3 0,3",                                    // P
    "1,0 0,1 0,6 1,7 3,7 4,6 4,1 3,0 1,0; 2,2 4,0",                   // Q
    "0,0 0,7 3,7 4,6 4,4 3,3 0,3; 2,3 4,0",                           // R
    "4,6 3,7 1,7 0,6 0,5 1,4 3,3 4,2 4,1 3,0 1,0 0,1",                // S
    "0,7 4,7; 2,7 2,0",                                               // T
    "0,7 0,1 1,0 3,0 4,1 4,7",                                        // U
    "0,7 2,0 4,7",                                                    // V
    "0,7 1,0 2,4 3,0 4,7",                                            // W
    "0,0 4,7; 0,7 4,0",                                               // X
    "0,7 2,4 4,7; 2,4 2,0",                                           // Y
    "0,7 4,7 0,0 4,0",                                                // Z
    "3,7 1,7 1,0 3,0",                                                // [
    "0,7 4,0",                                                        // backslash
    "1,7 3,7 3,0 1,0",                                                // ]
    "0,4 2,7 4,4",                                                    // ^
    "0,0 8,0",                                                        // _
    "1,7 3,5",                                                        // `
    "1,4 3,4 4,3 4,0; 4,2 1,2 0,1 1,0 4,0",                           // a
    "0,7 0,0 3,0 4,1 4,3 3,4 0,4",                                    // b
    "4,4 1,4 0,3 0,1 1,0 4,0",                                        // c
    "4,7 4,0 1,0 0,1 0,3 1,4 4,4",                                    // d
    "0,2 4,2 4,3 3,4 1,4 0,3 0,1 1,0 4,0",                            // e
    "4,6 3,7 2,7 1,6 1,0; 0,4 3,4",                                   // f
    "4,0 1,0 0,1 0,3 1,4 4,4 4,-1 3,-2 0,-2",                         // g
    "0,7 0,0; 0,3 1,4 3,4 4,3 4,0",                                   // h
    "1,4 2,4 2,0; 1,0 3,0; 2,6 2,7",                                  // i
    "2,4 3,4 3,-1 2,-2 1,-2 0,-1; 3,6 3,7",                           // j
    "0,0 0,7; 3,4 0,1; 1,2 3,0",                                      // k
    "1,7 2,7 2,0; 1,0 3,0",                                           // l
    "0,0 0,4; 0,3 1,4 2,3 2,0; 2,3 3,4 4,3 4,0",                      // m
    "0,0 0,4; 0,3 1,4 3,4 4,3 4,0",                                   // n
    "1,0 0,1 0,3 1,4 3,4 4,3 4,1 3,0 1,0",                            // o
    "0,-2 0,4 3,4 4,3 4,1 3,0 0,0",                                   // p
    "4,-2 4,4 1,4 0,3 0,1 1,0 4,0",                                   // q
    "0,0 0,4; 0,3 1,4 3,4 4,3",                                       // r
    "4,4 1,4 0,3 1,2 3,2 4,1 3,0 0,0",                                // s
    "1,6 1,1 2,0 3,0 4,1; 0,4 3,4",                                   // t
    "0,4 0,1 1,0 3,0 4,1; 4,4 4,0",                                   // u
    "0,4 2,0 4,4",                                                    // v
    "0,4 1,0 2,3 3,0 4,4",                                            // w
    "0,0 4,4; 0,4 4,0",                                               // x
    "0,4 0,1 1,0 3,0 4,1; 4,4 4,-1 3,-2 0,-2",                        // y
    "0,4 4,4 0,0 4,0",                                                // z
    "3,7 2,6 2,4 1,3 2,2 2,1 3,0",                                    // {
    "2,0 2,7",                                                        // |
    "1,7 2,6 2,4 3,3 2,2 2,1 1,0",                                    // }
    "0,3 1,4 3,2 4,3",                                                // ~
    "0,0 0,7 6,7 6,0 2,0 2,5 4,5 4,2",                                // 0x7F square spiral
};
// clang-format on

static_assert(std::size(kMainSymbols) == 0x16 && std::size(kLargeSymbols) == 0x1B &&
              std::size(kPrintable) == 0x60);

constexpr uint16_t MoveWord(int dx, int dy, bool penDown) {
  return static_cast<uint16_t>((dx & 0xFF) | (dy & 0x7F) << 8 | (penDown ? kPenDown : 0));
}

// Reads a signed decimal number at `at`, after any spaces and commas.
constexpr int ReadNumber(std::string_view s, size_t& at) {
  while (s[at] == ' ' || s[at] == ',') ++at;
  const bool negative = s[at] == '-';
  if (negative) ++at;
  int n = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') n = n * 10 + (s[at++] - '0');
  return negative ? -n : n;
}

// Skips spaces; true when more is left.
constexpr bool More(std::string_view s, size_t& at) {
  while (at < s.size() && s[at] == ' ') ++at;
  return at < s.size();
}

// Writes the stroke words of one glyph, ending with kStrokeEnd, from
// `out` on (or only counts them when out is null); returns the count.
constexpr int EncodeMoves(std::string_view moves, uint16_t* out) {
  int n = 0;
  for (size_t at = 0; More(moves, at);) {
    if (moves[at] == ';') {
      ++at;
      continue;
    }
    const bool penDown = moves[at++] == 'd';
    const int dx = ReadNumber(moves, at);
    const int dy = ReadNumber(moves, at);
    if (out != nullptr) out[n] = MoveWord(dx, dy, penDown);
    ++n;
  }
  if (out != nullptr) out[n] = kStrokeEnd;
  return n + 1;
}

constexpr int EncodeOutline(std::string_view outline, uint16_t* out) {
  int n = 0;
  int penX = 0, penY = 0;
  bool penDown = false;
  auto move = [&](int x, int y) {
    // A pen-up move that goes nowhere is left out: it would read as the end.
    if (!penDown && x == penX && y == penY) return;
    if (out != nullptr) out[n] = MoveWord(x - penX, y - penY, penDown);
    ++n;
    penX = x;
    penY = y;
  };
  for (size_t at = 0; More(outline, at);) {
    if (outline[at] == ';') {
      ++at;
      penDown = false;
      continue;
    }
    const int x = ReadNumber(outline, at);
    const int height = ReadNumber(outline, at);
    move(x, -height);
    penDown = true;
  }
  penDown = false;
  move(kStrokeAdvance, 0);
  if (out != nullptr) out[n] = kStrokeEnd;
  return n + 1;
}

constexpr std::string_view kBlank = "m 8,0";

// Every distinct list: the blank one first, then the glyphs in index order.
template <class Each>
constexpr void ForEachGlyph(Each each) {
  each(-1, kBlank, false);
  for (int code = 0; code < static_cast<int>(std::size(kMainSymbols)); ++code) {
    each(code, kMainSymbols[code], false);
  }
  for (int code = 0x21; code <= 0x7F; ++code) each(code, kPrintable[code - 0x20], true);
  for (int code = 0; code < static_cast<int>(std::size(kLargeSymbols)); ++code) {
    each(kLargeSymbolIndex + code, kLargeSymbols[code], false);
  }
}

constexpr int CountWords() {
  int total = 0;
  ForEachGlyph([&](int, std::string_view source, bool outline) {
    total += outline ? EncodeOutline(source, nullptr) : EncodeMoves(source, nullptr);
  });
  return total;
}

constexpr int kStrokeWords = CountWords();

struct StrokeFontTables {
  std::array<uint16_t, kStrokeIndexEntries> index;  // word position of each glyph's list
  std::array<uint16_t, kStrokeWords> words;
};

constexpr StrokeFontTables MakeStrokeFont() {
  StrokeFontTables font{};
  int next = 0;
  ForEachGlyph([&](int entry, std::string_view source, bool outline) {
    if (entry >= 0) font.index[entry] = static_cast<uint16_t>(next);
    uint16_t* out = font.words.data() + next;
    next += outline ? EncodeOutline(source, out) : EncodeMoves(source, out);
  });
  return font;  // entries left at 0 point to the blank list
}

}  // namespace stroke_font_source

inline constexpr stroke_font_source::StrokeFontTables StrokeFont =
    stroke_font_source::MakeStrokeFont();

static_assert(StrokeFont.words[StrokeFont.index[0x41]] == 0xFA00 &&
                  StrokeFont.words[StrokeFont.index[0x41] + 7] == 0x0308 &&
                  StrokeFont.words[StrokeFont.index[0x41] + 8] == kStrokeEnd,
              "A's words: a stroke six units up first, the pen-up move (8, 3) to the next "
              "character last, then the end word");

}  // namespace cga
