// One-bit image rows expanded to the frame's two-bit pixels.
#pragma once

#include <array>
#include <cstdint>

#include "frame/far_ptr.hpp"

namespace cga {

// Entry n: the four bits of n, each doubled, bit 3 giving the leftmost
// pixel; a set bit becomes the pixel field 11.
inline constexpr std::array<uint8_t, 16> ExpandTable = {
    0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F, 0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF,
};

// Draws `rows` rows of `bytesPerRow` bytes each (1 to 255), read one after
// another from `first`, downward from device row y with their first pixel
// at column x. Set bits take FillByte under WriteMode; clear bits leave the
// frame alone. Precondition: every pixel of the rows lies on the screen.
void BlitMonoRows(FarPtr first, uint16_t rows, uint16_t bytesPerRow, int16_t x, int16_t y);

}  // namespace cga
