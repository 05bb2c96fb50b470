#include "text/glyph.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/pixel.hpp"
#include "text/bitmap_font.hpp"

namespace cga {

namespace {

constexpr int kBarRowsAbove = 9;  // the bar's row above the cell's bottom row

// Background fields are 00 and change nothing in either mode, so a zero
// byte is not written at all.
void Combine(WriteMode mode, uint16_t offset, uint8_t bits) {
  if (bits != 0) CombineByte(mode, offset, bits);
}

// The 8 pixels from pixel `shift` of the byte at offset: two bytes when
// the row is byte-aligned, else three bytes shifted right by 2 * shift bits.
void CombineRow(WriteMode mode, uint16_t offset, uint8_t shift, uint8_t left, uint8_t right,
                uint8_t fill) {
  if (shift == 0) {
    Combine(mode, offset, static_cast<uint8_t>(left & fill));
    Combine(mode, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(right & fill));
    return;
  }
  const uint32_t bits =
      (static_cast<uint32_t>(left) << 16 | static_cast<uint32_t>(right) << 8) >> (2 * shift);
  Combine(mode, offset, static_cast<uint8_t>((bits >> 16) & fill));
  Combine(mode, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>((bits >> 8) & fill));
  Combine(mode, static_cast<uint16_t>(offset + 2), static_cast<uint8_t>(bits & fill));
}

}  // namespace

void DrawGlyph(uint8_t code, int16_t x, int16_t y) {
  if ((code & 0x7F) < kFirstGlyphCode) return;
  const RasterState& raster = Data().raster;
  const uint8_t* glyph = &BitmapFont[((code & 0x7F) - kFirstGlyphCode) * kBitmapGlyphBytes];
  const auto column = static_cast<uint16_t>(x >> 2);
  const auto shift = static_cast<uint8_t>(x & 3);
  for (int16_t row = 0; row < 8; ++row, glyph += 2) {
    const auto offset = static_cast<uint16_t>(ScanLineTable[y - row] + column);
    CombineRow(raster.writeMode, offset, shift, glyph[0], glyph[1], raster.fillByte);
  }
  if ((code & kBarBit) != 0 && y >= kBarRowsAbove) {
    const auto offset = static_cast<uint16_t>(ScanLineTable[y - kBarRowsAbove] + column);
    CombineRow(raster.writeMode, offset, shift, 0xFF, 0xFF, raster.fillByte);
  }
}

}  // namespace cga
