// SavedRect: where the one rectangle that SaveRect copied into SaveBuffer
// came from, so that RestoreRect can put it back once.
#pragma once

#include <cstdint>

namespace cga {

constexpr uint8_t kSavedRectValid = 0xFF;

struct SavedRect {
  uint16_t framePosition;  // biased frame offset of the top-left byte
  uint16_t bytesPerRow;
  uint16_t rows;
  uint8_t valid;  // kSavedRectValid from SaveRect until the next RestoreRect
  uint8_t unused;
};

constexpr SavedRect kInitialSavedRect = {
    .framePosition = 0,
    .bytesPerRow = 0,
    .rows = 0,
    .valid = 0,
    .unused = 0,
};

}  // namespace cga
