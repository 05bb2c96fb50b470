// The line walkers, row writers, glyph writers and round outline walkers
// against pixel-by-pixel references of this file's own. Each shape is
// drawn through the dispatch table on a patterned frame, and the frame
// must equal the pattern with every pixel of the reference combined in on
// its own. The native driver draws with the generic walkers and writers of
// raster/, the driver file with its assembly ones: the same cases on both
// drivers hold both forms to one reference, over every direction, write
// mode, length class, position in a byte and bank of the first row. The
// same holds for the print band's turners and ScaleTable's quotient
// writers (image/, state/ and the driver file's assembly), checked against
// the frame and the quotients.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <sstream>
#include <utility>

#include "host/slots.hpp"
#include "raster/span_rows.hpp"
#include "tests/backend_compare.hpp"
#include "tests/drawing_support.hpp"
#include "tests/reference_line.hpp"
#include "text/bitmap_font.hpp"

namespace cgatest {
namespace {

// Pixel value of each host colour the cases draw with (paint mode).
struct Colour {
  int host;
  int value;
};
constexpr Colour kColours[] = {{1, 1}, {4, 2}, {15, 3}};

size_t ByteOf(int x, int y) {
  return (y % 2) * 0x2000 + (y / 2) * 80 + x / 4;
}

void SetPixel(Frame& f, int x, int y, int value) {
  const size_t at = ByteOf(x, y);
  const int shift = 6 - 2 * (x % 4);
  f[at] = static_cast<uint8_t>((f[at] & ~(3 << shift)) | value << shift);
}

// A frame of pixels p(x, y) = (x + 3y) mod 4 in every row.
Frame Patterned() {
  Frame f{};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) SetPixel(f, x, y, (x + 3 * y) % 4);
  }
  return f;
}

// The pixels of the line from (x1, y1) to (x2, y2) in walking order.
std::vector<Pixel> ReferenceLine(int x1, int y1, int x2, int y2) {
  std::vector<Pixel> pixels;
  ForEachReferencePixel(x1, y1, x2, y2, [&](int x, int y, int) { pixels.push_back({x, y}); });
  return pixels;
}

// Two pixels on, two off, from the first pixel of the walk.
std::vector<Pixel> ReferenceDashes(int x1, int y1, int x2, int y2) {
  const std::vector<Pixel> all = ReferenceLine(x1, y1, x2, y2);
  std::vector<Pixel> on;
  for (size_t k = 0; k < all.size(); ++k) {
    if (k % 4 < 2) on.push_back(all[k]);
  }
  return on;
}

std::vector<Pixel> ReferenceRect(int x1, int y1, int x2, int y2) {
  std::vector<Pixel> pixels;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) pixels.push_back({x, y});
  }
  return pixels;
}

// Where two frames first differ, as a line to read.
std::string FirstDifference(const Frame& actual, const Frame& expected) {
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    std::ostringstream s;
    const size_t inBank = i % 0x2000;
    s << "byte " << i << " (row " << 2 * (inBank / 80) + i / 0x2000 << ", pixels "
      << 4 * (inBank % 80) << "-" << 4 * (inBank % 80) + 3 << "): 0x" << std::hex << int{actual[i]}
      << ", expected 0x" << int{expected[i]};
    return s.str();
  }
  return "";
}

enum class Change { Or, Xor, Erase, Invert };

class FastPaths : public DrawingTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    if (xorMode()) Op("SetXorMode");
    PutFrame(pattern_);
    expected_ = pattern_;
  }
  bool xorMode() const { return GetParam(); }
  void PutFrame(const Frame& f) {
    for (size_t i = 0; i < f.size(); ++i) pc().memory().write8(sim::kCgaMemory + i, f[i]);
  }
  // Changes each pixel once in the expected frame, as the call must.
  void Expect(const std::vector<Pixel>& pixels, Change change, int value) {
    for (const Pixel& p : pixels) {
      const int old = PixelAt(expected_, p.x, p.y);
      const int now = change == Change::Or      ? old | value
                      : change == Change::Xor   ? old ^ value
                      : change == Change::Erase ? 0
                                                : 3 - old;
      SetPixel(expected_, p.x, p.y, now);
    }
  }
  void ExpectColour(const std::vector<Pixel>& pixels, int value) {
    Expect(pixels, xorMode() ? Change::Xor : Change::Or, value);
  }
  // True when the frame is the expected one; then the bytes of the pixels
  // go back to the pattern in both, ready for the next case.
  bool Matches(const std::vector<Pixel>& pixels, const std::string& what) {
    const Frame actual = F();
    if (actual != expected_) {
      ADD_FAILURE() << what << ": " << FirstDifference(actual, expected_);
      PutFrame(pattern_);
      expected_ = pattern_;
      return false;
    }
    for (const Pixel& p : pixels) {
      const size_t at = ByteOf(p.x, p.y);
      pc().memory().write8(sim::kCgaMemory + at, pattern_[at]);
      expected_[at] = pattern_[at];
    }
    return true;
  }

  const Frame pattern_ = Patterned();
  Frame expected_{};
};

