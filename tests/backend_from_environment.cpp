// The driver of the driver tests and the host tests: the one that
// CGA_BACKEND names, so that ctest runs every driver test twice, as it is
// and with CGA_BACKEND=emulator (tests/CMakeLists.txt).
#include <cstdlib>
#include <string_view>

#include "host/emulator_backend.hpp"
#include "tests/driver_fixture.hpp"

namespace cgatest {

bool UsingEmulator() {
  const char* backend = std::getenv("CGA_BACKEND");
  return backend != nullptr && std::string_view(backend) == "emulator";
}

std::unique_ptr<host::Backend> MakeBackendUnderTest() {
  if (UsingEmulator()) return host::makeEmulatorBackendFromFile(CGA_DRIVER_FILE);
  return host::makeNativeBackend();
}

}  // namespace cgatest
