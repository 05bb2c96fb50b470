// The drawing symbols of stroke text as a host sees them: each one drawn
// alone at size 1, one unit a pixel, as its picture, and the pen's end,
// where the next character of the string starts.
#include <algorithm>
#include <span>
#include <string_view>

#include "tests/text_support.hpp"

namespace cgatest {
namespace {

// One expected symbol, used in two ways: its picture is compared at size 1 and its end offset at
// size 2. In the pictures a 3 is a drawn pixel. Columns go in groups of four from the start; a
// group with nothing drawn is left blank, and a 0 marks an undrawn pixel beside a drawn one. A new
// row has to keep to these groups or the text will not match.
struct SymbolCase {
  // Index into the main or the large table, sent as a character. The same code gives a different
  // drawing in each: the diamond 0x0E is 7 pixels wide in the main table and 9 in the large one.
  int code;
  const char* name;
  // The end need not lie at the right edge or on the baseline. The main chevron 0x02 ends at (8,
  // -3), the right end of its axis bar, while 0x05 ends at (0, -6), back above its start.
  int endX, endY;  // the pen's end in units from the start (y grows downward)
  // With 0 here the last picture row is the baseline itself, even when nothing is drawn on it.
  // That is why the large "less than or equal" finishes with a blank row: its underline lies one
  // row above the baseline.
  int below;       // rows of the picture under the baseline
  // From the start's column rightward, the topmost drawn row to the
  // baseline and `below` rows more.
  const char* picture;
};

// clang-format off
const SymbolCase kMainSymbols[] = {
    {0x00, "wedge, high at the left", 0, 0, 0,
     "3300     \n"
     "30333000 \n"
     "30000330 \n"
     "333333333\n"},
    {0x01, "wedge, high at the right", 0, 0, 0,
     "    00033\n"
     "    03303\n"
     "003330003\n"
     "333333333\n"},
    {0x02, "chevron right, axis bar", 8, -3, 0,
     "3300     \n"
     "00333000 \n"
     "    0330 \n"
     "333333333\n"
     "    0330 \n"
     "00333000 \n"
     "3300     \n"},
    {0x03, "chevron left, axis bar", 0, -3, 0,
     "    00033\n"
     "    0330 \n"
     "00333000 \n"
     "333333333\n"
     "00333000 \n"
     "    0330 \n"
     "    00033\n"},
    {0x04, "chevrons left and right", 0, -3, 0,
     "    00033033       \n"
     "    0330    3330   \n"
     "00333000    0003300\n"
     "3333333333333333333\n"
     "00333000    0003300\n"
     "    0330    3330   \n"
     "    00033033       \n"},
    {0x05, "chevron right", 0, -6, 0,
     "3300     \n"
     "00333000 \n"
     "    0330 \n"
     "    00033\n"
     "    0330 \n"
     "00333000 \n"
     "3300     \n"},
    {0x06, "chevron left", 8, -6, 0,
     "    00033\n"
     "    0330 \n"
     "00333000 \n"
     "3300     \n"
     "00333000 \n"
     "    0330 \n"
     "    00033\n"},
    {0x07, "cross", 6, 0, 0,
     "3000003\n"
     "0300030\n"
     "0030300\n"
     "0003   \n"
     "0030300\n"
     "0300030\n"
     "3000003\n"},
    {0x08, "arch", 4, 0, 0,
     "0333 \n"
     "30003\n"
     "30003\n"
     "30003\n"
     "30003\n"
     "30003\n"
     "30003\n"},
    {0x09, "triangle down", 0, -6, 0,
     "3333333\n"
     "3000003\n"
     "0300030\n"
     "0300030\n"
     "0030300\n"
     "0030300\n"
     "0003   \n"},
    {0x0A, "triangle right", 0, 0, 0,
     "3300   \n"
     "3033   \n"
     "3000330\n"
     "3000003\n"
     "3000330\n"
     "3033   \n"
     "3300   \n"},
    {0x0B, "triangle left", 0, -3, 0,
     "    003\n"
     "    333\n"
     "0033003\n"
     "3300003\n"
     "0033003\n"
     "    333\n"
     "    003\n"},
    {0x0C, "diamond, base and middle", 6, -3, 0,
     "0003   \n"
     "0030300\n"
     "0300030\n"
     "3333333\n"
     "0300030\n"
     "0030300\n"
     "3333333\n"},
    {0x0D, "diamond, top and middle", 6, -3, 0,
     "3333333\n"
     "0030300\n"
     "0300030\n"
     "3333333\n"
     "0300030\n"
     "0030300\n"
     "0003   \n"},
    {0x0E, "diamond", 3, 0, 0,
     "0003   \n"
     "0030300\n"
     "0300030\n"
     "3000003\n"
     "0300030\n"
     "0030300\n"
     "0003   \n"},
    {0x0F, "diamond, top line", 3, 0, 0,
     "3333333\n"
     "0030300\n"
     "0300030\n"
     "3000003\n"
     "0300030\n"
     "0030300\n"
     "0003   \n"},
    {0x10, "diamond, base line", 3, 0, 0,
     "0003   \n"
     "0030300\n"
     "0300030\n"
     "3000003\n"
     "0300030\n"
     "0030300\n"
     "3333333\n"},
    {0x11, "top and right of a square", 6, 0, 0,
     "3333333\n"
     "    003\n"
     "    003\n"
     "    003\n"
     "    003\n"
     "    003\n"
     "    003\n"},
    {0x12, "hysteresis loop", 10, -6, 0,
     "00333333333\n"
     "0030    300\n"
     "0030    300\n"
     "0030    300\n"
     "0030    300\n"
     "0030    300\n"
     "33333333300\n"},
    {0x13, "rectangular pulse", 18, 0, 0,
     "    003333333000   \n"
     "    0030    3000   \n"
     "    0030    3000   \n"
     "    0030    3000   \n"
     "    0030    3000   \n"
     "    0030    3000   \n"
     "33333330    3333333\n"},
    {0x14, "arrow right", 10, 0, 2,
     "    0033   \n"
     "    0030330\n"
     "33333333333\n"
     "    0030330\n"
     "    0033   \n"},
    {0x15, "arrow left", 0, 0, 2,
     "    3000   \n"
     "00333000   \n"
     "33333333333\n"
     "00333000   \n"
     "    3000   \n"},
};

// After the large-symbol marker.
const SymbolCase kLargeSymbols[] = {
    {0x00, "wedge, high at the left", 0, 0, 0,
     "3300         \n"
     "3033         \n"
     "30003300     \n"
     "30000033     \n"
     "3000    3300 \n"
     "3000    0033 \n"
     "3333333333333\n"},
    {0x01, "wedge, high at the right", 0, 0, 0,
     "            3\n"
     "        00333\n"
     "        33003\n"
     "    0033    3\n"
     "    3300    3\n"
     "0033        3\n"
     "3333333333333\n"},
    {0x02, "chevron right, axis bar", 12, -4, 0,
     "3300         \n"
     "00333000     \n"
     "    0333     \n"
     "        3330 \n"
     "3333333333333\n"
     "        3330 \n"
     "    0333     \n"
     "00333000     \n"
     "3300         \n"},
    {0x03, "chevron left, axis bar", 0, -4, 0,
     "        00033\n"
     "        3330 \n"
     "    0333     \n"
     "00333000     \n"
     "3333333333333\n"
     "00333000     \n"
     "    0333     \n"
     "        3330 \n"
     "        00033\n"},
    {0x04, "chevrons left and right", 0, -4, 0,
     "        00033033           \n"
     "        3330    3330       \n"
     "    0333        00033300   \n"
     "00333000            0033300\n"
     "333333333333333333333333333\n"
     "00333000            0033300\n"
     "    0333        00033300   \n"
     "        3330    3330       \n"
     "        00033033           \n"},
    {0x05, "chevron right", 0, -8, 0,
     "3300         \n"
     "00333000     \n"
     "    0333     \n"
     "        3330 \n"
     "        00033\n"
     "        3330 \n"
     "    0333     \n"
     "00333000     \n"
     "3300         \n"},
    {0x06, "chevron left", 12, -8, 0,
     "        00033\n"
     "        3330 \n"
     "    0333     \n"
     "00333000     \n"
     "3300         \n"
     "00333000     \n"
     "    0333     \n"
     "        3330 \n"
     "        00033\n"},
    {0x07, "cross", 8, 0, 0,
     "3000    3\n"
     "03000003 \n"
     "00300030 \n"
     "00030300 \n"
     "    3000 \n"
     "00030300 \n"
     "00300030 \n"
     "03000003 \n"
     "3000    3\n"},
    {0x08, "arch", 6, 0, 0,
     "0033300\n"
     "0300030\n"
     "3000003\n"
     "3000003\n"
     "3000003\n"
     "3000003\n"
     "3000003\n"
     "3000003\n"
     "3000003\n"},
    {0x09, "triangle down", 0, -8, 0,
     "333333333\n"
     "3000    3\n"
     "03000003 \n"
     "03000003 \n"
     "00300030 \n"
     "00300030 \n"
     "00030300 \n"
     "00030300 \n"
     "    3000 \n"},
    {0x0A, "triangle right", 0, 0, 0,
     "3300     \n"
     "3033     \n"
     "30003300 \n"
     "30000033 \n"
     "3000    3\n"
     "30000033 \n"
     "30003300 \n"
     "3033     \n"
     "3300     \n"},
    {0x0B, "triangle left", 0, -4, 0,
     "        3\n"
     "    00333\n"
     "    33003\n"
     "0033    3\n"
     "3300    3\n"
     "0033    3\n"
     "    33003\n"
     "    00333\n"
     "        3\n"},
    {0x0C, "diamond, base and middle", 8, -4, 0,
     "    3000 \n"
     "00030300 \n"
     "00300030 \n"
     "03000003 \n"
     "333333333\n"
     "03000003 \n"
     "00300030 \n"
     "00030300 \n"
     "333333333\n"},
    {0x0D, "diamond, top and middle", 8, -4, 0,
     "333333333\n"
     "00030300 \n"
     "00300030 \n"
     "03000003 \n"
     "333333333\n"
     "03000003 \n"
     "00300030 \n"
     "00030300 \n"
     "    3000 \n"},
    {0x0E, "diamond", 4, 0, 0,
     "    3000 \n"
     "00030300 \n"
     "00300030 \n"
     "03000003 \n"
     "3000    3\n"
     "03000003 \n"
     "00300030 \n"
     "00030300 \n"
     "    3000 \n"},
    {0x0F, "diamond, top line", 4, 0, 0,
     "333333333\n"
     "00030300 \n"
     "00300030 \n"
     "03000003 \n"
     "3000    3\n"
     "03000003 \n"
     "00300030 \n"
     "00030300 \n"
     "    3000 \n"},
    {0x10, "diamond, base line", 4, 0, 0,
     "    3000 \n"
     "00030300 \n"
     "00300030 \n"
     "03000003 \n"
     "3000    3\n"
     "03000003 \n"
     "00300030 \n"
     "00030300 \n"
     "333333333\n"},
    {0x11, "top and right of a square", 8, 0, 0,
     "333333333\n"
     "        3\n"
     "        3\n"
     "        3\n"
     "        3\n"
     "        3\n"
     "        3\n"
     "        3\n"
     "        3\n"},
    {0x12, "hysteresis loop", 16, -8, 0,
     "    3333333333333\n"
     "    3000    3000 \n"
     "    3000    3000 \n"
     "    3000    3000 \n"
     "    3000    3000 \n"
     "    3000    3000 \n"
     "    3000    3000 \n"
     "    3000    3000 \n"
     "3333333333333000 \n"},
    {0x13, "rectangular pulse", 24, 0, 0,
     "        333333333000     \n"
     "        3000    3000     \n"
     "        3000    3000     \n"
     "        3000    3000     \n"
     "        3000    3000     \n"
     "        3000    3000     \n"
     "        3000    3000     \n"
     "        3000    3000     \n"
     "333333333000    333333333\n"},
    {0x14, "arrow right", 12, 0, 2,
     "    0033     \n"
     "    00303330 \n"
     "3333333333333\n"
     "    00303330 \n"
     "    0033     \n"},
    {0x15, "arrow left", 0, 0, 2,
     "    0330     \n"
     "00333030     \n"
     "3333333333333\n"
     "00333030     \n"
     "    0330     \n"},
    {0x16, "less than or equal", 4, -6, 0,
     "    3\n"
     "0033 \n"
     "3300 \n"
     "0033 \n"
     "    3\n"
     "33333\n"
     "     \n"},
    {0x17, "greater than or equal", 0, -6, 0,
     "3300 \n"
     "0033 \n"
     "    3\n"
     "0033 \n"
     "3300 \n"
     "33333\n"
     "     \n"},
    {0x18, "not equal", 1, 0, 0,
     "    030\n"
     "    300\n"
     "3333333\n"
     "0003   \n"
     "3333333\n"
     "0030   \n"
     "0300   \n"},
    {0x19, "capital sigma", 7, -5, 0,
     "33333333\n"
     "03000003\n"
     "0030    \n"
     "0003    \n"
     "0030    \n"
     "03000003\n"
     "33333333\n"},
    {0x1A, "capital pi", 5, 0, 0,
     "33333333\n"
     "00300300\n"
     "00300300\n"
     "00300300\n"
     "00300300\n"
     "00300300\n"
     "00300300\n"},
};
// clang-format on

constexpr int kStartX = 8, kStartY = 20;  // where the pictures are drawn

// Checks symbols in two independent steps. ExpectPictures compares the pixels of a symbol drawn
// alone. ExpectEnds finds the pen's end, which leaves no mark of its own, by looking at where a
// second symbol lands. Both go through Draw, so the marker is handled in one place.
class StrokeSymbols : public TextTest {
 protected:
  // Symbol `text[0]` (and what follows) at (x, y) and `size`, from the large
  // table when `large`.
  void Draw(bool large, const std::string& text, int x, int y, int size) {
    // The marker has to come right before the text and be sent again for each large symbol, since
    // it reaches one character only. Sent once for a whole table, it would leave the later codes
    // to be drawn from the main table.
    if (large) Marker();
    PText("DrawSizedTextAt", text, {x, y, size});
  }