std::string Describe(const char* op, int x1, int y1, int x2, int y2) {
  std::ostringstream s;
  s << op << '(' << x1 << ", " << y1 << ", " << x2 << ", " << y2 << ')';
  return s.str();
}

// A line from (0, 0) to (dx, dy) of each kind, to be placed on the screen.
struct Direction {
  const char* name;
  int dx(int length) const { return across * length / scale; }
  int dy(int length) const { return down * length / scale; }
  int across, down, scale;
};

// The four axes, the four diagonals, a slope in each of the eight octants,
// slopes of one half (a tie at every other step) and lines one short of a
// diagonal.
constexpr Direction kDirections[] = {
    {"right", 1, 0, 1},
    {"left", -1, 0, 1},
    {"down", 0, 1, 1},
    {"up", 0, -1, 1},
    {"right-down", 1, 1, 1},
    {"right-up", 1, -1, 1},
    {"left-down", -1, 1, 1},
    {"left-up", -1, -1, 1},
    {"wide-right-down", 5, 2, 5},
    {"wide-right-up", 5, -2, 5},
    {"wide-left-down", -5, 2, 5},
    {"wide-left-up", -5, -2, 5},
    {"tall-right-down", 2, 5, 5},
    {"tall-right-up", 2, -5, 5},
    {"tall-left-down", -2, 5, 5},
    {"tall-left-up", -2, -5, 5},
    {"half-wide-down", 2, 1, 2},
    {"half-wide-up", 2, -1, 2},
    {"half-tall-right", 1, 2, 2},
    {"half-tall-left", -1, 2, 2},
    {"near-diagonal", 40, 39, 40},
    {"near-diagonal-tall", -39, 40, 40},
};

// Lengths along the major axis: a point, within one byte, across one or
// two byte edges, and longer than the walkers' unrolled steps.
constexpr int kLengths[] = {0, 1, 2, 3, 5, 8, 13, 41, 150};

// Every direction and length, from each pixel position in its byte and
// from an even and an odd row, each line drawn from either end; then lines
// from corner to corner of the screen.
template <class Draw>
void ForEveryLine(const Draw& draw) {
  for (const Direction& d : kDirections) {
    for (int length : kLengths) {
      const int dx = d.dx(length), dy = d.dy(length);
      for (int position = 0; position < 4; ++position) {
        for (int row = 0; row < 2; ++row) {
          const int x1 = (dx >= 0 ? 8 : 304) + position;
          const int y1 = (dy >= 0 ? 10 : 188) + row;
          draw(x1, y1, x1 + dx, y1 + dy);
          draw(x1 + dx, y1 + dy, x1, y1);
        }
      }
    }
  }
  constexpr int kScreenLines[][4] = {{0, 0, 319, 199}, {319, 0, 0, 199},   {0, 199, 319, 0},
                                     {0, 0, 199, 199}, {319, 0, 120, 199}, {0, 0, 319, 0},
                                     {3, 0, 3, 199},   {316, 199, 317, 0}, {0, 199, 319, 198}};
  for (const auto& l : kScreenLines) {
    draw(l[0], l[1], l[2], l[3]);
    draw(l[2], l[3], l[0], l[1]);
  }
}

