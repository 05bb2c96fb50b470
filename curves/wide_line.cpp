// DrawWideLine and DrawWideLineRel: the rectangle around a segment, as its
// four sides or filled, optionally with rounded caps. Axis-parallel bodies
// are one rectangle fill, exact diagonals a family of 45-degree lines, any
// other direction a SpanTable of the four sides written row by row.
#include "curves/wide_line.hpp"

#include <array>
#include <cstddef>

#include "curves/curve_math.hpp"
#include "curves/ellipse.hpp"
#include "curves/span_table.hpp"
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "state/word_math.hpp"
#include "state/world_segment.hpp"

namespace cga {

namespace {

constexpr int32_t kLongestSegment = 16384;

// Half the square root of 2 in ten-thousandths: a diagonal line's half
// offset along each axis is its width times this, rounded, then halved.
constexpr int32_t kHalfRootTwo = 7071;
constexpr int32_t kHalfRootTwoScale = 10000;

int32_t DiagonalHalfOffset(int32_t width) {
  return (width * kHalfRootTwo + kHalfRootTwoScale / 2) / kHalfRootTwoScale / 2;
}

struct Corner {
  int16_t x, y;
};

// c1 = P1 + n, c2 = P1 - n, c3 = P2 + n, c4 = P2 - n, from index 0.
using Corners = std::array<Corner, 4>;

// The outline's sides in drawing order, as corner indices: c1-c2 (the end
// at P1), c1-c3, c4-c2, c4-c3 (the end at P2).
constexpr uint8_t kOutlineSides[4][2] = {{0, 1}, {0, 2}, {3, 1}, {3, 2}};

enum class Body : uint8_t { Rectangle, Diagonal, Spans };

// The points of the straight edge from p to q that a walk with integer
// error terms takes, one per column of an x-major edge (more columns than
// rows), else one per row, both ends included, worked out for any row on
// its own. The walk goes along the major axis from its smaller end, M
// moves, and across it m times; after k moves along it has made
// (2mk + M - 1) / (2M) moves across (k for an exact diagonal, M = m), so
// on its row j across an x-major edge takes the moves from
// (2Mj + 2m - M) / (2m) to (2Mj + M) / (2m), within 0 to M.
// Precondition: M <= 32767.
struct StraightEdge {
  Corner start;
  int32_t step;  // across, +1 or -1 a move
  int32_t major, scale, bias, divisor;
  bool xMajor;
};

StraightEdge EdgeOf(Corner p, Corner q) {
  const int32_t ex = Magnitude(q.x - p.x), ey = Magnitude(q.y - p.y);
  const bool xMajor = ex > ey;
  if (xMajor ? p.x > q.x : p.y > q.y) {
    const Corner swap = p;
    p = q;
    q = swap;
  }
  const int32_t major = xMajor ? ex : ey, minor = xMajor ? ey : ex;
  StraightEdge e{.start = p,
                 .step = xMajor ? (p.y <= q.y ? 1 : -1) : (p.x <= q.x ? 1 : -1),
                 .major = major,
                 .scale = 2 * (xMajor ? major : minor),
                 .bias = xMajor ? 2 * minor - major : major - 1,
                 .divisor = 2 * (xMajor ? minor : major),
                 .xMajor = xMajor};
  if (e.divisor == 0) {  // one row: a horizontal edge, or a single point
    e.scale = 0;
    e.bias = 0;
    e.divisor = 1;
  }
  return e;
}

void AddEdgeRow(const StraightEdge& e, int32_t y, RowSpan& span) {
  if (!e.xMajor) {
    const int32_t k = y - e.start.y;
    if (k < 0 || k > e.major) return;
    const auto x = static_cast<int16_t>(e.start.x + e.step * ((e.scale * k + e.bias) / e.divisor));
    span.widen(x, x);
    return;
  }
  const int32_t j = (y - e.start.y) * e.step;
  if (j < 0 || 2 * j > e.divisor) return;
  const int32_t first = (e.scale * j + e.bias) / e.divisor;
  const int32_t last = (e.scale * j + e.major) / e.divisor;
  span.widen(static_cast<int16_t>(e.start.x + (first < 0 ? 0 : first)),
             static_cast<int16_t>(e.start.x + (last > e.major ? e.major : last)));
}

// The four sides c1-c3, c1-c2, c2-c4 and c3-c4.
struct Sides {
  StraightEdge edge[4];
};

void AddSideRows(void* edges, int16_t y, RowSpan& span) {
  for (const StraightEdge& e : static_cast<Sides*>(edges)->edge) AddEdgeRow(e, y, span);
}

// True when the centre line moved by (s, t), and one unit more, cannot
// touch the window: its lines would draw nothing.
[[gnu::noinline]] bool MissesWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t s,
                                    int32_t t, const WorldWindow& w) {
  const int32_t loX = (x1 < x2 ? x1 : x2) + s - 1, hiX = (x1 < x2 ? x2 : x1) + s + 1;
  const int32_t loY = (y1 < y2 ? y1 : y2) + t - 1, hiY = (y1 < y2 ? y2 : y1) + t + 1;
  return loX > w.xmax || hiX < w.xmin || loY > w.ymax || hiY < w.ymin;
}

// The line from (x1 + a, y1 + b) to (x2 + c, y2 + d).
void DrawMovedLine(const Corner (&ends)[2], int32_t a, int32_t b, int32_t c, int32_t d) {
  DrawWorldSegment(WrapSum(ends[0].x, a), WrapSum(ends[0].y, b), WrapSum(ends[1].x, c),
                   WrapSum(ends[1].y, d));
}

// The 4v + 1 adjacent diagonals around the centre line, each one solid
// world line, the centre line last. The half offset n = (s, t) has |s| = |t| and
// points across the line, so the centre line moved by (s, t) lies two
// diagonals away from it. The diagonal between is reached by moving one
// end a unit along y (stepY, towards the centre) and the other a unit
// along x (stepX), which also makes that line reach one unit past each
// end. Each pass draws, on both sides, the moved line and the one inside
// it, then brings (s, t) one unit nearer the centre. Pairs of lines wholly
// outside the window are left out, since they would draw nothing; so very
// wide lines stay quick.
void DiagonalBody(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Corner n, const WorldWindow& w) {
  const Corner ends[2] = {{x1, y1}, {x2, y2}};
  const int32_t stepX = -Sign(n.x), stepY = -Sign(n.y);
  int32_t s = n.x, t = n.y;
  do {
    if (!MissesWindow(x1, y1, x2, y2, -s, -t, w)) {
      DrawMovedLine(ends, -s, -t - stepY, -s - stepX, -t);
      DrawMovedLine(ends, -s, -t, -s, -t);
    }
    if (!MissesWindow(x1, y1, x2, y2, s, t, w)) {
      DrawMovedLine(ends, s + stepX, t, s, t + stepY);
      DrawMovedLine(ends, s, t, s, t);
    }
    s += stepX;
    t += stepY;
  } while (t != 0);
  DrawMovedLine(ends, 0, 0, 0, 0);
}

// The four sides, worked out row by row as the table's rows are drawn.
void SpanBody(const SpanTable& t, const Corners& c) {
  ShapeRows rows{c[0].y, c[0].y};
  for (const Corner& p : c) {
    if (p.y < rows.top) rows.top = p.y;
    if (p.y > rows.bottom) rows.bottom = p.y;
  }
  rows = PassRows(t, rows);
  Sides sides{{EdgeOf(c[0], c[2]), EdgeOf(c[0], c[1]), EdgeOf(c[1], c[3]), EdgeOf(c[2], c[3])}};
  DrawSpanRows(t, rows, AddSideRows, &sides);
}

// True when no corner comes into the drawable window's columns or rows.
bool OutsideRows(const Corners& c, const WorldWindow& w) {
  int16_t loX = c[0].x, hiX = c[0].x, loY = c[0].y, hiY = c[0].y;
  for (const Corner& p : c) {
    if (p.x < loX) loX = p.x;
    if (p.x > hiX) hiX = p.x;
    if (p.y < loY) loY = p.y;
    if (p.y > hiY) hiY = p.y;
  }
  return loX > w.xmax || hiX < w.xmin || loY > w.ymax || hiY < w.ymin;
}

void DrawBody(Body body, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const Corners& c, Corner n,
              const SpanTable& t) {
  switch (body) {
    case Body::Rectangle: {
      const Corner lo{c[0].x < c[3].x ? c[0].x : c[3].x, c[0].y < c[3].y ? c[0].y : c[3].y};
      const Corner hi{c[0].x < c[3].x ? c[3].x : c[0].x, c[0].y < c[3].y ? c[3].y : c[0].y};
      FillRect(lo.x, lo.y, hi.x, hi.y);
      break;
    }
    case Body::Diagonal:
      DiagonalBody(x1, y1, x2, y2, n, t.window);
      break;
    case Body::Spans:
      SpanBody(t, c);
      break;
  }
}

}  // namespace

