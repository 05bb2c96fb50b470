/*
 * Runs each test on a host built around the backend under test, and turns CGA memory into
 * character pictures that tests compare with literals. Pixel values and the map of written bytes
 * are both looked up through FrameOffset, so the two agree on the bank layout. Load must come
 * before Open, and before DriverState, which follows pointers in the loaded image.
 */
#include "tests/driver_fixture.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace cgatest {

size_t FrameOffset(int column, int y) {
  // Column 3 of row 5 is 0x2000 + 2 * 80 + 3 = 8355.
  return static_cast<size_t>((y % 2) * 0x2000 + (y / 2) * 80 + column);
}

int PixelAt(const Frame& frame, int x, int y) {
  // The leftmost pixel sits in the top two bits: x = 5 is in byte 1, shifted right by 4.
  return (frame[FrameOffset(x / 4, y)] >> (6 - 2 * (x % 4))) & 3;
}

Screen ScreenOf(const host::Host& host) {
  return {host.frame(), host.pc().videoWrites().map()};
}

std::string Picture(const Screen& screen, int x, int y, int w, int h) {
  std::string s;
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      const bool written = screen.written[FrameOffset(col / 4, row)] != 0;
      s += written ? static_cast<char>('0' + PixelAt(screen.bytes, col, row)) : ' ';
    }
    s += '\n';
  }
  return s;
}

std::string PictureLike(const Screen& screen, int x, int y, std::string_view expected) {
  const size_t width = expected.find('\n');
  if (width == std::string_view::npos) return "not a picture: " + std::string(expected);
  // "012\n333\n" gives width 3 and 8 / 4 = 2 rows; without the final newline, 7 / 4 would drop the
  // last row.
  return Picture(screen, x, y, static_cast<int>(width),
                 static_cast<int>(expected.size() / (width + 1)));
}

int InkIn(std::string_view picture) {
  return static_cast<int>(
      std::count_if(picture.begin(), picture.end(), [](char p) { return p >= '1' && p <= '3'; }));
}

bool FrameWritesSeen() {
#if defined(CGA_TRACK_FRAME_WRITES)
  return true;
#else
  return UsingEmulator();
#endif
}

namespace {

// A skip recorded while the fixture is made: gtest then runs SetUp but not
// the test's body.
void SkipUnlessFrameWritesSeen() {
  if (FrameWritesSeen()) return;
  GTEST_SKIP() << "this test needs the build that tracks the native driver's frame writes "
                  "(CGA_TRACK_FRAME_WRITES, the check preset); its emulator/ run needs none";
}

}  // namespace

// The header declares backend_ before host_, so the backend is made first and outlives the host
// built on it.
DriverTest::DriverTest(host::HostConfig config)
    : backend_(MakeBackendUnderTest()), host_(std::make_unique<host::Host>(*backend_, config)) {
  pc().videoWrites().setTracking(true);
  SkipUnlessFrameWritesSeen();
}

cga::DriverData DriverTest::DriverState() const {
  const sim::Memory& m = host_->pc().memory();
  const uint16_t image = host_->imageSegment();
  const uint16_t name = m.read16(image, 3);
  const uint16_t segment = m.read16(image, 5);
  uint8_t bytes[sizeof(cga::DriverData)];
  // The name's offset less its place within DriverData gives the start of the structure.
  m.readBytes(
      sim::linear(segment, static_cast<uint16_t>(name - offsetof(cga::DriverData, device.name))),
      bytes);
  cga::DriverData data;
  std::memcpy(&data, bytes, sizeof data);
  return data;
}

void DriverTest::TearDown() {
  for (const sim::GuardFault& f : pc().guard().faults()) ADD_FAILURE() << f.describe();
}

host::LoadOutcome DriverTest::Load(uint16_t magic) {
  host::LoadOptions options;
  options.magic = magic;
  return h().load(options);
}

host::Outcome DriverTest::Open(int largestFactor) {
  host::Outcome out = h().invoke("OpenDisplay", {largestFactor});
  // A non-fatal check: the test goes on after a bad status.
  EXPECT_EQ(out.value("status"), 0u);
  return out;
}

}  // namespace cgatest
