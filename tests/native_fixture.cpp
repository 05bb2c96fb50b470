/*
 * Makes the tests run on the native backend, and attaches the platform layer to a host's machine
 * and image segment.
 */
#include "tests/native_fixture.hpp"

#include "platform/native/native_context.hpp"
#include "tests/driver_fixture.hpp"

namespace cgatest {

bool UsingEmulator() {
  return false;
}

std::unique_ptr<host::Backend> MakeBackendUnderTest() {
  return host::makeNativeBackend();
}

void AttachDriver(host::Host& host) {
  platform::native::attach(host.pc(), host.imageSegment());
}

}  // namespace cgatest
