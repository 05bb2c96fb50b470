// GetScreenLimits and the reserved slot.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"

namespace cga {

// Both values come from the driver's device record; maxY is written second, so it stays if both
// pointers name one word.
void GetScreenLimits(FarPtr maxXDest, FarPtr maxYDest) {
  const DeviceInfo& device = Data().device;
  Platform::farWrite16(maxXDest, 0, static_cast<uint16_t>(device.maxX));
  Platform::farWrite16(maxYDest, 0, static_cast<uint16_t>(device.maxY));
}

void Reserved(uint16_t, uint16_t, uint16_t) {}

}  // namespace cga
