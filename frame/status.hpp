// StatusByte values reported by the open and memory operations.
#pragma once

#include <cstdint>

namespace cga {

constexpr uint8_t kStatusOk = 0;
constexpr uint8_t kStatusDamagedMemory = 7;  // DOS found its control blocks destroyed
constexpr uint8_t kStatusNoMemory = 8;

}  // namespace cga
