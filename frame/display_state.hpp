// Whether the driver has the display in its graphics mode, and the BIOS
// state to give back when it closes.
#pragma once

#include <cstdint>

namespace cga {

constexpr uint8_t kDisplayOpen = 0xFF;

struct DisplayState {
  uint8_t openFlag;  // 0 closed, kDisplayOpen open
  uint8_t savedMode;
  uint8_t savedPage;
  uint8_t unused;
};

constexpr DisplayState kInitialDisplayState = {
    .openFlag = 0,
    .savedMode = 0,
    .savedPage = 0,
    .unused = 0,
};

}  // namespace cga