TEST_P(FastPaths, SolidLinesOfEveryDirectionAndLength) {
  int drawn = 0, failed = 0;
  ForEveryLine([&](int x1, int y1, int x2, int y2) {
    if (failed >= 5) return;
    const Colour c = kColours[drawn++ % 3];
    Op("SetColour", {c.host});
    Op("DrawLine", {x1, y1, x2, y2});
    const std::vector<Pixel> pixels = ReferenceLine(x1, y1, x2, y2);
    ExpectColour(pixels, c.value);
    if (!Matches(pixels, Describe("DrawLine", x1, y1, x2, y2))) ++failed;
  });
}

TEST_P(FastPaths, DashedLinesOfEveryDirectionAndLength) {
  int drawn = 0, failed = 0;
  ForEveryLine([&](int x1, int y1, int x2, int y2) {
    if (failed >= 5) return;
    const Colour c = kColours[drawn++ % 3];
    Op("SetColour", {c.host});
    Op("DrawDashedLine", {x1, y1, x2, y2});
    ExpectColour(ReferenceDashes(x1, y1, x2, y2), c.value);
    if (!Matches(ReferenceLine(x1, y1, x2, y2), Describe("DrawDashedLine", x1, y1, x2, y2))) {
      ++failed;
    }
  });
}

// Rectangles of one to eighteen bytes a row from each pixel position to
// each, one to five rows from an even and an odd row: the row writers take
// up to sixteen bytes, the spans the others.
TEST_P(FastPaths, RectanglesOfEveryWidthAndHeight) {
  int drawn = 0, failed = 0;
  for (int first = 0; first < 4; ++first) {
    for (int bytes = 1; bytes <= cga::kMostSpanBytes + 2; ++bytes) {
      for (int last = 0; last < 4; ++last) {
        const int x1 = 40 + first;
        const int x2 = 40 + 4 * (bytes - 1) + last;
        if (x2 < x1) continue;
        for (int row = 0; row < 2; ++row) {
          for (int height : {1, 2, 5}) {
            const int y1 = 60 + row, y2 = y1 + height - 1;
            const Colour c = kColours[drawn++ % 3];
            Op("SetColour", {c.host});
            const std::vector<Pixel> pixels = ReferenceRect(x1, y1, x2, y2);
            for (const char* op : {"FillRect", "EraseRect", "InvertRect"}) {
              if (failed >= 5) return;
              Op(op, {x1, y1, x2, y2});
              const std::string name = op;
              if (name == "FillRect") {
                ExpectColour(pixels, c.value);
              } else {
                Expect(pixels, name == "EraseRect" ? Change::Erase : Change::Invert, 0);
              }
              if (!Matches(pixels, Describe(op, x1, y1, x2, y2))) ++failed;
            }
          }
        }
      }
    }
  }
}

TEST_P(FastPaths, LinesCombineEachPixelOnce) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(0, 319), y(0, 199), kind(0, 9);
  for (int i = 0; i < 120; ++i) {
    int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    switch (kind(random)) {  // the special directions, and short lines within a byte
      case 0:
        y2 = y1;
        break;
      case 1:
        x2 = x1;
        break;
      case 2: {
        const int d = std::min({x1, 319 - x1, y1, 199 - y1, 40});
        x2 = x1 + (i % 2 == 0 ? d : -d);
        y2 = y1 + d;
        break;
      }
      case 3:
        x2 = std::min(x1 + kind(random) % 4, 319);
        y2 = std::min(y1 + kind(random) % 3, 199);
        break;
      default:
        break;
    }
    const Colour c = kColours[i % 3];
    Op("SetColour", {c.host});
    Op("DrawLine", {x1, y1, x2, y2});
    const std::vector<Pixel> pixels = ReferenceLine(x1, y1, x2, y2);
    ExpectColour(pixels, c.value);
    ASSERT_TRUE(Matches(pixels, Describe("DrawLine", x1, y1, x2, y2))) << "line " << i;
  }
}

TEST_P(FastPaths, RectanglesCombineEachPixelOnce) {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> x(0, 319), y(0, 199), side(0, 40);
  for (int i = 0; i < 60; ++i) {
    const int x1 = x(random), y1 = y(random);
    const int x2 = i % 4 == 0 ? 319 : std::min(x1 + side(random), 319);
    const int y2 = std::min(y1 + side(random), 199);
    const int left = i % 4 == 0 ? 0 : x1;
    const std::vector<Pixel> pixels = ReferenceRect(left, y1, x2, y2);
    const Colour c = kColours[i % 3];
    Op("SetColour", {c.host});
    for (const char* op : {"FillRect", "EraseRect", "InvertRect"}) {
      Op(op, {left, y1, x2, y2});
      const std::string name = op;
      if (name == "FillRect") {
        ExpectColour(pixels, c.value);
      } else {
        Expect(pixels, name == "EraseRect" ? Change::Erase : Change::Invert, 0);
      }
      ASSERT_TRUE(Matches(pixels, Describe(op, left, y1, x2, y2))) << "rectangle " << i;
    }
  }
}

