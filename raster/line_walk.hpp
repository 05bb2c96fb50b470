// The error-term walk along a sloping line: one step along the major axis
// per pixel, a step along the minor axis when the error term is above 0.
// At an exact midpoint (error term 0) the minor axis stays, so the pixels
// depend only on the ends, not on their order. The walk moves a pen (see
// frame_pen.hpp): moveTo(x, y) once, then plot() at each pixel and
// right(), left(), down() or up() between them.
#pragma once

#include <utility>

namespace cga {

inline int Distance(int a, int b) {
  return a < b ? b - a : a - b;
}

// Plots each pixel from (x1, y1) to (x2, y2), both included, starting at
// the left end. Precondition: |x2 - x1| >= |y2 - y1|.
template <class Pen>
inline void WalkXMajor(int x1, int y1, int x2, int y2, Pen& pen) {
  const int dx = Distance(x1, x2);
  const int dy = Distance(y1, y2);
  const int straight = 2 * dy;
  const int diagonal = 2 * dy - 2 * dx;
  int err = 2 * dy - dx;
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const bool down = y2 >= y1;
  pen.moveTo(x1, y1);
  for (int x = x1;; ++x) {
    pen.plot();
    if (x >= x2) return;
    pen.right();
    if (err > 0) {
      if (down) {
        pen.down();
      } else {
        pen.up();
      }
      err += diagonal;
    } else {
      err += straight;
    }
  }
}

// The same with the axes exchanged, starting at the top end.
// Precondition: |y2 - y1| >= |x2 - x1|.
template <class Pen>
inline void WalkYMajor(int x1, int y1, int x2, int y2, Pen& pen) {
  const int dx = Distance(x1, x2);
  const int dy = Distance(y1, y2);
  const int straight = 2 * dx;
  const int diagonal = 2 * dx - 2 * dy;
  int err = 2 * dx - dy;
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const bool right = x2 >= x1;
  pen.moveTo(x1, y1);
  for (int y = y1;; ++y) {
    pen.plot();
    if (y >= y2) return;
    pen.down();
    if (err > 0) {
      if (right) {
        pen.right();
      } else {
        pen.left();
      }
      err += diagonal;
    } else {
      err += straight;
    }
  }
}

}  // namespace cga
