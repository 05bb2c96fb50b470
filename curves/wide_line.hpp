// The wide line with its width in 32 bits, for the filled stadium, whose
// width 2m + 1 may not fit a signed word.
#pragma once

#include <cstdint>

namespace cga {

// The low byte of the flag argument: the outline, or the filled body with
// rounded caps; any other value fills with square ends.
constexpr uint8_t kOutline = 0;
constexpr uint8_t kRoundCaps = 2;

// What DrawWideLine draws, with the width already made odd, without the
// current position; the half width width / 2 must fit a signed word.
void DrawOddWideLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t width, uint8_t flag);

}  // namespace cga
