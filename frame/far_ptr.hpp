// A real-mode far pointer as the host passes it: offset word, then segment.
#pragma once

#include <cstdint>

namespace cga {

struct FarPtr {
  uint16_t offset;
  uint16_t segment;
};

}  // namespace cga
