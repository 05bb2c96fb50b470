#include "text/glyph.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "text/bitmap_font.hpp"

namespace cga {

namespace {

constexpr int kBarRowsAbove = 9;  // the bar's row above the cell's bottom row
constexpr int kCellRows = 8;

// The frame offsets of byte 0 of a cell's rows, bottom row first, and of
// its bar row; the same for every cell of a string.
struct CellRows {
  uint16_t row[kCellRows];
  uint16_t bar;  // 0 when the bar would fall above row 0
};

CellRows RowsOfCells(int16_t y) {
  CellRows rows{};
  for (int r = 0; r < kCellRows; ++r) rows.row[r] = ScanLineTable[static_cast<uint16_t>(y - r)];
  rows.bar = y >= kBarRowsAbove ? ScanLineTable[static_cast<uint16_t>(y - kBarRowsAbove)] : 0;
  return rows;
}

// The 8 pixels from pixel `shift` of the byte at offset: two bytes when the
// row is byte-aligned, else three bytes shifted right by 2 * shift bits.
// Background fields are 00 and change nothing in either mode.
template <WriteMode Mode, bool Aligned>
[[gnu::always_inline]] inline void CombineRow(uint16_t offset, unsigned shift, uint8_t left,
                                              uint8_t right, uint8_t fill) {
  if constexpr (Aligned) {
    CombineByte<Mode>(offset, static_cast<uint8_t>(left & fill));
    CombineByte<Mode>(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(right & fill));
  } else {
    const uint32_t bits =
        (static_cast<uint32_t>(left) << 16 | static_cast<uint32_t>(right) << 8) >> (2 * shift);
    CombineByte<Mode>(offset, static_cast<uint8_t>((bits >> 16) & fill));
    CombineByte<Mode>(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>((bits >> 8) & fill));
    CombineByte<Mode>(static_cast<uint16_t>(offset + 2), static_cast<uint8_t>(bits & fill));
  }
}

template <WriteMode Mode, bool Aligned>
void DrawCells(const uint8_t* codes, uint16_t count, uint16_t column, unsigned shift,
               const CellRows& rows, uint8_t fill) {
  for (; count != 0; --count, ++codes, column = static_cast<uint16_t>(column + 2)) {
    const uint8_t code = *codes;
    if ((code & 0x7F) < kFirstGlyphCode) continue;
    const uint8_t* glyph = &BitmapFont[((code & 0x7F) - kFirstGlyphCode) * kBitmapGlyphBytes];
    for (int r = 0; r < kCellRows; ++r, glyph += 2) {
      CombineRow<Mode, Aligned>(static_cast<uint16_t>(rows.row[r] + column), shift, glyph[0],
                                glyph[1], fill);
    }
    if ((code & kBarBit) != 0 && rows.bar != 0) {
      CombineRow<Mode, Aligned>(static_cast<uint16_t>(rows.bar + column), shift, 0xFF, 0xFF, fill);
    }
  }
}

// The write mode and the cells' pixel position within a byte are the same
// for the whole string: both are chosen once.
template <WriteMode Mode>
void DrawCellsIn(const uint8_t* codes, uint16_t count, int16_t x, const CellRows& rows,
                 uint8_t fill) {
  const auto column = static_cast<uint16_t>(x >> 2);
  const auto shift = static_cast<unsigned>(x & 3);
  if (shift == 0) {
    DrawCells<Mode, true>(codes, count, column, shift, rows, fill);
  } else {
    DrawCells<Mode, false>(codes, count, column, shift, rows, fill);
  }
}

}  // namespace

void DrawGlyphs(const uint8_t* codes, uint16_t count, int16_t x, int16_t y) {
  const RasterState& raster = Data().raster;
  const CellRows rows = RowsOfCells(y);
  WithWriteMode(raster.writeMode, [&](auto m) {
    DrawCellsIn<decltype(m)::value>(codes, count, x, rows, raster.fillByte);
  });
}

void DrawGlyph(uint8_t code, int16_t x, int16_t y) {
  DrawGlyphs(&code, 1, x, y);
}

}  // namespace cga
