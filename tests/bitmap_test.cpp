// DrawBitmapRel: where the image lands, how it is cut to the window in
// whole rows and whole bytes at factors 1 and 2, the shifted rows, the
// eight orientations and the codes beyond, and the write modes.
#include <functional>

#include "tests/image_support.hpp"

namespace cgatest {
namespace {

// 16 x 16: a diagonal in the left byte, a binary count in the right one.
std::vector<uint8_t> Image16() {
  std::vector<uint8_t> image;
  for (int r = 0; r < 16; ++r) {
    image.push_back(static_cast<uint8_t>(0x80 >> (r / 2) | 0x01));
    image.push_back(static_cast<uint8_t>(r));
  }
  return image;
}

bool BitSet(const std::vector<uint8_t>& image, int rowBytes, int x, int y) {
  return (image[static_cast<size_t>(y * rowBytes + x / 8)] << (x % 8) & 0x80) != 0;
}

// The lit pixels of image rows [firstRow, endRow) and bytes
// [firstByte, endByte) drawn with the image's top-left pixel at (x0, y0).
std::vector<Pixel> Drawn(const std::vector<uint8_t>& image, int rowBytes, int x0, int y0,
                         int firstRow, int endRow, int firstByte, int endByte) {
  std::vector<Pixel> lit;
  for (int r = firstRow; r < endRow; ++r) {
    for (int x = 8 * firstByte; x < 8 * endByte; ++x) {
      if (BitSet(image, rowBytes, x, r)) lit.push_back({x0 + x, y0 + r});
    }
  }
  return lit;
}

void SetValue(Frame& frame, int x, int y, int value) {
  uint8_t& byte = frame[static_cast<size_t>((y % 2) * 0x2000 + (y / 2) * 80 + x / 4)];
  const int shift = 6 - 2 * (x % 4);
  byte = static_cast<uint8_t>((byte & ~(3 << shift)) | value << shift);
}

// Opened with a table for factor 2; window (0, 0)-(319, 199), factor 1.
class Bitmaps : public ImageTest {
 protected:
  void SetUp() override { OpenForDrawing(2); }
};

TEST_F(Bitmaps, DrawnAtTheMappedCurrentPositionWhichStaysThere) {
  Origin(20, 30);
  Op("MoveTo", {10, 5});
  Bitmap(Image16(), 16, 2, 4, 1);  // corner at world (14, 6): device (34, 36)
  EXPECT_EQ(Lit(), Drawn(Image16(), 2, 34, 36, 0, 16, 0, 2));
  EXPECT_EQ(Current(), (Pixel{14, 6}));
  // Frame bytes with no pixel of the image set are not written.
  EXPECT_EQ(Picture(Shot(), 34, 36, 16, 3),
            "30    0300      \n"
            "30    0300    03\n"
            "03    0300    30\n");
}

// Each case: the window and factor, the corner, and what is left of the
// 16 x 16 image: its rows and bytes and where its top-left pixel lands.
TEST_F(Bitmaps, CutToTheWindowInWholeRowsAndWholeBytes) {
  struct Case {
    const char* what;
    int factor, xmin, ymin, xmax, ymax, x, y;
    int firstRow, endRow, firstByte, endByte, x0, y0;
  };
  const Case cases[] = {
      {"inside", 1, 0, 0, 319, 199, 40, 50, 0, 16, 0, 2, 40, 50},
      {"3 pixels left of the window: the first byte goes", 1, 10, 0, 319, 199, 7, 0, 0, 16, 1, 2,
       -3, 0},
      {"1 pixel past the right edge: the second byte goes", 1, 0, 0, 100, 199, 86, 0, 0, 16, 0, 1,
       86, 0},
      {"2 rows above the window: 2 rows go", 1, 0, 10, 319, 199, 30, 8, 2, 16, 0, 2, 30, -2},
      {"3 rows below the window: 3 rows go", 1, 0, 0, 319, 60, 30, 48, 0, 13, 0, 2, 30, 48},
      {"factor 2, 20 units left of xmax: 32 units wide, the right byte goes", 2, 0, 0, 319, 199,
       299, 0, 0, 16, 0, 1, 149, 0},
      {"factor 2, 31 units left of xmax: 16 device pixels fit", 2, 0, 0, 319, 199, 288, 0, 0, 16, 0,
       2, 144, 0},
      {"factor 2, 5 units above ymin: 3 rows go, corner rounds toward zero", 2, 0, 10, 319, 199, 20,
       5, 3, 16, 0, 2, 10, -2},
      {"factor 2, 1 unit left of xmin: the first byte goes", 2, 10, 0, 319, 199, 9, 0, 0, 16, 1, 2,
       0, 0},
  };
  for (const Case& c : cases) {
    ClearFrame();
    Scale(c.factor);
    Window(c.xmin, c.ymin, c.xmax, c.ymax);
    Op("MoveTo", {c.x, c.y});
    Bitmap(Image16(), 16, 2, 0, 0);
    EXPECT_EQ(Lit(), Drawn(Image16(), 2, c.x0, c.y0, c.firstRow, c.endRow, c.firstByte, c.endByte))
        << c.what;
    EXPECT_EQ(Current(), (Pixel{c.x, c.y})) << c.what;
  }
}

TEST_F(Bitmaps, WhollyClippedOrEmptyImagesDrawNothingButStillMove) {
  Window(10, 10, 100, 100);
  struct Case {
    const char* what;
    int x, y, rows;
  };
  const Case cases[] = {
      {"right of the window", 101, 20, 16},
      {"left: ends one unit short of xmin", -6, 20, 16},
      {"above: ends one row short of ymin", 20, -6, 16},
      {"below the window", 20, 101, 16},
      {"no rows", 20, 20, 0},
      {"a negative row count", 20, 20, 0xFFFF},
      {"9 pixels left: the second byte lies across xmin and goes too", 1, 20, 16},
  };
  for (const Case& c : cases) {
    Op("MoveTo", {c.x - 3, c.y + 4});
    Bitmap(Image16(), c.rows, 2, 3, -4);
    EXPECT_TRUE(Lit().empty()) << c.what;
    EXPECT_EQ(Current(), (Pixel{c.x, c.y})) << c.what;
  }
}

// At device x = 2 every row is shifted by two pixels; the pixels beside the
// image keep their values in both write modes.
TEST_F(Bitmaps, ShiftedRowsLeaveTheirNeighboursAlone) {
  Stripes();
  const Frame before = F();
  for (const bool xorMode : {false, true}) {
    pc().memory().writeBytes(sim::kCgaMemory, before);
    Op(xorMode ? "SetXorMode" : "SetPaintMode");
    Op("SetColour", {4});  // pixel value 2
    for (int x0 : {2, 5, 7}) {
      Op("MoveTo", {x0, 3 * x0});
      Bitmap(Image16(), 16, 2, 0, 0);
    }
    Frame expected = before;
    for (int x0 : {2, 5, 7}) {
      for (const Pixel& p : Drawn(Image16(), 2, x0, 3 * x0, 0, 16, 0, 2)) {
        const int old = PixelAt(expected, p.x, p.y);
        SetValue(expected, p.x, p.y, xorMode ? old ^ 2 : old | 2);
      }
    }
    EXPECT_EQ(F(), expected) << (xorMode ? "xor" : "paint");
  }
}

TEST_F(Bitmaps, XorTwiceRestoresTheScreen) {
  Stripes();
  const Frame before = F();
  Op("SetXorMode");
  for (int pass = 0; pass < 2; ++pass) {
    Op("SetColour", {15});
    Op("MoveTo", {33, 41});
    Bitmap(Image16(), 16, 2, 0, 0);
    Bitmap(Image16(), 16, 2, 50, 3, 15, 15, 5);
    Op("SetColour", {9});
    Bitmap(Image16(), 16, 2, -90, 0);  // cut at the left edge
  }
  EXPECT_EQ(F(), before);
}

// An irregular source w pixels wide, with the padding bits clear.
std::vector<uint8_t> Source(int w, int h) {
  const int rowBytes = (w - 1) / 8 + 1;
  std::vector<uint8_t> image(static_cast<size_t>(rowBytes * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if ((x * 7 + y * 3 + x * y) % 5 < 2)
        image[static_cast<size_t>(y * rowBytes + x / 8)] |= 0x80 >> (x % 8);
    }
  }
  return image;
}

// Every code on sources of one to three bytes and blocks of 8 rows a
// side, whole and in part, their padding bits clear or set (they are not
// the image's): the pixels drawn, and the turned image in SaveBuffer, byte
// for byte.
TEST_F(Bitmaps, EveryOrientationMovesEachSourcePixelWhereItsCodeSays) {
  struct Size {
    int w, h;
    bool padded;
  };
  for (const Size size :
       {Size{5, 3, false}, Size{10, 9, false}, Size{16, 8, false}, Size{1, 1, true},
        Size{17, 23, true}, Size{24, 16, false}, Size{9, 17, true}}) {
    std::vector<uint8_t> source = Source(size.w, size.h);
    const int rowBytes = (size.w - 1) / 8 + 1;
    if (size.padded && size.w % 8 != 0) {
      for (int y = 0; y < size.h; ++y) {
        source[static_cast<size_t>(y * rowBytes + rowBytes - 1)] |= 0xFF >> (size.w % 8);
      }
    }
    for (int code = 0; code < 16; ++code) {
      // Beyond 7: as code 2 with bit 2 clear, as the low three bits with it set.
      const int acts = code < 8 ? code : (code & 4) ? code & 7 : 2;
      const bool quarter = acts % 2 == 1;
      const int rows = quarter ? size.w : size.h;
      const int drawnBytes = quarter ? (size.h - 1) / 8 + 1 : rowBytes;
      ClearFrame();
      Op("MoveTo", {40, 20});
      Bitmap(source, rows, drawnBytes, 0, 0, size.w - 1, size.h - 1, code);
      std::vector<Pixel> expected;
      for (int y = 0; y < size.h; ++y) {
        for (int x = 0; x < size.w; ++x) {
          if (!BitSet(source, rowBytes, x, y)) continue;
          const Pixel p = Turned(acts, x, y, size.w, size.h);
          expected.push_back({40 + p.x, 20 + p.y});
        }
      }
      std::sort(expected.begin(), expected.end(),
                [](Pixel a, Pixel b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
      // Codes 0 and 6 draw the source or its copy as stored, padding and all.
      if (acts == 0 || acts == 6) {
        if (!size.padded) {
          EXPECT_EQ(Lit(), expected) << size.w << " x " << size.h << " code " << code;
        }
        continue;
      }
      EXPECT_EQ(Lit(), expected) << size.w << " x " << size.h << " code " << code;
      std::vector<uint8_t> turned(static_cast<size_t>(rows * drawnBytes), 0);
      for (const Pixel& p : expected) {
        turned[static_cast<size_t>((p.y - 20) * drawnBytes + (p.x - 40) / 8)] |=
            static_cast<uint8_t>(0x80 >> ((p.x - 40) % 8));
      }
      EXPECT_EQ(SaveBufferBytes(0, turned.size()), turned)
          << size.w << " x " << size.h << " code " << code;
    }
  }
}

// The source's top row becomes the right-hand column, read top to bottom.
TEST_F(Bitmaps, QuarterTurnClockwiseOfAWideSource) {
  std::vector<uint8_t> source(16, 0);
  source[0] = 0xA0;   // row 0: pixels 0 and 2
  source[1] = 0x01;   // row 0: pixel 15
  source[14] = 0x80;  // row 7: pixel 0
  Op("MoveTo", {0, 0});
  Bitmap(source, 16, 1, 0, 0, 15, 7, 3);
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{0, 0}, {7, 0}, {7, 2}, {7, 15}}));
}

TEST_F(Bitmaps, MirroredTopToBottomFromTheCopyInTheUpperHalf) {
  const std::vector<uint8_t> source = Source(10, 9);
  Op("MoveTo", {0, 0});
  Bitmap(source, 9, 2, 0, 0, 9, 8, 6);
  std::vector<uint8_t> reversed;
  for (int y = 8; y >= 0; --y) {
    reversed.push_back(source[static_cast<size_t>(2 * y)]);
    reversed.push_back(source[static_cast<size_t>(2 * y + 1)]);
  }
  EXPECT_EQ(SaveBufferBytes(0x2000, 18), reversed);
  EXPECT_EQ(Lit(), Drawn(reversed, 2, 0, 0, 0, 9, 0, 2));
}

// Orienting needs SaveBuffer and 8 KB for the turned image and the copy;
// otherwise nothing is drawn and SaveBuffer keeps what it held.
TEST_F(Bitmaps, OrientationsThatCannotBeBuiltDrawNothing) {
  const std::vector<uint8_t> source = Source(10, 9);
  Op("FillRect", {0, 0, 319, 199});
  Op("SaveRect", {0, 0, 319, 199});
  Op("EraseRect", {0, 0, 319, 199});
  const std::vector<uint8_t> held = SaveBufferBytes(0, 0x4000);
  Op("MoveTo", {50, 50});
  Bitmap(source, 5, 2, 0, 0, 4096, 15, 1);  // turned: 2 bytes x 4097 rows
  Bitmap(source, 5, 2, 0, 0, 7, 8192, 4);   // mirrored copy: 8193 rows
  Bitmap(source, 5, 2, 0, 0, 7, 8192, 6);
  Bitmap(source, 4097, 2, 0, 0, 9, 8, 2);  // drawn image larger than a half
  Bitmap(source, 9, 2, 0, 0, -1, 8, 2);    // no source columns
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(SaveBufferBytes(0, 0x4000), held);

  Op("FreeBuffers");
  Bitmap(source, 9, 2, 0, 0, 9, 8, 2);
  EXPECT_TRUE(Lit().empty());
  Bitmap(source, 9, 2, 0, 0, 9, 8, 0);  // unturned needs no SaveBuffer
  EXPECT_EQ(Lit(), Drawn(source, 2, 50, 50, 0, 9, 0, 2));
}

}  // namespace
}  // namespace cgatest
