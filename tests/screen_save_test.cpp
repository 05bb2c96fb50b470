// SaveRect and RestoreRect: the saved bytes and their record, a single
// restore, rectangles cut to the screen; GetPrintBand: the descriptor, the
// one-bit rows and the rows past the screen; both beside the arrow and
// without SaveBuffer.
#include "tests/backend_compare.hpp"
#include "tests/image_support.hpp"

namespace cgatest {
namespace {

class ScreenSave : public ImageTest {
 protected:
  // The frame bytes of rows y1 to y2, bytes b1 to b2 of each, row by row.
  static std::vector<uint8_t> FrameBytes(const Frame& f, int b1, int b2, int y1, int y2) {
    std::vector<uint8_t> bytes;
    for (int y = y1; y <= y2; ++y) {
      for (int b = b1; b <= b2; ++b) bytes.push_back(f[FrameOffset(b, y)]);
    }
    return bytes;
  }
};

TEST_F(ScreenSave, SaveCopiesTheWholeBytesOfEachRow) {
  Stripes();
  Op("SaveRect", {5, 10, 10, 12});  // columns 4 to 11: 2 bytes of 3 rows
  cga::SavedRect saved = DriverState().savedRect;
  // The driver's frame offsets start at 4000h; row 10 is the even bank's
  // sixth row.
  EXPECT_EQ(saved.framePosition, 0x4000 + 5 * 80 + 1);
  EXPECT_EQ(saved.bytesPerRow, 2);
  EXPECT_EQ(saved.rows, 3);
  EXPECT_EQ(saved.valid, 0xFF);
  EXPECT_EQ(SaveBufferBytes(0, 6), FrameBytes(F(), 1, 2, 10, 12));

  Op("FillRect", {100, 100, 150, 150});
  Op("SaveRect", {0, 0, 319, 199});
  saved = DriverState().savedRect;
  EXPECT_EQ(saved.bytesPerRow, 80);
  EXPECT_EQ(saved.rows, 200);
  EXPECT_EQ(SaveBufferBytes(0, 16000), FrameBytes(F(), 0, 79, 0, 199));
}

TEST_F(ScreenSave, RestorePutsTheRectangleBackOnce) {
  Op("RestoreRect");  // nothing saved yet
  EXPECT_TRUE(Lit().empty());
  Stripes();
  const Frame before = F();
  Op("SaveRect", {13, 7, 61, 90});
  Op("EraseRect", {0, 0, 319, 199});
  Op("FillRect", {20, 20, 30, 30});
  ForgetWrites();
  Op("RestoreRect");
  // Bytes 3 to 15 of rows 7 to 90 come back, and only they are written.
  Frame expected{};
  sim::VideoWrites::Map written{};
  for (int y = 7; y <= 90; ++y) {
    for (int b = 3; b <= 15; ++b) {
      expected[FrameOffset(b, y)] = before[FrameOffset(b, y)];
      written[FrameOffset(b, y)] = 1;
    }
  }
  EXPECT_EQ(F(), expected);
  EXPECT_EQ(FrameDifference(written, Shot().written), "");
  EXPECT_EQ(DriverState().savedRect.valid, 0);
  Op("EraseRect", {0, 0, 319, 199});
  ForgetWrites();
  Op("RestoreRect");  // a second restore writes nothing
  EXPECT_EQ(FrameDifference(sim::VideoWrites::Map{}, Shot().written), "");
}

// Every row width a rectangle can have, with the write guard off as the
// command-line host and the benchmarks run it (the native driver copies
// whole rows then): the saved rows are the frame's, and the restore puts
// back those bytes and no others.
TEST_F(ScreenSave, RowsOfEveryWidthGoAndComeBackWithTheGuardOff) {
  pc().guard().setEnabled(false);
  Frame before{};  // a different byte at each place of a row
  for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint8_t>(i * 7 + i / 256);
  pc().memory().writeBytes(sim::kCgaMemory, before);
  for (int bytes : {1, 2, 5, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 79, 80}) {
    SCOPED_TRACE(bytes);
    const int first = 80 - bytes;  // the last byte of the row is always copied
    Op("SaveRect", {4 * first + 1, 3, 319, 11});
    EXPECT_EQ(SaveBufferBytes(0, static_cast<unsigned>(bytes * 9)),
              FrameBytes(before, first, 79, 3, 11));
    Op("EraseRect", {0, 0, 319, 199});
    Frame expected = F();  // the erased screen, and the bytes no row holds
    ForgetWrites();
    Op("RestoreRect");
    sim::VideoWrites::Map written{};
    for (int y = 3; y <= 11; ++y) {
      for (int b = first; b <= 79; ++b) {
        expected[FrameOffset(b, y)] = before[FrameOffset(b, y)];
        written[FrameOffset(b, y)] = 1;
      }
    }
    EXPECT_EQ(F(), expected);
    EXPECT_EQ(FrameDifference(written, Shot().written), "");
    pc().memory().writeBytes(sim::kCgaMemory, before);
  }
}

// Rectangles are cut to the screen; one with nothing on it, or one asked
// for while no SaveBuffer is held, leaves nothing saved.
TEST_F(ScreenSave, RectanglesOutsideTheScreenAreCutOrRefused) {
  Stripes();
  Op("SaveRect", {-20, -5, 6, 1});  // columns 0 to 7 of rows 0 and 1
  cga::SavedRect saved = DriverState().savedRect;
  EXPECT_EQ(saved.framePosition, 0x4000);
  EXPECT_EQ(saved.bytesPerRow, 2);
  EXPECT_EQ(saved.rows, 2);
  Op("SaveRect", {300, 190, 1000, 1000});
  saved = DriverState().savedRect;
  EXPECT_EQ(saved.bytesPerRow, 5);
  EXPECT_EQ(saved.rows, 10);
  EXPECT_EQ(SaveBufferBytes(0, 50), FrameBytes(F(), 75, 79, 190, 199));

  const Frame before = F();
  for (auto [x1, y1, x2, y2] : {std::array{320, 0, 400, 10},
                                {0, 200, 10, 300},
                                {-10, 0, -1, 10},
                                {0, -10, 10, -1},
                                {6, 0, 5, 10},
                                {0, 10, 10, 9}}) {
    Op("SaveRect", {300, 190, 319, 199});
    Op("SaveRect", {x1, y1, x2, y2});
    EXPECT_EQ(DriverState().savedRect.valid, 0) << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2;
    Op("EraseRect", {0, 0, 319, 199});
    Op("RestoreRect");
    EXPECT_TRUE(Lit().empty());
    pc().memory().writeBytes(sim::kCgaMemory, before);
  }

  Op("SaveRect", {0, 0, 319, 199});
  Op("FreeBuffers");
  Op("EraseRect", {0, 0, 319, 199});
  Op("RestoreRect");
  Op("SaveRect", {0, 0, 319, 199});
  EXPECT_EQ(DriverState().savedRect.valid, 0);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(ScreenSave, RectangleSavedUnderTheArrowBringsTheArrowBack) {
  Op("SetCursor", {1, 40, 40});
  const Frame withArrow = F();
  Op("SaveRect", {36, 38, 51, 60});
  Op("SetCursor", {0, 0, 0});
  EXPECT_TRUE(Lit().empty());
  Op("RestoreRect");
  EXPECT_EQ(F(), withArrow);
}

TEST_F(ScreenSave, PrintBandTurnsRowsIntoInkBits) {
  // Row 196: pixels 0, 1, 2, 3, 0, 0, 0, 3 from column 8.
  for (auto [x, colour] : {std::pair{9, 2}, {10, 4}, {11, 6}, {15, 6}}) {
    Op("SetColour", {colour});
    Op("DrawLine", {x, 196, x, 196});
  }
  Op("SetColour", {15});
  Op("DrawLine", {312, 199, 319, 199});
  Op("DrawLine", {0, 195, 319, 195});  // above the band
  const host::Outcome band = Op("GetPrintBand", {196, 8});
  const uint16_t segment = SaveSegment();
  EXPECT_EQ(band.value("band"), static_cast<uint32_t>(segment) << 16);
  EXPECT_EQ(band.value("rowbytes"), 40u);
  std::vector<uint8_t> expected(320, 0);
  expected[1] = 0x71;
  expected[3 * 40 + 39] = 0xFF;
  EXPECT_EQ(SaveBufferBytes(0, 320), expected);
}

TEST_F(ScreenSave, PrintBandOverwritesTheSavedRectangle) {
  Op("FillRect", {0, 0, 319, 199});
  Op("SaveRect", {0, 0, 7, 1});
  Op("EraseRect", {0, 50, 319, 50});
  Op("GetPrintBand", {50, 1});  // 40 zero bytes over the saved ones
  Op("RestoreRect");
  EXPECT_EQ(Picture(Shot(), 0, 0, 10, 3),
            "0000000033\n"
            "0000000033\n"
            "3333333333\n");
}

// Band rows for rows above or below the screen stay 0, the row count is cut
// to what SaveBuffer holds, and without SaveBuffer the descriptor gets 0:0.
TEST_F(ScreenSave, PrintBandsPastTheScreenOrWithoutSaveBuffer) {
  Op("FillRect", {0, 0, 319, 199});
  Op("GetPrintBand", {-2, 4});
  EXPECT_EQ(SaveBufferBytes(0, 160), [] {
    std::vector<uint8_t> b(160, 0);
    std::fill(b.begin() + 80, b.end(), 0xFF);
    return b;
  }());
  Op("GetPrintBand", {0, 409});
  Op("GetPrintBand", {150, 30000});
  Op("GetPrintBand", {250, 5});
  EXPECT_EQ(SaveBufferBytes(0, 200), std::vector<uint8_t>(200, 0));
  Op("GetPrintBand", {0, 0});
  Op("GetPrintBand", {0, -3});

  Op("FreeBuffers");
  const host::Outcome band = Op("GetPrintBand", {0, 8});
  EXPECT_EQ(band.value("band"), 0u);
  EXPECT_EQ(band.value("rowbytes"), 40u);
}

}  // namespace
}  // namespace cgatest
