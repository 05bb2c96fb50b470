// DeviceInfo: the driver's description of the display, read by the host
// through the far pointer at image offset 3 and by every routine that tests
// against the screen edge.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"

namespace cga {

struct DeviceInfo {
  int16_t maxX;            // largest device column
  int16_t maxY;            // largest device row
  uint16_t xExtent;        // device columns; sizes and builds ScaleTable
  uint16_t colourCount;    // handed to hosts that ask at load
  FarPtr saveBuffer;       // offset 0; segment 0 while no SaveBuffer is held
  FarPtr saveBufferUpper;  // offset 0x2000; same segment as saveBuffer
  char name[20];           // NUL-terminated
};

constexpr uint16_t kSaveBufferUpperOffset = 0x2000;

constexpr DeviceInfo kDeviceInfo = {
    319, 199, 320, 4, {0, 0}, {kSaveBufferUpperOffset, 0}, "CGA 320x200 4 color",
};

}  // namespace cga
