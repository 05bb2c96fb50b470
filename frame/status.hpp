// StatusByte values reported by the open and memory operations. A failed
// SaveBuffer allocation reports the DOS error code itself (7 when DOS found
// its memory control blocks destroyed, 8 when memory ran short); a failed
// ScaleTable allocation always reports kStatusNoMemory.
#pragma once

#include <cstdint>

namespace cga {

constexpr uint8_t kStatusOk = 0;
constexpr uint8_t kStatusNoMemory = 8;  // also DOS's own code for it

}  // namespace cga
