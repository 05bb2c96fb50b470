// Turning and mirroring a one-bit source image into SaveBuffer.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"

namespace cga {

// Builds the source image (lastColumn + 1 pixels by lastRow + 1 rows, in
// the bitmap format) turned by the orientation code in SaveBuffer: the
// turned image from offset 0, and for codes with bit 2 set the source
// mirrored top to bottom from offset 0x2000 first. Returns the address of
// the image to draw. Returns a null pointer and writes nothing when no
// SaveBuffer is held, when the source is empty or when the turned image or
// the mirrored copy would not fit its 8 KB half. Precondition: code != 0.
FarPtr OrientBitmap(FarPtr source, int16_t lastColumn, int16_t lastRow, uint8_t code);

}  // namespace cga