// The video bytes that hold the pixels, each once.
sim::VideoWrites::Map BytesOf(const std::vector<Pixel>& pixels) {
  sim::VideoWrites::Map bytes{};
  for (const Pixel& p : pixels) bytes[ByteOf(p.x, p.y)] = 1;
  return bytes;
}

// Rectangles whose rows have long runs of whole bytes, which the native
// driver changes by vectors: 12 to 80 whole bytes between lead and trail
// bytes of every width, from an even and an odd row, and bands the
// screen's width of 1 to 200 rows, each bank's share of them one run.
// Each call changes every pixel once and writes exactly the bytes of the
// rectangle.
TEST_P(FastPaths, WideRectanglesChangeEachByteOnceInEveryColour) {
  struct Case {
    int x1, y1, x2, y2;
  };
  std::vector<Case> cases;
  for (int bytes : {14, 15, 16, 17, 18, 30, 31, 33, 34, 62, 63, 64, 65, 66, 67, 70, 79, 80}) {
    for (int first = 0; first < 4; ++first) {
      for (int last = 0; last < 4; ++last) {
        const int x1 = (bytes == 80 ? 0 : 4) + first;
        const int x2 = x1 - first + 4 * (bytes - 1) + last;
        for (int row = 0; row < 2; ++row) cases.push_back({x1, 20 + row, x2, 22 + row});
      }
    }
  }
  for (int rows : {1, 2, 3, 4, 5, 7, 8, 13, 50, 101, 199, 200}) {
    for (int y1 : {0, 1}) {
      if (y1 + rows <= 200) cases.push_back({0, y1, 319, y1 + rows - 1});
    }
  }
  int drawn = 0, failed = 0;
  for (const Case& r : cases) {
    const Colour c = kColours[drawn++ % 3];
    Op("SetColour", {c.host});
    const std::vector<Pixel> pixels = ReferenceRect(r.x1, r.y1, r.x2, r.y2);
    for (const char* op : {"FillRect", "EraseRect", "InvertRect"}) {
      if (failed >= 5) return;
      ForgetWrites();
      Op(op, {r.x1, r.y1, r.x2, r.y2});
      const std::string name = op;
      const std::string what = Describe(op, r.x1, r.y1, r.x2, r.y2);
      EXPECT_EQ(FrameDifference(BytesOf(pixels), Shot().written), "") << what;
      if (name == "FillRect") {
        ExpectColour(pixels, c.value);
      } else {
        Expect(pixels, name == "EraseRect" ? Change::Erase : Change::Invert, 0);
      }
      if (!Matches(pixels, what)) ++failed;
    }
  }
}

// The pixels of bitmap text drawn at (x, y): the ink of each code's glyph
// as the font table holds it (two bits 11 a pixel), and the bar of bit 7
// two rows above the cell when that row is on the screen.
std::vector<Pixel> ReferenceText(const std::vector<uint8_t>& codes, int x, int y) {
  std::vector<Pixel> pixels;
  for (size_t i = 0; i < codes.size(); ++i) {
    const int c = codes[i] & 0x7F, left = x + 8 * static_cast<int>(i);
    if (c < cga::kFirstGlyphCode) continue;
    for (int row = 0; row < 8; ++row) {
      for (int p = 0; p < 8; ++p) {
        const uint8_t b =
            cga::BitmapFont[(c - cga::kFirstGlyphCode) * cga::kBitmapGlyphBytes + 2 * row + p / 4];
        if ((b >> (6 - 2 * (p % 4)) & 3) == 3) pixels.push_back({left + p, y - row});
      }
    }
    if ((codes[i] & 0x80) != 0 && y >= 9) {
      for (int p = 0; p < 8; ++p) pixels.push_back({left + p, y - 9});
    }
  }
  return pixels;
}

