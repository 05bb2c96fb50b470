// DrawArc: a ring sector in one half of the circle, scan-converted into
// SpanTable from its two radial edges and two ring edges, then drawn one
// world row at a time.
#include "curves/curve_math.hpp"
#include "curves/span_table.hpp"
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "state/word_math.hpp"

namespace cga {

namespace {

struct RingPoint {
  int16_t x, y;  // relative to the centre
};

// What the edges of one arc share: the centre, the side and the table.
struct Sector {
  int16_t cx, cy;
  int16_t side;  // +1 right half, -1 left half
  SpanTable table;
};

// x of the ring of radius rho at row y, on the sector's side.
int16_t RingX(const Sector& s, int16_t rho, int32_t y) {
  const int32_t rest = static_cast<int32_t>(rho) * rho - y * y;
  const uint16_t x = IntegerRoot(static_cast<uint32_t>(rest < 0 ? 0 : rest));
  return static_cast<int16_t>(s.side * x);
}

// The point where the ray along a direction of that y component and length
// meets the ring of radius rho.
[[gnu::noinline]] RingPoint RingPointOf(const Sector& s, int16_t rho, int16_t component,
                                        uint16_t length) {
  const int16_t y = ScaleComponent(component, rho, length);
  return {RingX(s, rho, y), y};
}

// The straight edge between a ring point of the start or end ray on the
// inner ring and the one on the outer ring: one point per row where it is
// at least as tall as it is wide, else one per column, both ends included,
// each point rounded to the nearest (halves away from the first point,
// towards zero where its offset is negative). Worked out row by row in
// the pass over the rows, top first: a tall edge's point from its row, a
// wide edge's points from a walk along its columns in the order of their
// rows. A tall edge's rows are the centre's row plus its own, as 32-bit
// sums; a wide edge's, those sums taken in 16 bits.
struct RadialEdge {
  bool wide;
  int32_t x, y, dx, dy;  // the first point, and the edge from it
  int32_t top, bottom, divisor, half;
  int32_t step, k;  // a wide edge's walk: the next column, from the first point
};

RadialEdge RadialEdgeOf(RingPoint p, RingPoint q) {
  RadialEdge e;
  int32_t dx = q.x - p.x, dy = q.y - p.y;
  e.wide = Magnitude(dx) > Magnitude(dy);
  if (e.wide ? dx < 0 : dy < 0) {
    p = q;
    dx = -dx;
    dy = -dy;
  }
  e.x = p.x;
  e.y = p.y;
  e.dx = dx;
  e.dy = dy;
  e.top = dy < 0 ? p.y + dy : p.y;
  e.bottom = dy < 0 ? p.y : p.y + dy;
  e.divisor = e.wide ? dx : dy == 0 ? 1 : dy;
  e.half = e.divisor / 2;
  e.step = dy < 0 ? -1 : 1;
  e.k = e.wide && dy < 0 ? dx : 0;
  return e;
}

// Row y relative to the centre, within the edge's rows: a tall edge's
// point, or the wide edge's columns whose points lie on the row, from the
// walk's place on (the rows of its columns go one way, one after another).
[[gnu::noinline]] void AddRadialRow(RadialEdge& e, int16_t cx, int32_t y, RowSpan& span) {
  if (!e.wide) {
    const auto x = static_cast<int16_t>(cx + e.x + ((y - e.y) * e.dx + e.half) / e.divisor);
    span.widen(x, x);
    return;
  }
  for (; e.k >= 0 && e.k <= e.dx; e.k += e.step) {
    const int32_t row = e.y + (e.k * e.dy + e.half) / e.divisor;
    if (row > y) return;
    if (row == y) {
      const auto x = static_cast<int16_t>(cx + e.x + e.k);
      span.widen(x, x);
    }
  }
}

// The ring edge of radius rho between two rows, both included: one x per
// row, the root of rho * rho - y * y on the sector's side (the root of 0
// counts as 1, so the vertical through the centre is never reached). Its
// rows are worked out in the pass over the rows, top first, each root from
// the one before: the root r of n = rho * rho - y * y is the one with
// r (r - 1) <= n < r (r + 1), and both bounds move with r.
struct RingEdge {
  int32_t first, last;     // rows, relative to the centre
  int32_t rest, odd;       // n of the row to come, and what it loses to the next: 2y + 1
  int32_t root, up, down;  // the root of the row to come, r (r + 1) and r (r - 1)
};

// Ready for the pass whose first row, relative to the centre, is `from`.
RingEdge RingEdgeOf(int16_t rho, int16_t ya, int16_t yb, int32_t from) {
  RingEdge e{};
  e.first = ya < yb ? ya : yb;
  e.last = ya < yb ? yb : ya;
  const int32_t y = from > e.first ? from : e.first;
  if (y > e.last) return e;  // never reached
  e.rest = static_cast<int32_t>(rho) * rho - y * y;
  e.odd = 2 * y + 1;
  e.root = IntegerRoot(static_cast<uint32_t>(e.rest < 0 ? 0 : e.rest));
  e.up = e.root * (e.root + 1);
  e.down = e.root * (e.root - 1);
  return e;
}

// The root of the row to come; then on to the next row.
[[gnu::always_inline]] inline int32_t NextRoot(RingEdge& e) {
  const int32_t root = e.root;
  e.rest -= e.odd;
  e.odd += 2;
  const int32_t n = e.rest < 0 ? 0 : e.rest;
  while (e.up <= n) {
    ++e.root;
    e.down = e.up;
    e.up += 2 * e.root;
  }
  while (e.down > n) {
    --e.root;
    e.up = e.down;
    e.down -= 2 * e.root;
  }
  return root;
}

// The four edges of the sector, worked out in the pass over the rows.
struct SectorEdges {
  int16_t cx, cy, side;
  RingEdge ring[2];      // inner, outer
  RadialEdge radial[2];  // start, end
};

void AddSectorRows(void* edges, int16_t y, RowSpan& span) {
  SectorEdges& e = *static_cast<SectorEdges*>(edges);
  const int32_t row = y - e.cy;
  for (RingEdge& ring : e.ring) {
    if (row < ring.first || row > ring.last) continue;
    const auto x = static_cast<int16_t>(e.cx + e.side * NextRoot(ring));
    span.widen(x, x);
  }
  for (RadialEdge& radial : e.radial) {
    const int32_t r = radial.wide ? static_cast<int16_t>(row) : row;
    if (r >= radial.top && r <= radial.bottom) AddRadialRow(radial, e.cx, r, span);
  }
}

// +1 for the right half, -1 for the left, 0 when the two directions lie on
// opposite sides of the vertical through the centre.
int16_t SideOf(int16_t sx, int16_t sy, int16_t ex, int16_t ey) {
  if (sx > 0) return ex < 0 ? 0 : 1;
  if (sx < 0) return ex > 0 ? 0 : -1;
  if (ex != 0) return ex < 0 ? -1 : 1;
  return sy > ey ? -1 : 1;
}

int32_t Least(int32_t a, int32_t b) {
  return a < b ? a : b;
}

int32_t Most(int32_t a, int32_t b) {
  return a < b ? b : a;
}

uint16_t DirectionLength(int16_t x, int16_t y) {
  return IntegerRoot(static_cast<uint32_t>(static_cast<int32_t>(x) * x) +
                     static_cast<uint32_t>(static_cast<int32_t>(y) * y));
}

}  // namespace

// Nothing is drawn, and neither the current position nor SaveBuffer
// changes, for radii of 0 or below, a sector crossing the vertical through
// the centre, an outer circle wholly outside the window, no SaveBuffer, or
// no window row on the screen. The current position ends at the right end
// of the lowest row drawn, as a line drawn last; it stays where it was
// when no row is.
void DrawArc(int16_t cx, int16_t cy, int16_t sx, int16_t sy, int16_t ex, int16_t ey,
             int16_t innerRadius, int16_t width) {
  GraphicsState& g = Data().graphics;
  width = static_cast<int16_t>(width | 1);
  const int16_t r = innerRadius;
  const auto outer = static_cast<int16_t>(r + width - 1);
  if (r <= 0 || outer <= 0) return;
  if (cx - outer > g.xmax || cx + outer < g.xmin || cy - outer > g.ymax || cy + outer < g.ymin) {
    return;
  }
  const auto startX = static_cast<int16_t>(sx - cx), startY = static_cast<int16_t>(sy - cy);
  const auto endX = static_cast<int16_t>(ex - cx), endY = static_cast<int16_t>(ey - cy);
  const int16_t side = SideOf(startX, startY, endX, endY);
  if (side == 0) return;
  const Sector s{cx, cy, side, SpanTableRows()};
  if (s.table.count == 0 || s.table.entries.segment == 0) return;
  const uint16_t startLength = DirectionLength(startX, startY);
  const uint16_t endLength = DirectionLength(endX, endY);
  const RingPoint innerStart = RingPointOf(s, r, startY, startLength);
  const RingPoint innerEnd = RingPointOf(s, r, endY, endLength);
  const RingPoint outerStart = RingPointOf(s, outer, startY, startLength);
  const RingPoint outerEnd = RingPointOf(s, outer, endY, endLength);
  // The shape's rows lie between its four ring points, unless the centre
  // lies so near the end of the 16-bit range that rows wrap.
  const int32_t top = cy + Least(Least(innerStart.y, innerEnd.y), Least(outerStart.y, outerEnd.y));
  const int32_t bottom = cy + Most(Most(innerStart.y, innerEnd.y), Most(outerStart.y, outerEnd.y));
  const ShapeRows rows =
      PassRows(s.table, FitsWord(cy - outer) && FitsWord(cy + outer) ? ShapeRows{top, bottom}
                                                                     : ShapeRows{-32768, 32767});
  const int32_t from = rows.top - cy;
  SectorEdges edges{cx,
                    cy,
                    s.side,
                    {RingEdgeOf(r, innerStart.y, innerEnd.y, from),
                     RingEdgeOf(outer, outerStart.y, outerEnd.y, from)},
                    {RadialEdgeOf(innerStart, outerStart), RadialEdgeOf(innerEnd, outerEnd)}};
  DrawSpanRows(s.table, rows, AddSectorRows, &edges);
  const WorldPoint end = LastSpanEnd(s.table, rows, {g.currentX, g.currentY});
  g.currentX = end.x;
  g.currentY = end.y;
}

}  // namespace cga
