// DrawGlyph: one bitmap-font character straight into the frame buffer.
#pragma once

#include <cstdint>

namespace cga {

// Draws the glyph of the code's low seven bits with its cell's bottom-left
// pixel at device (x, y), in FillByte under WriteMode; bit 7 adds a bar on
// row y - 9 over columns x to x + 7. Codes whose low seven bits are below
// 0x20 draw nothing, not even the bar. It neither clips nor maps.
// Precondition: the cell, columns x to x + 7 and rows y - 7 to y, lies on
// the screen. A bar that would fall above row 0 is dropped.
void DrawGlyph(uint8_t code, int16_t x, int16_t y);

// Draws count glyphs from codes[0] on, cell i at device (x + 8i, y), as
// DrawGlyph does each. Precondition: every cell lies on the screen.
void DrawGlyphs(const uint8_t* codes, uint16_t count, int16_t x, int16_t y);

}  // namespace cga