// Every code, with and without bit 7, in strings of one to 39 cells from
// each pixel position in a byte, on even and odd rows and with the bar row
// above the screen: the glyph writers draw each cell's pixels once, and
// merge the byte two cells share.
TEST_P(FastPaths, BitmapTextOfEveryCodeFromEveryPosition) {
  std::vector<std::vector<uint8_t>> strings;
  for (int first = 0; first < 256; first += 32) {
    std::vector<uint8_t> codes;
    for (int c = first; c < first + 32; ++c) codes.push_back(static_cast<uint8_t>(c));
    strings.push_back(codes);
  }
  for (size_t n : {1, 2, 3, 39}) {
    std::vector<uint8_t> codes;
    for (size_t i = 0; i < n; ++i) codes.push_back(static_cast<uint8_t>("A\xC7.#\x7F"[i % 5]));
    strings.push_back(codes);
  }
  int drawn = 0, failed = 0;
  for (const std::vector<uint8_t>& codes : strings) {
    for (int position = 0; position < 4; ++position) {
      for (int y : {30, 31, 8, 199}) {
        if (failed >= 5) return;
        const int x = (codes.size() == 39 ? 0 : 8) + position;
        if (x + 8 * static_cast<int>(codes.size()) > 319) continue;
        const Colour c = kColours[drawn++ % 3];
        Op("SetColour", {c.host});
        std::vector<uint8_t> record{static_cast<uint8_t>(codes.size())};
        record.insert(record.end(), codes.begin(), codes.end());
        const host::Value inputs[] = {host::Value::record(record), host::Value::of(x),
                                      host::Value::of(y)};
        h().invoke("DrawTextAt", inputs);
        const std::vector<Pixel> pixels = ReferenceText(codes, x, y);
        ExpectColour(pixels, c.value);
        std::ostringstream what;
        what << codes.size() << " codes from " << int{codes[0]} << " at (" << x << ", " << y << ")";
        if (!Matches(pixels, what.str())) ++failed;
      }
    }
  }
}

// A source of w x h pixels (rows of (w - 1) / 8 + 1 bytes, padding bits
// included) as orientation code 1 to 7 turns it: the image drawn, in the
// bitmap format, with its bytes per row and rows.
struct TurnedImage {
  std::vector<uint8_t> bytes;
  int rowBytes, rows;
};

TurnedImage ReferenceTurn(const std::vector<uint8_t>& source, int w, int h, int code) {
  const int s = (w - 1) / 8 + 1;
  if (code == 6) {  // the copy mirrored top to bottom, padding and all
    TurnedImage copy{{}, s, h};
    for (int y = h - 1; y >= 0; --y) {
      copy.bytes.insert(copy.bytes.end(), source.begin() + y * s, source.begin() + (y + 1) * s);
    }
    return copy;
  }
  const bool quarter = code % 2 == 1;
  TurnedImage t{{}, quarter ? (h - 1) / 8 + 1 : s, quarter ? w : h};
  t.bytes.assign(static_cast<size_t>(t.rowBytes * t.rows), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if ((source[static_cast<size_t>(y * s + x / 8)] << x % 8 & 0x80) == 0) continue;
      const int X = w - 1 - x, Y = h - 1 - y;
      const Pixel to[] = {{x, y}, {y, X}, {X, Y}, {Y, x}, {X, y}, {y, x}, {x, Y}, {Y, X}};
      const Pixel p = to[code];
      t.bytes[static_cast<size_t>(p.y * t.rowBytes + p.x / 8)] |=
          static_cast<uint8_t>(0x80 >> p.x % 8);
    }
  }
  return t;
}

