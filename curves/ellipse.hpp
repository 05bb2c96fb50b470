// The ellipse as the shapes that use it draw it: the caps of wide lines.
#pragma once

#include <cstdint>

#include "state/mapping.hpp"

namespace cga {

// Draws what DrawEllipse(cx, cy, rx, ry, fill) draws, without the current
// position, and returns where DrawEllipse leaves it: the centre, or the
// right end of a filled circle's last span, or the far end of a filled
// stadium's body.
WorldPoint DrawEllipseShape(int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint8_t fill);

}  // namespace cga
