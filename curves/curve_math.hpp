// The integer geometry of arcs and wide lines: rounded square roots, scaled
// components, segment lengths and half offsets. 16-bit results, 32-bit
// intermediates, no 64-bit arithmetic.
#pragma once

#include <cstdint>

namespace cga {

// The root of n rounded to nearest, with k * k + k rounding up to k + 1 and
// 0 giving 1: the one r >= 1 with r * (r - 1) <= n < r * (r + 1). Exact for
// n below 0x3FFF8000 (roots up to 32767); larger n end as quickly with
// some value.
uint16_t IntegerRoot(uint32_t n);

// |v| * rho / len rounded half up, with the sign of v. Preconditions:
// rho >= 0 and len >= 1.
int16_t ScaleComponent(int16_t v, int16_t rho, uint16_t len);

// The length of (dx, dy), within 1 of the true length, at least 1.
uint16_t LineLength(int16_t dx, int16_t dy);

// Half of w * c / len rounded to nearest, truncated: one component of the
// half-width offset of a line of width w. Precondition: len >= 1.
int16_t HalfOffset(int32_t w, int32_t c, uint16_t len);

}  // namespace cga
