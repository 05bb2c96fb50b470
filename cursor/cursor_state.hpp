// CursorState: which cursor is shown and where the crosshair stands.
// CursorSave: the frame bytes under the arrow and the arrow's masks shifted
// to its pixel position. Both live in the driver's data; the cursor never
// uses SaveBuffer.
#pragma once

#include <array>
#include <cstdint>

namespace cga {

constexpr int kArrowRows = 15;
constexpr int kArrowSaveBytes = 48;  // 16 rows of 3 bytes

struct CursorState {
  int16_t crossX, crossY;  // world point of the crosshair last shown
  uint8_t shown;           // 1 while a cursor is on the screen
  uint8_t style;           // 0 arrow, any other value crosshair
  int16_t halfSize;        // crosshair arm in world units
};

struct CursorSave {
  uint16_t framePosition;                      // biased frame offset of the arrow's top-left pixel
  uint8_t bytesPerRow;                         // 2 on a byte boundary, else 3
  uint8_t rows;                                // rows drawn, 1 to 15
  std::array<uint8_t, kArrowSaveBytes> saved;  // frame bytes, row after row
  std::array<uint8_t, kArrowSaveBytes> cursorMask;  // shifted, 3 bytes a row
  std::array<uint8_t, kArrowSaveBytes> screenMask;  // shifted, 3 bytes a row
};

constexpr CursorState kInitialCursorState = {
    .crossX = 0,
    .crossY = 0,
    .shown = 0,
    .style = 0,
    .halfSize = 10,
};

constexpr CursorSave kInitialCursorSave = {
    .framePosition = 0,
    .bytesPerRow = 0,
    .rows = 0,
    .saved = {},
    .cursorMask = {},
    .screenMask = {},
};

}  // namespace cga