// Lines in a direction that needs SpanTable draw nothing filled while no
// SaveBuffer is held; diagonals never need it. Outside the
// supported domain (a negative width, a sloping segment longer than 16384
// units along either axis, a corner beyond the signed 16-bit range) nothing
// is drawn.
void DrawOddWideLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t width, uint8_t flag) {
  const auto h = static_cast<int16_t>(width / 2);
  const int32_t dx = static_cast<int32_t>(x2) - x1, dy = static_cast<int32_t>(y2) - y1;
  const SpanTable table = SpanTableRows();
  int32_t nx = 0, ny = h;  // horizontal: the corners lie above and below the ends
  Body body = Body::Rectangle;
  bool drawn = width >= 1;
  if (dx == 0 && dy != 0) {
    nx = -h;
    ny = 0;
  } else if (dy != 0) {
    int32_t a, b;
    if (Magnitude(dx) == Magnitude(dy)) {
      a = b = DiagonalHalfOffset(width);
      body = Body::Diagonal;
    } else {
      const uint16_t length = LineLength(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
      a = HalfOffset(width, Magnitude(dy), length);
      b = HalfOffset(width, Magnitude(dx), length);
      body = Body::Spans;
    }
    nx = dy > 0 ? a : -a;
    ny = dx < 0 ? b : -b;
    drawn = drawn && Magnitude(dx) <= kLongestSegment && Magnitude(dy) <= kLongestSegment;
  }
  const int32_t corner[8] = {x1 + nx, y1 + ny, x1 - nx, y1 - ny,
                             x2 + nx, y2 + ny, x2 - nx, y2 - ny};
  for (int32_t v : corner) drawn = drawn && FitsWord(v);
  Corners c;
  for (std::size_t i = 0; i < c.size(); ++i) {
    c[i] = {static_cast<int16_t>(corner[2 * i]), static_cast<int16_t>(corner[2 * i + 1])};
  }
  if (body != Body::Rectangle) drawn = drawn && table.count != 0 && !OutsideRows(c, table.window);
  if (drawn && flag == kOutline) {
    for (const auto& side : kOutlineSides) {
      DrawWorldSegment(c[side[0]].x, c[side[0]].y, c[side[1]].x, c[side[1]].y);
    }
  } else if (drawn && (body != Body::Spans || table.entries.segment != 0)) {
    DrawBody(body, x1, y1, x2, y2, c, {static_cast<int16_t>(nx), static_cast<int16_t>(ny)}, table);
    if (flag == kRoundCaps && h >= 2) {
      DrawEllipseShape(x2, y2, h, h, 1);
      DrawEllipseShape(x1, y1, h, h, 1);
    }
  }
}

// The current position ends at (x2, y2), drawn or not.
void DrawWideLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t flag) {
  DrawOddWideLine(x1, y1, x2, y2, static_cast<int16_t>(width | 1), flag);
  GraphicsState& g = Data().graphics;
  g.currentX = x2;
  g.currentY = y2;
}

void DrawWideLineRel(int16_t dx, int16_t dy, int16_t width, uint8_t flag) {
  const GraphicsState& g = Data().graphics;
  DrawWideLine(g.currentX, g.currentY, static_cast<int16_t>(g.currentX + dx),
               static_cast<int16_t>(g.currentY + dy), width, flag);
}

}  // namespace cga