  // Each symbol is drawn on an empty frame and checked twice: the pixels inside the picture's
  // rectangle by text, then the number of lit pixels in the whole frame.
  void ExpectPictures(std::span<const SymbolCase> cases, bool large) {
    for (const SymbolCase& c : cases) {
      // Without clearing, pixels of the previous symbol would stay in the frame and spoil both the
      // picture and the count.
      ClearFrame();
      // The string is built from a length and a character because code 0x00 is a valid symbol;
      // made from a C string, it would end before its first character.
      Draw(large, std::string(1, static_cast<char>(c.code)), kStartX, kStartY, 1);
      const std::string_view picture = c.picture;
      // Every row in the tables, the last included, ends with a newline, so the newlines give the
      // height. A row added without one would shift the whole picture down by a pixel.
      const int rows = static_cast<int>(std::count(picture.begin(), picture.end(), '\n'));
      // Finds the top row from the baseline. The main arrow right has 5 rows with 2 below: 20 + 2
      // - 5 + 1 = 18, so it covers rows 18 to 22 and its shaft, the third row, lies on the
      // baseline at 20.
      const int top = kStartY + c.below - rows + 1;
      EXPECT_EQ(PictureLike(Shot(), kStartX, top, picture), picture) << c.name;
      // The main arch, for example, has 3 pixels in its top row and 2 in each of the 6 rows under
      // it, so exactly 15 may be lit. A stray pixel beyond the rectangle passes the comparison
      // above but fails here.
      EXPECT_EQ(static_cast<int>(Lit().size()), InkIn(picture)) << c.name;  // none outside it
    }
  }

