// The wide line with its width in 32 bits, for the filled stadium, whose
// width 2m + 1 may not fit a signed word.
#pragma once

#include <cstdint>

namespace cga {

// DrawWideLine with the width already made odd; the half width
// width / 2 must fit a signed word.
void DrawOddWideLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t width, uint8_t flag);

}  // namespace cga
