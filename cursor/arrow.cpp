#include "cursor/arrow.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/pixel.hpp"

namespace cga {

// Builds every row's masks shifted right by `shift` bits (0, 2, 4 or 6)
// into three bytes: the screen mask with 1 bits shifted in at both ends,
// the cursor mask with 0 bits. On a byte boundary the third byte leaves
// its pixels alone, and is not drawn.
void DrawArrow(uint8_t rows, int16_t x, int16_t y) {
  CursorSave& save = Data().cursorSave;
  const PixelPosition p = PixelAddress(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  save.framePosition = p.offset;
  save.rows = rows;
  const auto shift = static_cast<uint8_t>(2 * p.position);
  save.bytesPerRow = shift == 0 ? 2 : 3;
  for (int r = 0; r < kArrowRows; ++r) {
    const ArrowMaskRow& m = ArrowMasks[r];
    const uint32_t screen =
        (0xFF0000FFu | uint32_t{m.screen[0]} << 16 | uint32_t{m.screen[1]} << 8) >> shift;
    const uint32_t cursor = (uint32_t{m.cursor[0]} << 16 | uint32_t{m.cursor[1]} << 8) >> shift;
    for (int i = 0; i < 3; ++i) {
      save.screenMask[3 * r + i] = static_cast<uint8_t>(screen >> (16 - 8 * i));
      save.cursorMask[3 * r + i] = static_cast<uint8_t>(cursor >> (16 - 8 * i));
    }
  }
  const auto frame = Platform::frame();
  uint16_t offset = p.offset;
  uint8_t* saved = save.saved.data();
  for (int r = 0; r < rows; ++r) {
    for (int i = 0; i < save.bytesPerRow; ++i) {
      const uint16_t at = static_cast<uint16_t>(offset + i);
      const uint8_t old = frame.read(at);
      *saved++ = old;
      // Read to be saved anyway, a byte the arrow leaves as it is (one
      // under its transparent pixels only, say) is not written.
      const uint8_t now = OverlayByte(old, save.screenMask[3 * r + i], save.cursorMask[3 * r + i]);
      if (now != old) frame.write(at, now);
    }
    offset = StepDown(offset);
  }
}

void RestoreArrow() {
  const CursorSave& save = Data().cursorSave;
  const auto frame = Platform::frame();
  uint16_t offset = save.framePosition;
  const uint8_t* saved = save.saved.data();
  for (int r = 0; r < save.rows; ++r) {
    for (int i = 0; i < save.bytesPerRow; ++i) {
      frame.write(static_cast<uint16_t>(offset + i), *saved++);
    }
    offset = StepDown(offset);
  }
}

}  // namespace cga
