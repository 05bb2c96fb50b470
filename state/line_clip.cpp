#include "state/line_clip.hpp"

#include <utility>

namespace cga {

namespace {

// Outcode bits: where a point lies beyond the window.
enum Outcode : uint8_t { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

// 8 beyond ymax, else 4 beyond ymin; plus 2 beyond xmax, else 1 beyond xmin.
uint8_t OutcodeOf(const WorldWindow& w, int16_t x, int16_t y) {
  uint8_t code = 0;
  if (y > w.ymax) {
    code = kBelow;
  } else if (y < w.ymin) {
    code = kAbove;
  }
  if (x > w.xmax) {
    code |= kRight;
  } else if (x < w.xmin) {
    code |= kLeft;
  }
  return code;
}

// a1 + (a2 - a1)(edge - b1) / (b2 - b1): 16-bit differences, a 32-bit
// product, a quotient truncated toward zero. Precondition: b1 != b2, which
// holds because exactly one of the ends lies beyond the edge.
int16_t CrossingAt(int16_t a1, int16_t a2, int16_t b1, int16_t b2, int16_t edge) {
  const int16_t along = static_cast<int16_t>(a2 - a1);
  const int16_t toEdge = static_cast<int16_t>(edge - b1);
  const int16_t across = static_cast<int16_t>(b2 - b1);
  const int32_t product = static_cast<int32_t>(along) * toEdge;
  return static_cast<int16_t>(a1 + static_cast<int16_t>(product / across));
}

// Each end moves at most twice, onto a y edge and then an x edge, while
// the line's differences fit in 16 bits; only lines whose differences do
// not can need more, and they are dropped.
constexpr int kMostEdgeMoves = 8;

}  // namespace

bool ClipSegment(const WorldWindow& w, WorldSegment& s) {
  uint8_t code2 = OutcodeOf(w, s.x2, s.y2);
  for (int moves = 0; moves <= kMostEdgeMoves; ++moves) {
    uint8_t code1 = OutcodeOf(w, s.x1, s.y1);
    if ((code1 & code2) != 0) return false;  // both beyond the same edge
    if ((code1 | code2) == 0) return true;
    if (code1 == 0) {  // move the end that lies outside
      std::swap(s.x1, s.x2);
      std::swap(s.y1, s.y2);
      code1 = code2;
      code2 = 0;
    }
    if (code1 & kBelow) {
      s.x1 = CrossingAt(s.x1, s.x2, s.y1, s.y2, w.ymax);
      s.y1 = w.ymax;
    } else if (code1 & kAbove) {
      s.x1 = CrossingAt(s.x1, s.x2, s.y1, s.y2, w.ymin);
      s.y1 = w.ymin;
    } else if (code1 & kRight) {
      s.y1 = CrossingAt(s.y1, s.y2, s.x1, s.x2, w.xmax);
      s.x1 = w.xmax;
    } else {
      s.y1 = CrossingAt(s.y1, s.y2, s.x1, s.x2, w.xmin);
      s.x1 = w.xmin;
    }
  }
  return false;
}

bool ClipRect(const WorldWindow& w, WorldWindow& r) {
  if (r.xmin > r.xmax || r.ymin > r.ymax) return false;
  if (r.xmin > w.xmax || r.xmax < w.xmin || r.ymin > w.ymax || r.ymax < w.ymin) return false;
  if (r.xmin < w.xmin) r.xmin = w.xmin;
  if (r.ymin < w.ymin) r.ymin = w.ymin;
  if (r.xmax > w.xmax) r.xmax = w.xmax;
  if (r.ymax > w.ymax) r.ymax = w.ymax;
  return true;
}

// The segment as the rectangle one unit wide that it covers.
bool ClampAxisParallel(const WorldWindow& w, WorldSegment& s) {
  WorldWindow r{s.x1 < s.x2 ? s.x1 : s.x2, s.y1 < s.y2 ? s.y1 : s.y2, s.x1 < s.x2 ? s.x2 : s.x1,
                s.y1 < s.y2 ? s.y2 : s.y1};
  if (!ClipRect(w, r)) return false;
  s = {r.xmin, r.ymin, r.xmax, r.ymax};
  return true;
}

}  // namespace cga
