// Results of platform services, the same on every platform.
#pragma once

#include <cstdint>

namespace platform {

struct DosReply {
  bool ok;
  uint16_t ax;  // segment, or the DOS error code
  uint16_t bx;  // on failure of 48h or 4Ah: largest available block
};

struct VideoMode {
  uint8_t mode;
  uint8_t page;
};

}  // namespace platform
