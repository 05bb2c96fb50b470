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
// rows), else one per row, both ends included, worked out a row at a time
// from the top as the pass over the rows goes down. The walk goes along
// the major axis from its smaller end, M moves, and across it m times;
// after k moves along it has made (2mk + M - 1) / (2M) moves across (k for
// an exact diagonal, M = m). So a y-major edge's row k from its top end
// has its point (2mk + M - 1) / (2M) columns across, and the row j moves
// across from an x-major edge's left end holds its columns after b(j - 1)
// up to b(j), b(i) = (2Mi + M) / (2m), held within the edge's columns.
// Each bound comes from the one before by adding a whole step and the
// carry of a remainder: x is that of the row last taken (y-major) or the
// bound before the next row (x-major). Precondition: M <= 32767.
struct SideEdge {
  int32_t top, rows;    // its first row, and the rows after it
  int32_t left, right;  // x-major: its columns
  int32_t x, rest;      // the bound, and its remainder: 0 <= rest < divisor
  int32_t step, part, divisor;
  int32_t across;  // the carry: +1 or -1, the direction x moves in
  bool xMajor;
};

// Ready for the pass whose first row is `first`. A bound b(i) of an
// x-major edge that rises to the right comes from b(i + 1), the remainder
// then counting down from divisor - 1.
SideEdge EdgeOf(Corner p, Corner q, int32_t first) {
  const int32_t ex = Magnitude(q.x - p.x), ey = Magnitude(q.y - p.y);
  const bool xMajor = ex > ey;
  if (xMajor ? p.x > q.x : p.y > q.y) {
    const Corner swap = p;
    p = q;
    q = swap;
  }
  const int32_t major = xMajor ? ex : ey, minor = xMajor ? ey : ex;
  const int32_t across = (xMajor ? p.y <= q.y : p.x <= q.x) ? 1 : -1;
  SideEdge e{};
  e.xMajor = xMajor;
  e.across = across;
  e.left = p.x;
  e.right = p.x + major;
  e.top = xMajor && across < 0 ? p.y - minor : p.y;
  e.rows = xMajor ? minor : major;
  const int32_t t = first <= e.top ? 0 : first - e.top < e.rows ? first - e.top : e.rows;
  // n / d is the bound before row t, growing by a / d a row (x-major
  // rising: shrinking).
  int32_t a = 2 * (xMajor ? major : minor);
  int32_t d = 2 * (xMajor ? minor : major);
  int32_t n = xMajor ? a * (across > 0 ? t - 1 : minor - t) + major : a * t + major - 1;
  if (d == 0) {  // one row: a single point, or every column of a horizontal edge
    a = xMajor ? major + 1 : 0;
    n = xMajor ? -1 : 0;
    d = 1;
  }
  int32_t quotient = n / d, remainder = n % d;
  if (remainder < 0) {  // rounded down: only b(-1) is negative
    remainder += d;
    --quotient;
  }
  e.x = p.x + (xMajor ? quotient : across * quotient);
  e.rest = xMajor && across < 0 ? d - 1 - remainder : remainder;
  e.step = across * (a / d);
  e.part = a % d;
  e.divisor = d;
  return e;
}

void AddEdgeRow(SideEdge& e, int32_t y, RowSpan& span) {
  if (static_cast<uint32_t>(y - e.top) > static_cast<uint32_t>(e.rows)) return;
  int32_t lo = e.x;
  e.x += e.step;
  e.rest += e.part;
  if (e.rest >= e.divisor) {
    e.rest -= e.divisor;
    e.x += e.across;
  }
  int32_t hi = lo;
  if (e.xMajor) {
    hi = e.x;
    if (lo > hi) {
      hi = lo;
      lo = e.x;
    }
    ++lo;
    if (lo < e.left) lo = e.left;
    if (hi > e.right) hi = e.right;
  }
  span.widen(static_cast<int16_t>(lo), static_cast<int16_t>(hi));
}

// The four sides c1-c3, c1-c2, c2-c4 and c3-c4.
struct Sides {
  SideEdge edge[4];
};

void AddSideRows(void* edges, int16_t y, RowSpan& span) {
  for (SideEdge& e : static_cast<Sides*>(edges)->edge) AddEdgeRow(e, y, span);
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
  Sides sides{{EdgeOf(c[0], c[2], rows.top), EdgeOf(c[0], c[1], rows.top),
               EdgeOf(c[1], c[3], rows.top), EdgeOf(c[2], c[3], rows.top)}};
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
