// The frame layout and single pixels, called directly: the row table, the
// bank interleave, the pixel packing, the paint and XOR combinations, and
// the platform's frame writes under the write guard.
#include "platform/platform.hpp"
#include "raster/frame_layout.hpp"
#include "raster/pixel.hpp"
#include "tests/driver_fixture.hpp"
#include "tests/native_fixture.hpp"

namespace cgatest {
namespace {

TEST(NativeFrameLayout, RowTableAndRowStepFollowTheBankInterleave) {
  EXPECT_EQ(cga::ScanLineTable[0], 0x4000);
  EXPECT_EQ(cga::ScanLineTable[1], 0x6000);
  EXPECT_EQ(cga::ScanLineTable[2], 0x4050);
  EXPECT_EQ(cga::ScanLineTable[3], 0x6050);
  EXPECT_EQ(cga::ScanLineTable[199], 0x7EF0);
  EXPECT_EQ(cga::StepDown(0x4000), 0x6000);
  EXPECT_EQ(cga::StepDown(0x6000), 0x4050);
  // Walking down any column by steps visits exactly the rows of the table.
  for (uint16_t column : {0, 37, 79}) {
    uint16_t at = static_cast<uint16_t>(cga::ScanLineTable[0] + column);
    for (int y = 1; y < cga::kScreenRows; ++y) {
      at = cga::StepDown(at);
      ASSERT_EQ(at, cga::ScanLineTable[static_cast<size_t>(y)] + column) << "row " << y;
    }
  }
}

TEST(NativeFrameLayout, PixelAddressOfTheLastPixel) {
  const cga::PixelPosition p = cga::PixelAddress(319, 199);
  EXPECT_EQ(p.offset, 0x7EF0 + 79);
  EXPECT_EQ(p.position, 3);
}

class NativePixels : public DriverTest {
 protected:
  void SetUp() override {
    Load();
    Open();
    AttachDriver(h());
  }
  void Plot(int x, int y) { cga::PlotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)); }
  Frame F() { return h().frame(); }
};

TEST_F(NativePixels, PaintSceneLandsInTheInterleavedRows) {
  h().invoke("SetColour", {1});  // pixel value 1
  Plot(0, 0);
  Plot(5, 1);
  Plot(6, 2);
  h().invoke("SetColour", {4});  // pixel value 2
  Plot(7, 3);
  Plot(0, 0);  // 1 painted over by 2 gives 3
  h().invoke("SetColour", {0});
  Plot(1, 0);  // colour 0 paints nothing
  EXPECT_EQ(Picture(Shot(), 0, 0, 8, 4),
            "3000    \n"
            "    0100\n"
            "    0010\n"
            "    0002\n");
  const Frame f = F();
  EXPECT_EQ(f[0x0000], 0b11000000);  // row 0, bank 0
  EXPECT_EQ(f[0x2001], 0b00010000);  // row 1, bank 1, byte 1, position 1
  EXPECT_EQ(f[0x0051], 0b00000100);  // row 2, bank 0 one row down
  EXPECT_EQ(f[0x2051], 0b00000010);  // row 3
}

TEST_F(NativePixels, CornersOfTheScreen) {
  h().invoke("SetColour", {6});  // pixel value 3
  Plot(0, 0);
  Plot(319, 0);
  Plot(0, 199);
  Plot(319, 199);
  const Frame f = F();
  EXPECT_EQ(f[0x0000], 0xC0);
  EXPECT_EQ(f[0x004F], 0x03);
  EXPECT_EQ(f[0x3EF0], 0xC0);
  EXPECT_EQ(f[0x3F3F], 0x03);
}

TEST_F(NativePixels, XorTurnsEachPixelIntoThreeMinusItAndTwiceRestoresTheFrame) {
  h().invoke("SetColour", {1});
  for (int x = 0; x < 4; ++x) Plot(x, 10);
  const Frame before = F();
  h().invoke("SetXorMode", {});
  h().invoke("SetColour", {15});  // fill 0xFF
  for (int x = 2; x < 6; ++x) Plot(x, 10);
  EXPECT_EQ(Picture(Shot(), 0, 10, 8, 1), "11223300\n");
  for (int x = 2; x < 6; ++x) Plot(x, 10);
  EXPECT_EQ(F(), before);
}

TEST_F(NativePixels, PointsOffTheScreenAreNotPlotted) {
  h().invoke("SetColour", {6});
  for (auto [x, y] : {std::pair{-1, 0}, {320, 0}, {0, -1}, {0, 200}, {32767, 32767}, {-32768, 5}}) {
    Plot(x, y);
  }
  const Frame f = F();
  EXPECT_EQ(std::count(f.begin(), f.end(), 0), static_cast<long>(f.size()));
}

using NativeFrameAccess = DriverTest;

TEST_F(NativeFrameAccess, FrameWriteOutsideVideoMemoryIsAFault) {
  Load();
  AttachDriver(h());
  cga::Platform::frame().write(0x3FFF, 0xFF);  // one byte below the frame
  cga::Platform::frame().write(0x8000, 0xFF);  // one byte above it
  cga::Platform::frame().write(0x4000, 0xFF);  // the frame's first byte: fine
  ASSERT_EQ(pc().guard().faults().size(), 2u);
  EXPECT_EQ(pc().guard().faults()[0].address, 0xB7FFFu);
  EXPECT_EQ(pc().guard().faults()[1].address, 0xBC000u);
  EXPECT_EQ(pc().memory().read8(0xB7FFF), 0);
  EXPECT_EQ(pc().memory().read8(0xB8000), 0xFF);
  pc().guard().clearFaults();
}

}  // namespace
}  // namespace cgatest
