// The map of video bytes the driver wrote, which the test pictures read:
// both drivers feed it alike.
#include "tests/backend_compare.hpp"
#include "tests/drawing_support.hpp"

namespace cgatest {
namespace {

// A line writes the bytes of its pixels; neither the host's own writes nor
// the BIOS's clearing of the screen count.
TEST_F(DrawingTest, WrittenMapHoldsTheDriversFrameWritesOnly) {
  EXPECT_EQ(FrameDifference(sim::VideoWrites::Map{}, Shot().written), "");
  pc().memory().fill(sim::kCgaMemory, 100, 0xFF);
  EXPECT_EQ(FrameDifference(sim::VideoWrites::Map{}, Shot().written), "");
  ClearFrame();
  Op("DrawLine", {5, 1, 12, 1});  // row 1: bytes 1 to 3 of the odd bank
  sim::VideoWrites::Map expected{};
  for (size_t b : {0x2001u, 0x2002u, 0x2003u}) expected[b] = 1;
  EXPECT_EQ(FrameDifference(expected, Shot().written), "");
  ForgetWrites();
  Op("DrawLine", {400, 0, 500, 0});  // outside the window
  EXPECT_EQ(FrameDifference(sim::VideoWrites::Map{}, Shot().written), "");
}

// An output record the host places in video memory is a driver write there.
TEST_F(DrawingTest, RecordsInVideoMemoryAreWrittenBytes) {
  const uint16_t words[] = {0xB800, 0x0010, 0xB800, 0x0012};  // GetScreenLimits
  h().callSlot(6, words);
  sim::VideoWrites::Map expected{};
  for (size_t b = 0x10; b < 0x14; ++b) expected[b] = 1;
  EXPECT_EQ(FrameDifference(expected, Shot().written), "");
  EXPECT_EQ(pc().memory().read16(0xB800, 0x0010), 319);
}

}  // namespace
}  // namespace cgatest