// The turners of bitmaps (blocks, mirrored rows, reversed bytes) on
// sources of whole and part blocks, whole bytes and padded rows: SaveBuffer
// holds the turned image and, for codes 4 to 7, the copy mirrored top to
// bottom; the frame the turned image's pixels, each combined once.
TEST_P(FastPaths, BitmapsTurnedEveryWayFromWholeAndPartBlocks) {
  constexpr int kSizes[][2] = {{64, 64}, {8, 8}, {16, 3}, {13, 5}, {3, 19}, {24, 17}, {41, 2}};
  std::mt19937 random(5);
  int drawn = 0;
  for (const auto& size : kSizes) {
    const int w = size[0], rows = size[1], s = (w - 1) / 8 + 1;
    std::vector<uint8_t> source(static_cast<size_t>(s * rows));
    for (uint8_t& b : source) b = static_cast<uint8_t>(random());
    for (int code = 1; code < 8; ++code) {
      const TurnedImage t = ReferenceTurn(source, w, rows, code);
      const Colour c = kColours[drawn++ % 3];
      Op("SetColour", {c.host});
      Op("MoveTo", {40, 20});
      const host::Value inputs[] = {host::Value::record(source), host::Value::of(t.rows),
                                    host::Value::of(t.rowBytes), host::Value::of(0),
                                    host::Value::of(0),          host::Value::of(w - 1),
                                    host::Value::of(rows - 1),   host::Value::of(code)};
      h().invoke("DrawBitmapRel", inputs);
      std::ostringstream what;
      what << w << " x " << rows << " code " << code;
      const uint16_t save = DriverState().device.saveBuffer.segment;
      const uint16_t at = code == 6 ? 0x2000 : 0;
      for (size_t i = 0; i < t.bytes.size(); ++i) {
        ASSERT_EQ(pc().memory().read8(save, static_cast<uint16_t>(at + i)), t.bytes[i])
            << what.str() << ": turned byte " << i;
      }
      if (code >= 4) {
        const TurnedImage copy = ReferenceTurn(source, w, rows, 6);
        for (size_t i = 0; i < copy.bytes.size(); ++i) {
          ASSERT_EQ(pc().memory().read8(save, static_cast<uint16_t>(0x2000 + i)), copy.bytes[i])
              << what.str() << ": mirrored byte " << i;
        }
      }
      std::vector<Pixel> pixels;
      for (int y = 0; y < t.rows; ++y) {
        for (int x = 0; x < 8 * t.rowBytes; ++x) {
          if (t.bytes[static_cast<size_t>(y * t.rowBytes + x / 8)] << x % 8 & 0x80) {
            pixels.push_back({40 + x, 20 + y});
          }
        }
      }
      ExpectColour(pixels, c.value);
      ASSERT_TRUE(Matches(pixels, what.str()));
    }
  }
}

// The pixels of an outline drawn with DrawEllipse(cx, cy, rx, ry, 0), in
// the order they are plotted one by one: a stadium's straight sides, then
// the eight images of each midpoint step (0, m) to the diagonal, each
// moved outwards by the sides' half length, a pixel two images share
// listed twice.
std::vector<Pixel> ReferenceOutline(int cx, int cy, int rx, int ry) {
  const int m = std::min(rx, ry), half = std::max(rx, ry) - m;
  const int across = rx > ry ? half : 0, down = ry > rx ? half : 0;
  std::vector<Pixel> pixels;
  for (int sign : {1, -1}) {
    for (int i = -across; i <= across && across > 0; ++i) pixels.push_back({cx + i, cy + sign * m});
    for (int i = -down; i <= down && down > 0; ++i) pixels.push_back({cx + sign * m, cy + i});
  }
  struct Image {
    bool swap;
    int right, below;  // the signs of the column and row offsets
  };
  constexpr Image kImages[8] = {{false, 1, 1}, {true, 1, 1},   {true, 1, -1},   {true, -1, -1},
                                {true, -1, 1}, {false, 1, -1}, {false, -1, -1}, {false, -1, 1}};
  const auto eightWay = [&](int x, int y) {
    for (const Image& i : kImages) {
      pixels.push_back(
          {cx + i.right * ((i.swap ? y : x) + across), cy + i.below * ((i.swap ? x : y) + down)});
    }
  };
  int x = 0, y = m, d = 1 - m;
  for (; x < y; ++x) {
    eightWay(x, y);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
  }
  if (x == y) eightWay(x, y);
  return pixels;
}

