// The screen as DeviceInfo gives it: columns 0 to maximum x, rows 0 to
// maximum y.
#pragma once

#include <cstdint>

#include "frame/driver_data.hpp"

namespace cga {

inline bool OnScreen(int16_t x, int16_t y) {
  const DeviceInfo& device = Data().device;
  return x >= 0 && y >= 0 && x <= device.maxX && y <= device.maxY;
}

}  // namespace cga
