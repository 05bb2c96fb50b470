// The pixels a line has, as the tests' own reference: from (x1, y1) to
// (x2, y2) in walking order, from the left end when the line is at least
// as wide as high, else from the top end. After k steps along the major
// axis the minor axis has moved by k times the slope rounded to the
// nearest pixel, a half rounded back towards the first end.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace cgatest {

// Calls plot(x, y, k) for pixel k of the walk, k = 0 at the first end.
template <class Plot>
void ForEachReferencePixel(int x1, int y1, int x2, int y2, const Plot& plot) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const bool wide = dx >= dy;
  if (wide ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int major = std::max(dx, dy), minor = std::min(dx, dy);
  const int across = wide ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
  for (int k = 0; k <= major; ++k) {
    const int j = major == 0 ? 0 : (2 * k * minor + major - 1) / (2 * major);
    wide ? plot(x1 + k, y1 + across * j, k) : plot(x1 + across * j, y1 + k, k);
  }
}

}  // namespace cgatest