// Circles of radius 1 to 13 and larger from each pixel position in a byte
// and from an even and an odd row, stadiums wide and tall of short and
// long sides, and circles reaching the screen's edges: the outline walkers
// gather each byte's pixels, which must leave every pixel as plotting the
// images one by one does, a pixel two images share cancelled in XOR.
TEST_P(FastPaths, RoundOutlinesOfEveryRadiusAndPosition) {
  std::vector<std::array<int, 4>> shapes;
  for (int position = 0; position < 4; ++position) {
    for (int row = 0; row < 2; ++row) {
      const int cx = 100 + position, cy = 90 + row;
      for (int r = 1; r <= 13; ++r) shapes.push_back({cx, cy, r, r});
      for (int r : {20, 41, 57, 80}) shapes.push_back({cx, cy, r, r});
      for (const auto& [rx, ry] : {std::pair{2, 1}, {5, 3}, {3, 5}, {40, 6}, {7, 60}, {12, 13}}) {
        shapes.push_back({cx, cy, rx, ry});
      }
    }
  }
  shapes.push_back({80, 100, 80, 80});
  shapes.push_back({160, 100, 99, 99});
  shapes.push_back({159, 99, 159, 99});
  shapes.push_back({160, 100, 159, 99});
  int drawn = 0, failed = 0;
  for (const auto& [cx, cy, rx, ry] : shapes) {
    if (failed >= 5) return;
    const Colour c = kColours[drawn++ % 3];
    Op("SetColour", {c.host});
    Op("DrawEllipse", {cx, cy, rx, ry, 0});
    const std::vector<Pixel> pixels = ReferenceOutline(cx, cy, rx, ry);
    ExpectColour(pixels, c.value);
    std::ostringstream what;
    what << "DrawEllipse(" << cx << ", " << cy << ", " << rx << ", " << ry << ", 0)";
    if (!Matches(pixels, what.str())) ++failed;
  }
}

// Grids of every device step from 1 to 9 with the first dot at each pixel
// position in a byte and on even and odd rows: every dot combined once,
// though the rows are walked as four runs of dots that share a mask.
TEST_P(FastPaths, GridDotsOfEveryStepFromEveryPosition) {
  Op("SetClipWindow", {0, 0, 61, 23});
  int drawn = 0, failed = 0;
  for (int step = 1; step <= 9; ++step) {
    for (int position = 0; position < 4; ++position) {
      for (int row = 0; row < 2; ++row) {
        if (failed >= 5) return;
        const Colour c = kColours[drawn++ % 3];
        Op("SetColour", {c.host});
        Op("DrawGridOffset", {step, position, row});
        std::vector<Pixel> dots;
        for (int y = row; y <= 23; y += step) {
          for (int x = position; x <= 61; x += step) dots.push_back({x, y});
        }
        ExpectColour(dots, c.value);
        std::ostringstream what;
        what << "DrawGridOffset(" << step << ", " << position << ", " << row << ")";
        if (!Matches(dots, what.str())) ++failed;
      }
    }
  }
}

// The rows of the spans that arcs and filled wide lines write through the
// span list writer: the entry of each window row in SpanTable (at the
// start of SaveBuffer) held within the window's columns and mapped onto
// the screen, every pixel once. Window (8, 4)-(311, 195) at origin (4, 2):
// world (x, y) is screen (x - 4, y - 2). (Sloping wide lines only: the
// others have bodies of their own.)
TEST_P(FastPaths, SpanListsOfEveryWidthAndPlace) {
  Window(8, 4, 311, 195);
  Origin(4, 2);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> x(-20, 340), y(-20, 220), width(1, 90), radius(1, 70),
      turn(-100, 100);
  const uint16_t save = DriverState().device.saveBuffer.segment;
  size_t drawn = 0;
  for (int i = 0; i < 120; ++i) {
    const Colour c = kColours[i % 3];
    Op("SetColour", {c.host});
    std::ostringstream what;
    pc().memory().fill(sim::linear(save, 0), 800, 0x80);  // rows at x -32640: none drawn
    if (i % 2 == 0) {
      const int x1 = x(random), y1 = y(random), w = width(random);
      int x2 = x(random), y2 = y(random);
      while (x2 == x1 || y2 == y1 || std::abs(x2 - x1) == std::abs(y2 - y1)) x2 += 3, y2 += 1;
      Op("DrawWideLine", {x1, y1, x2, y2, w, 1});
      what << "DrawWideLine(" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << ", " << w << ")";
    } else {
      const int cx = x(random), cy = y(random), r = radius(random), w = width(random) / 3;
      const int sx = turn(random), sy = turn(random), ey = turn(random);
      const int ex = (sx < 0) == (turn(random) < 0) ? turn(random) : -turn(random);
      Op("DrawArc",
         {cx, cy, cx + sx, cy + sy, cx + (sx < 0 ? -1 : 1) * std::abs(ex), cy + ey, r, w});
      what << "DrawArc(" << cx << ", " << cy << ", ...)";
    }
    std::vector<Pixel> pixels;
    for (int row = 0; row <= 195 - 4; ++row) {
      const auto lo =
          static_cast<int16_t>(pc().memory().read16(save, static_cast<uint16_t>(4 * row)));
      const auto hi =
          static_cast<int16_t>(pc().memory().read16(save, static_cast<uint16_t>(4 * row + 2)));
      if (lo > hi || lo > 311 || hi < 8) continue;
      for (int px = std::max<int>(lo, 8); px <= std::min<int>(hi, 311); ++px) {
        pixels.push_back({px - 4, row + 2});
      }
    }
    drawn += pixels.size();
    ExpectColour(pixels, c.value);
    ASSERT_TRUE(Matches(pixels, what.str())) << "shape " << i;
  }
  EXPECT_GT(drawn, 100000u);  // the cases draw, most of them far more than a row
}

