#include "image/blit_mono.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/pixel.hpp"

namespace cga {

namespace {

// A row that starts s pixels into its first frame byte is shifted right by
// s bits on the way; the bits shifted out of the last image byte give one
// more frame byte (the frame byte after it would carry no set bits and is
// left alone). Each image byte's two frame bytes come from a table of the
// four-pixel patterns in the fill byte, and a frame byte with no pixel set
// is not touched.
template <WriteMode Mode>
void BlitRows(FarPtr source, uint16_t rows, uint16_t bytesPerRow, uint16_t offset, uint8_t shift,
              uint8_t fillByte) {
  const auto frame = Platform::frame();
  uint8_t coloured[16];
  for (int n = 0; n < 16; ++n) coloured[n] = static_cast<uint8_t>(ExpandTable[n] & fillByte);
  uint16_t read = 0;
  for (; rows != 0; --rows) {
    uint16_t at = offset;
    unsigned previous = 0;
    for (uint16_t i = 0; i < bytesPerRow; ++i, at = static_cast<uint16_t>(at + 2)) {
      const unsigned current = Platform::farRead8(source, read++);
      const auto bits = static_cast<uint8_t>((previous << 8 | current) >> shift);
      PutBits<Mode>(frame, at, coloured[bits >> 4]);
      PutBits<Mode>(frame, static_cast<uint16_t>(at + 1), coloured[bits & 0x0F]);
      previous = current;
    }
    if (shift != 0) PutBits<Mode>(frame, at, coloured[(previous << (8 - shift) >> 4) & 0x0F]);
    offset = StepDown(offset);
  }
}

}  // namespace

void BlitMonoRows(FarPtr first, uint16_t rows, uint16_t bytesPerRow, int16_t x, int16_t y) {
  const PixelPosition p = PixelAddress(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  const RasterState& r = Data().raster;
  WithWriteMode(r.writeMode, [&](auto m) {
    BlitRows<decltype(m)::value>(first, rows, bytesPerRow, p.offset, p.position, r.fillByte);
  });
}

}  // namespace cga
