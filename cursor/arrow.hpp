// The arrow cursor: a fixed 8 x 15 image drawn straight into the frame over
// whatever lies there, with the bytes under it saved in CursorSave.
#pragma once

#include <array>
#include <cstdint>

namespace cga {

// One row of the arrow in the frame's pixel format, two bytes a mask. The
// new frame value is (old AND screen) OR cursor: screen 11 and cursor 00
// leave a pixel alone, screen 00 and cursor 11 make it colour 3, both 00
// make it black.
struct ArrowMaskRow {
  std::array<uint8_t, 2> screen;
  std::array<uint8_t, 2> cursor;
};

//                                                      pixels 0-7 (. = transparent)
inline constexpr std::array<ArrowMaskRow, 15> ArrowMasks = {{
    {{0x0F, 0xFF}, {0xC0, 0x00}},  //  3 0 . . . . . .
    {{0x03, 0xFF}, {0xF0, 0x00}},  //  3 3 0 . . . . .
    {{0x00, 0xFF}, {0xFC, 0x00}},  //  3 3 3 0 . . . .
    {{0x00, 0x3F}, {0xFF, 0x00}},  //  3 3 3 3 0 . . .
    {{0x00, 0x0F}, {0xFF, 0xC0}},  //  3 3 3 3 3 0 . .
    {{0x00, 0x03}, {0xFF, 0xF0}},  //  3 3 3 3 3 3 0 .
    {{0x00, 0x00}, {0xFF, 0xFC}},  //  3 3 3 3 3 3 3 0
    {{0x00, 0x00}, {0xFF, 0x00}},  //  3 3 3 3 0 0 0 0
    {{0x00, 0x0F}, {0xF3, 0xC0}},  //  3 3 0 3 3 0 . .
    {{0x00, 0x0F}, {0xC3, 0xC0}},  //  3 0 0 3 3 0 . .
    {{0x3C, 0x03}, {0x00, 0xF0}},  //  0 . . 0 3 3 0 .
    {{0xFC, 0x03}, {0x00, 0xF0}},  //  . . . 0 3 3 0 .
    {{0xFF, 0x00}, {0x00, 0x3C}},  //  . . . . 0 3 3 0
    {{0xFF, 0x00}, {0x00, 0x3C}},  //  . . . . 0 3 3 0
    {{0xFF, 0x00}, {0x00, 0x00}},  //  . . . . 0 0 0 0
}};

// Saves the frame bytes under the first `rows` rows of the arrow (1 to 15)
// into CursorSave and draws them with the arrow's top-left pixel at device
// (x, y). Precondition: 0 <= x <= maximum x - 7, 0 <= y and
// y + rows - 1 <= maximum y.
void DrawArrow(uint8_t rows, int16_t x, int16_t y);

// Writes the bytes CursorSave holds back where they came from.
void RestoreArrow();

}  // namespace cga
