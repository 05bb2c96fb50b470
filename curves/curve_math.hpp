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

// IntegerRoot(rho * rho - y * y) for the rows y, y + 1, y + 2, ... of a
// ring edge, each from the one before: the root moves by a step or a few
// as the row does, where IntegerRoot would start afresh. A row beyond the
// ring (|y| > rho) gives the root of 0. Precondition: 0 < rho <= 32767 and
// every row within the signed 16-bit range.
class RingRoots {
 public:
  explicit RingRoots(int16_t rho) : rho_(rho) {}
  // The root of row y, from which next() goes on.
  void start(int32_t y) {
    rest_ = static_cast<int32_t>(rho_) * rho_ - y * y;
    y_ = y;
    root_ = IntegerRoot(static_cast<uint32_t>(rest_ < 0 ? 0 : rest_));
  }
  // To the next row: the one root r >= 1 with r (r - 1) <= n < r (r + 1).
  void next() {
    rest_ -= 2 * y_ + 1;
    ++y_;
    const int32_t n = rest_ < 0 ? 0 : rest_;
    while (root_ * (root_ + 1) <= n) ++root_;
    while (root_ * (root_ - 1) > n) --root_;
  }
  int32_t root() const { return root_; }

 private:
  int16_t rho_;
  int32_t rest_ = 0;  // rho * rho - y * y
  int32_t y_ = 0;
  int32_t root_ = 1;
};

// |v| * rho / len rounded half up, with the sign of v. Preconditions:
// rho >= 0 and len >= 1.
int16_t ScaleComponent(int16_t v, int16_t rho, uint16_t len);

// The length of (dx, dy), within 1 of the true length, at least 1.
uint16_t LineLength(int16_t dx, int16_t dy);

// Half of w * c / len rounded to nearest, truncated: one component of the
// half-width offset of a line of width w. Precondition: len >= 1.
int16_t HalfOffset(int32_t w, int32_t c, uint16_t len);

}  // namespace cga
