// A string's bitmap-font cells as the glyph writers (cell_writer.hpp) take
// them: the codes, the font, the rows of the cells and where in its byte
// the first pixel lies.
#pragma once

#include <cstdint>

namespace cga {

constexpr int kCellRows = 8;

struct CellRun {
  const uint8_t* codes;  // the first code
  const uint8_t* font;   // BitmapFont
  uint16_t count;        // cells, 1 or more
  uint16_t column;       // the first cell's byte in its rows
  // Biased frame offsets of byte 0 of the cells' rows, the bottom one
  // first, then of the bar row: 0 when it would fall above row 0.
  uint16_t row[kCellRows + 1];
  uint16_t carry[kCellRows + 1];  // the writers' own, each 0 on entry
  uint16_t fill;                  // FillByte in both bytes
  uint8_t shift;                  // the cells' first pixel in its byte
  uint8_t unused;
};

// The driver file's glyph writers take the offsets of these fields from
// platform/real/assembly_facts.cpp.

}  // namespace cga
