#include "cursor/arrow.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/pixel.hpp"

namespace cga {

namespace {

// The masks of every row shifted right by `shift` bits (2, 4 or 6) into
// three bytes: the screen mask with 1 bits shifted in at both ends, the
// cursor mask with 0 bits.
void ShiftMasks(CursorSave& save, uint8_t shift) {
  for (int r = 0; r < kArrowRows; ++r) {
    const ArrowMaskRow& m = ArrowMasks[r];
    const uint8_t back = static_cast<uint8_t>(8 - shift);
    uint8_t* screen = &save.screenMask[3 * r];
    uint8_t* cursor = &save.cursorMask[3 * r];
    screen[0] = static_cast<uint8_t>(m.screen[0] >> shift | 0xFF << back);
    screen[1] = static_cast<uint8_t>(m.screen[1] >> shift | m.screen[0] << back);
    screen[2] = static_cast<uint8_t>(0xFF >> shift | m.screen[1] << back);
    cursor[0] = static_cast<uint8_t>(m.cursor[0] >> shift);
    cursor[1] = static_cast<uint8_t>(m.cursor[1] >> shift | m.cursor[0] << back);
    cursor[2] = static_cast<uint8_t>(m.cursor[1] << back);
  }
}

}  // namespace

void DrawArrow(uint8_t rows, int16_t x, int16_t y) {
  CursorSave& save = Data().cursorSave;
  const PixelPosition p = PixelAddress(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  save.framePosition = p.offset;
  save.rows = rows;
  const bool aligned = p.position == 0;
  save.bytesPerRow = aligned ? 2 : 3;
  if (!aligned) ShiftMasks(save, static_cast<uint8_t>(2 * p.position));
  const auto frame = Platform::frame();
  uint16_t offset = p.offset;
  uint8_t* saved = save.saved.data();
  for (int r = 0; r < rows; ++r) {
    const ArrowMaskRow& m = ArrowMasks[r];
    for (int i = 0; i < save.bytesPerRow; ++i) {
      const uint16_t at = static_cast<uint16_t>(offset + i);
      const uint8_t old = frame.read(at);
      *saved++ = old;
      const uint8_t screen = aligned ? m.screen[i] : save.screenMask[3 * r + i];
      const uint8_t cursor = aligned ? m.cursor[i] : save.cursorMask[3 * r + i];
      // Read to be saved anyway, a byte the arrow leaves as it is (one
      // under its transparent pixels only, say) is not written.
      const uint8_t now = OverlayByte(old, screen, cursor);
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
