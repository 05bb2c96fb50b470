#include "image/blit_mono.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/pixel.hpp"

namespace cga {

namespace {

// The eight one-bit pixels of `bits` as two frame bytes from offset on.
inline void WriteEight(WriteMode mode, uint16_t offset, uint8_t bits, uint8_t fillByte) {
  CombineByte(mode, offset, static_cast<uint8_t>(ExpandTable[bits >> 4] & fillByte));
  CombineByte(mode, static_cast<uint16_t>(offset + 1),
              static_cast<uint8_t>(ExpandTable[bits & 0x0F] & fillByte));
}

// A row that starts s pixels into its first frame byte is shifted right by
// s bits on the way; the bits shifted out of the last image byte give one
// more frame byte (the frame byte after it would carry no set bits and is
// left alone). The write mode is read at each byte: one loop serves both.
void BlitRows(FarPtr source, uint16_t rows, uint16_t bytesPerRow, uint16_t offset, uint8_t shift,
              WriteMode mode, uint8_t fillByte) {
  uint16_t read = 0;
  for (; rows != 0; --rows) {
    uint16_t at = offset;
    uint16_t previous = 0;
    for (uint16_t i = 0; i < bytesPerRow; ++i, at = static_cast<uint16_t>(at + 2)) {
      const uint16_t current = Platform::farRead8(source, read++);
      WriteEight(mode, at, static_cast<uint8_t>((previous << 8 | current) >> shift), fillByte);
      previous = current;
    }
    if (shift != 0) {
      CombineByte(
          mode, at,
          static_cast<uint8_t>(ExpandTable[(previous << (8 - shift) >> 4) & 0x0F] & fillByte));
    }
    offset = StepDown(offset);
  }
}

}  // namespace

void BlitMonoRows(FarPtr first, uint16_t rows, uint16_t bytesPerRow, int16_t x, int16_t y) {
  const PixelPosition p = PixelAddress(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  const RasterState& r = Data().raster;
  BlitRows(first, rows, bytesPerRow, p.offset, p.position, r.writeMode, r.fillByte);
}

}  // namespace cga
