// A pen on the frame: the byte and the pixel mask of one device pixel,
// moved a pixel at a time without table lookups. Lines walk it pixel by
// pixel; each step costs a shift or a bank step instead of an address
// computation. Its steps are always inlined: the real image is built for
// size, and a call per step would cost more than the step. The write mode
// is read at each pixel: one walk serves both modes.
#pragma once

#include <cstdint>

#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"

namespace cga {

struct FramePen {
  WriteMode mode;
  uint8_t fillByte;
  uint16_t offset = 0;
  uint8_t mask = 0;

  // Precondition: (x, y) on the screen.
  [[gnu::always_inline]] void moveTo(int x, int y) {
    offset = static_cast<uint16_t>(ScanLineTable[static_cast<unsigned>(y)] + (x >> 2));
    mask = PixelMasks[static_cast<unsigned>(x & 3)];
  }
  [[gnu::always_inline]] void plot() const {
    CombineByte(mode, offset, static_cast<uint8_t>(mask & fillByte));
  }
  [[gnu::always_inline]] void right() {
    mask = static_cast<uint8_t>(mask >> 2);
    if (mask == 0) {
      mask = PixelMasks[0];
      ++offset;
    }
  }
  [[gnu::always_inline]] void left() {
    mask = static_cast<uint8_t>(mask << 2);
    if (mask == 0) {
      mask = PixelMasks[kPixelsPerByte - 1];
      --offset;
    }
  }
  [[gnu::always_inline]] void down() { offset = StepDown(offset); }
  [[gnu::always_inline]] void up() { offset = StepUp(offset); }
};

}  // namespace cga
