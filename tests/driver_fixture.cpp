#include "tests/driver_fixture.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/emulator_backend.hpp"
#include "platform/native/native_context.hpp"

namespace cgatest {

size_t FrameOffset(int column, int y) {
  return static_cast<size_t>((y % 2) * 0x2000 + (y / 2) * 80 + column);
}

int PixelAt(const Frame& frame, int x, int y) {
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
  return Picture(screen, x, y, static_cast<int>(width),
                 static_cast<int>(expected.size() / (width + 1)));
}

int InkIn(std::string_view picture) {
  return static_cast<int>(
      std::count_if(picture.begin(), picture.end(), [](char p) { return p >= '1' && p <= '3'; }));
}

void RequireNativeSuite() {
  std::string_view suite =
      ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  suite.remove_prefix(suite.rfind('/') + 1);  // the prefix of a parameterized suite
  ASSERT_TRUE(suite.starts_with("Native"))
      << "this test calls the driver core directly: its suite's name must begin with Native, "
         "which the emulator run leaves out";
  ASSERT_FALSE(UsingEmulator()) << "a Native test ran on the emulator: see tests/CMakeLists.txt";
}

bool UsingEmulator() {
  const char* backend = std::getenv("CGA_BACKEND");
  return backend != nullptr && std::string_view(backend) == "emulator";
}

std::unique_ptr<host::Backend> MakeBackendUnderTest() {
  if (UsingEmulator()) return host::makeEmulatorBackendFromFile(CGA_DRIVER_FILE);
  return host::makeNativeBackend();
}

DriverTest::DriverTest(host::HostConfig config)
    : backend_(MakeBackendUnderTest()), host_(std::make_unique<host::Host>(*backend_, config)) {
  pc().videoWrites().setTracking(true);
}

cga::DriverData DriverTest::DriverState() const {
  const sim::Memory& m = host_->pc().memory();
  const uint16_t image = host_->imageSegment();
  const uint16_t name = m.read16(image, 3);
  const uint16_t segment = m.read16(image, 5);
  uint8_t bytes[sizeof(cga::DriverData)];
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
  EXPECT_EQ(out.value("status"), 0u);
  return out;
}

void DriverTest::AttachDriver() {
  platform::native::attach(pc(), h().imageSegment());
}

}  // namespace cgatest
