#include "tests/driver_fixture.hpp"

#include "platform/native/native_context.hpp"

namespace cgatest {

int PixelAt(const Frame& frame, int x, int y) {
  const int byte = (y % 2) * 0x2000 + (y / 2) * 80 + x / 4;
  return (frame[static_cast<size_t>(byte)] >> (6 - 2 * (x % 4))) & 3;
}

std::string Picture(const Frame& frame, int x, int y, int w, int h) {
  std::string s;
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      const int p = PixelAt(frame, col, row);
      s += p == 0 ? '.' : static_cast<char>('0' + p);
    }
    s += '\n';
  }
  return s;
}

DriverTest::DriverTest(host::HostConfig config)
    : backend_(host::makeNativeBackend()), host_(std::make_unique<host::Host>(*backend_, config)) {}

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
  EXPECT_EQ(out.value("status"), 0u);
  return out;
}

void DriverTest::AttachDriver() {
  platform::native::Attach(pc(), h().imageSegment());
}

}  // namespace cgatest