INSTANTIATE_TEST_SUITE_P(Modes, FastPaths, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Xor" : "Paint"; });

// The band turners: every pixel value in every position of a frame byte,
// on even and odd rows and across the banks, against a reference of the
// frame read pixel by pixel; band rows for rows off the screen are 0 and
// SaveBuffer past the band keeps what it held.
class BandTurners : public DrawingTest {};

TEST_F(BandTurners, EveryPixelValueInEveryPositionOfEveryRow) {
  std::mt19937 random(24);
  Frame frame{};
  for (uint8_t& b : frame) b = static_cast<uint8_t>(random());
  for (int x = 0; x < 256; ++x) SetPixel(frame, x, 7, x / 4 % 4);  // 0, 0, 0, 0, 1, ...
  for (size_t i = 0; i < frame.size(); ++i) pc().memory().write8(sim::kCgaMemory + i, frame[i]);
  const uint16_t save = DriverState().device.saveBuffer.segment;
  constexpr int kBands[][2] = {{0, 200}, {7, 1}, {1, 3}, {-3, 6}, {196, 8}, {-2, 205}, {250, 2}};
  for (const auto& band : kBands) {
    const int first = band[0], count = band[1];
    pc().memory().fill(sim::linear(save, 0), 0x4000, 0xA5);
    Op("GetPrintBand", {first, count});
    std::vector<uint8_t> expected(static_cast<size_t>(40 * count), 0);
    for (int r = 0; r < count; ++r) {
      const int y = first + r;
      if (y < 0 || y > 199) continue;
      for (int x = 0; x < 320; ++x) {
        if (PixelAt(frame, x, y) != 0)
          expected[static_cast<size_t>(40 * r + x / 8)] |= 0x80 >> x % 8;
      }
    }
    expected.resize(expected.size() + 40, 0xA5);
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(pc().memory().read8(save, static_cast<uint16_t>(i)), expected[i])
          << "band (" << first << ", " << count << ") byte " << i;
    }
  }
}

// The quotient writers: ScaleTable for factors small and large, each
// after another, holds i / F over the factor's span and what the factor
// before left above it.
class QuotientWriters : public DrawingTest {
 protected:
  void SetUp() override { OpenForDrawing(32767); }
};

TEST_F(QuotientWriters, EveryFactorWritesItsSpanAndNothingAbove) {
  uint16_t table = 0;  // the driver's block that is not SaveBuffer
  for (uint16_t s : pc().driverBlocks()) {
    if (pc().memory().read16(static_cast<uint16_t>(s - 1), 3) != 1024) table = s;
  }
  ASSERT_NE(table, 0);
  std::vector<uint16_t> expected(32768);
  for (uint32_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<uint16_t>(i);
  for (int factor : {2, 3, 5, 7, 64, 102, 103, 205, 1000, 16383, 16384, 32767, 4}) {
    Scale(factor);
    const int distinct = factor * 320 <= 32767 ? 320 : 32767 / factor;
    for (int i = 0; i < distinct * factor; ++i) expected[static_cast<size_t>(i)] = i / factor;
    for (uint32_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(pc().memory().read16(table, static_cast<uint16_t>(2 * i)), expected[i])
          << "factor " << factor << " entry " << i;
    }
  }
}

}  // namespace
}  // namespace cgatest
