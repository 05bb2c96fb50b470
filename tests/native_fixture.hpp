// The native-only tests (cga_native_tests): they call the driver core
// directly, which only the native driver can take, so their binary always
// runs on it, whatever CGA_BACKEND says.
#pragma once

#include "host/host.hpp"

namespace cgatest {

// Points the platform layer at this host's driver, so that the core's
// routines called directly draw into its frame.
void AttachDriver(host::Host& host);

}  // namespace cgatest