  // At size 2, the symbol followed by the cross (main 0x07) draws the
  // symbol and the cross from the symbol's end.
  void ExpectEnds(std::span<const SymbolCase> cases, bool large) {
    // The start leaves room on every side for the ends in the tables. The farthest right is 24
    // units, which puts the cross at x = 60 + 48 = 108; the highest is 8 units up, which puts it
    // at y = 100 - 16 = 84.
    constexpr int x = 60, y = 100;
    for (const SymbolCase& c : cases) {
      ClearFrame();
      // The list form makes a string of exactly two characters, so the cross is kept even when the
      // symbol's code is 0x00. Size 2 matters too: an end that was not scaled with the text would
      // go unnoticed at size 1.
      Draw(large, {static_cast<char>(c.code), '\x07'}, x, y, 2);
      // Kept as a separate copy, because the frame is cleared next and drawn again for the
      // comparison.
      const Frame both = F();
      ClearFrame();
      Draw(large, std::string(1, static_cast<char>(c.code)), x, y, 2);
      // Table ends are in units, so they are doubled for size 2. The large hysteresis loop, with
      // its end at (16, -8), puts the cross at (60 + 32, 100 - 16) = (92, 84).
      Draw(false, "\x07", x + 2 * c.endX, y + 2 * c.endY, 2);
      // Whole frames are compared, so a wrong end, a wrong scale or a cross taken from the large
      // table each show up as a difference.
      EXPECT_EQ(both, F()) << c.name;
    }
  }
};

// Covers codes 0x00 to 0x15, drawn with no marker before them.
TEST_F(StrokeSymbols, EveryMainSymbolAsItsPicture) {
  ExpectPictures(kMainSymbols, false);
}

// Covers codes 0x00 to 0x1A. The last five, from "less than or equal" to capital pi, have no entry
// in the main list, and the shared codes would come out in their smaller form if the marker had no
// effect.
TEST_F(StrokeSymbols, EveryLargeSymbolAsItsPicture) {
  ExpectPictures(kLargeSymbols, true);
}

// The marker selects the large table for the first character only: the
// cross after a large symbol is the main one.
TEST_F(StrokeSymbols, TheNextCharacterStartsAtTheSymbolsEnd) {
  ExpectEnds(kMainSymbols, false);
  // Only this pass tests how far the marker reaches, as the main symbols are drawn without it. If
  // it lasted for the whole string, the cross would be the 9-pixel large one instead of the
  // 7-pixel main one.
  ExpectEnds(kLargeSymbols, true);
}

}  // namespace
}  // namespace cgatest
