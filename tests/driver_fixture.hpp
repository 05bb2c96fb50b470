// A host with the driver loaded, for tests that go through the dispatch
// table, and helpers to look at the frame.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "frame/driver_data.hpp"
#include "host/backend.hpp"
#include "host/host.hpp"

namespace cgatest {

using Frame = std::array<uint8_t, sim::kCgaMemorySize>;

// Pixel value 0-3 of device pixel (x, y) in a CGA frame.
int PixelAt(const Frame& frame, int x, int y);

// Rows of the frame from (x, y), w pixels wide and h high, one character a
// pixel: '.' for 0, '1' to '3' for the other values; rows end in '\n'.
std::string Picture(const Frame& frame, int x, int y, int w, int h);

// The tests run against the driver named by the environment variable
// CGA_BACKEND: "native" (the default) or "emulator", the real driver file
// run in the x86 emulator.
bool UsingEmulator();
std::unique_ptr<host::Backend> MakeBackendUnderTest();

// For tests that call the driver core directly, which only the native
// backend allows.
#define CGA_NATIVE_ONLY()                                                      \
  do {                                                                         \
    if (::cgatest::UsingEmulator()) GTEST_SKIP() << "calls the core directly"; \
  } while (0)

class DriverTest : public ::testing::Test {
 protected:
  explicit DriverTest(host::HostConfig config = {});
  void TearDown() override;  // fails the test on any write-guard fault

  host::Host& h() { return *host_; }
  sim::Pc& pc() { return host_->pc(); }
  // Loads the driver quietly (no resize, no notice).
  host::LoadOutcome Load(uint16_t magic = 0xA55A);
  // Opens the display with the given largest zoom factor; expects status 0.
  host::Outcome Open(int largestFactor = 1);
  // The driver's data area as it stands in the loaded image. DriverData
  // begins with DeviceInfo, whose device name the image start points to.
  cga::DriverData DriverState() const;
  // Points the platform layer at this host's driver, for tests that call
  // raster routines directly (native backend only: see CGA_NATIVE_ONLY).
  void AttachDriver();

  std::unique_ptr<host::Backend> backend_;
  std::unique_ptr<host::Host> host_;
};

}  // namespace cgatest
