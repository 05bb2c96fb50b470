// The error-term walk along a sloping line: one step along the major axis
// per pixel, a step along the minor axis when the error term is above 0.
// At an exact midpoint (error term 0) the minor axis stays, so the pixels
// depend only on the ends, not on their order.
#pragma once

#include <utility>

namespace cga {

inline int Distance(int a, int b) {
  return a < b ? b - a : a - b;
}

// Calls plot(x, y) for each pixel from (x1, y1) to (x2, y2), both included,
// starting at the left end. Precondition: |x2 - x1| >= |y2 - y1|.
template <class Plot>
inline void WalkXMajor(int x1, int y1, int x2, int y2, Plot&& plot) {
  const int dx = Distance(x1, x2);
  const int dy = Distance(y1, y2);
  const int straight = 2 * dy;
  const int diagonal = 2 * dy - 2 * dx;
  int err = 2 * dy - dx;
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int ystep = y2 >= y1 ? 1 : -1;
  int x = x1;
  int y = y1;
  for (;;) {
    plot(x, y);
    if (x >= x2) return;
    ++x;
    if (err > 0) {
      y += ystep;
      err += diagonal;
    } else {
      err += straight;
    }
  }
}

// The same with the axes exchanged, starting at the top end.
// Precondition: |y2 - y1| >= |x2 - x1|.
template <class Plot>
inline void WalkYMajor(int x1, int y1, int x2, int y2, Plot&& plot) {
  const int dx = Distance(x1, x2);
  const int dy = Distance(y1, y2);
  const int straight = 2 * dx;
  const int diagonal = 2 * dx - 2 * dy;
  int err = 2 * dx - dy;
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int xstep = x2 >= x1 ? 1 : -1;
  int x = x1;
  int y = y1;
  for (;;) {
    plot(x, y);
    if (y >= y2) return;
    ++y;
    if (err > 0) {
      x += xstep;
      err += diagonal;
    } else {
      err += straight;
    }
  }
}

}  // namespace cga
