// A sloping line as the platform's line walkers take it: the error-term
// walk of line_walk.hpp worked out for the frame. The walk starts at the
// left end (lines at least as wide as they are high, walked right a pixel
// at a time) or the top end (the others, walked down a row at a time); at
// each move the minor axis steps as well while the error term is above 0.
#pragma once

#include <cstdint>

namespace cga {

struct LineSteps {
  uint32_t offset;    // biased frame offset of the first pixel's byte
  uint32_t moves;     // pixels after the first, at least 1
  int32_t err;        // error term before the first move
  int32_t straight;   // added when the minor axis stays
  int32_t diagonal;   // added when it steps
  uint8_t mask;       // the first pixel's mask
  uint8_t fillByte;   // the colour in all four pixels
  uint8_t minorStep;  // 1: down (walking right) or right (walking down); 0: up or left
  uint8_t unused;
};

// Fields the line walkers of the driver file read by offset.
static_assert(sizeof(LineSteps) == 24);

}  // namespace cga
