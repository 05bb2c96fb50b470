// A host with the driver loaded, for tests that go through the dispatch
// table, and helpers to look at the frame.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "frame/driver_data.hpp"
#include "host/backend.hpp"
#include "host/host.hpp"

namespace cgatest {

using sim::Frame;

// The byte of video memory that holds row y's byte `column` (0 to 79):
// even rows in the first 8 KB bank, odd rows in the second, 80 bytes a row.
size_t FrameOffset(int column, int y);

// Pixel value 0-3 of device pixel (x, y) in a CGA frame.
int PixelAt(const Frame& frame, int x, int y);

// A frame and which of its bytes the driver wrote (1) since the map was
// last cleared.
struct Screen {
  Frame bytes{};
  sim::VideoWrites::Map written{};
};
Screen ScreenOf(const host::Host& host);

// Rows of the screen from (x, y), w pixels wide and h high, one character a
// pixel: '0' to '3' for the value of a pixel whose byte the driver wrote, a
// space for one it never touched; rows end in '\n'.
std::string Picture(const Screen& screen, int x, int y, int w, int h);
// The picture from (x, y) of the size of `expected`, to compare with it.
std::string PictureLike(const Screen& screen, int x, int y, std::string_view expected);
// The pixels of a picture that are not 0 nor untouched.
int InkIn(std::string_view picture);

// The driver the tests run against. The driver tests (cga_driver_tests)
// and the host tests take the one named by the environment variable
// CGA_BACKEND: "native" (the default) or "emulator", the real driver file
// run in the x86 emulator (backend_from_environment.cpp); the native-only
// tests, which call the driver core directly, always take the native
// driver (native_fixture.cpp).
bool UsingEmulator();
std::unique_ptr<host::Backend> MakeBackendUnderTest();

// Whether the test pictures can tell untouched pixels from pixels the
// driver wrote 0 to: always on the emulator, on the native driver only in a
// build that tracks frame writes (CGA_TRACK_FRAME_WRITES, the check preset).
bool FrameWritesSeen();

// A test of the driver through the dispatch table. On the native driver of
// a build that does not track frame writes it is skipped, saying so: its
// pictures would show written pixels as untouched.
class DriverTest : public ::testing::Test {
 protected:
  explicit DriverTest(host::HostConfig config = {});
  void TearDown() override;  // fails the test on any write-guard fault

  host::Host& h() { return *host_; }
  sim::Pc& pc() { return host_->pc(); }
  // The frame and the bytes the driver wrote since the test began or
  // since ForgetWrites.
  Screen Shot() const { return ScreenOf(*host_); }
  void ForgetWrites() { pc().videoWrites().clear(); }
  // Loads the driver quietly (no resize, no notice).
  host::LoadOutcome Load(uint16_t magic = 0xA55A);
  // Opens the display with the given largest zoom factor; expects status 0.
  host::Outcome Open(int largestFactor = 1);
  // The driver's data area as it stands in the loaded image. DriverData
  // begins with DeviceInfo, whose device name the image start points to.
  cga::DriverData DriverState() const;

  std::unique_ptr<host::Backend> backend_;
  std::unique_ptr<host::Host> host_;
};

}  // namespace cgatest
