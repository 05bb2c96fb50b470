// The driver's data as it stands in the loaded image, read from memory
// without a call, for what cgahost tells the user about the state a script
// left (the clip window, the zoom factor).
#pragma once

#include "frame/driver_data.hpp"
#include "host/host.hpp"

namespace cgahost {

// The image start holds a far pointer to the device name (offset 3), and
// the driver's data begins with DeviceInfo, whose field that name is.
cga::DriverData driverDataOf(const host::Host& host);

}  // namespace cgahost
