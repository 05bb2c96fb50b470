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
RingPoint RingPointOf(const Sector& s, int16_t rho, int16_t component, uint16_t length) {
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
class RadialEdge {
 public:
  RadialEdge(RingPoint p, RingPoint q) {
    int32_t dx = q.x - p.x, dy = q.y - p.y;
    wide_ = Magnitude(dx) > Magnitude(dy);
    if (wide_ ? dx < 0 : dy < 0) {
      const RingPoint swap = p;
      p = q;
      q = swap;
      dx = -dx;
      dy = -dy;
    }
    x_ = p.x;
    y_ = p.y;
    dx_ = dx;
    dy_ = dy;
    top_ = p.y < q.y ? p.y : q.y;
    bottom_ = p.y < q.y ? q.y : p.y;
    div_ = wide_ ? dx : dy == 0 ? 1 : dy;
    step_ = dy < 0 ? -1 : 1;
    k_ = wide_ && dy < 0 ? dx : 0;
  }
  // Row y relative to the centre, as a 32-bit difference.
  void addRow(const Sector& s, int32_t y, RowSpan& span) {
    if (wide_) {
      addWideRow(s, static_cast<int16_t>(y), span);
      return;
    }
    if (y < top_ || y > bottom_) return;
    const auto x = static_cast<int16_t>(s.cx + x_ + ((y - y_) * dx_ + div_ / 2) / div_);
    span.widen(x, x);
  }

 private:
  // The columns whose points lie on row y, from the walk's place on: the
  // rows of a wide edge's columns go one way, and come one after another.
  void addWideRow(const Sector& s, int16_t y, RowSpan& span) {
    if (y < top_ || y > bottom_) return;
    for (; k_ >= 0 && k_ <= dx_; k_ += step_) {
      const int32_t row = y_ + (k_ * dy_ + div_ / 2) / div_;
      if (row > y) return;
      if (row == y) {
        const auto x = static_cast<int16_t>(s.cx + x_ + k_);
        span.widen(x, x);
      }
    }
  }

  bool wide_;
  int32_t x_, y_, dx_, dy_;  // the first point, and the edge from it
  int32_t top_, bottom_, div_;
  int32_t step_, k_;  // a wide edge's walk: the next column, from the first point
};

// The ring edge of radius rho from row ya to row yb, both included: one x
// per row, the root of rho * rho - y * y on the sector's side (the root of
// 0 counts as 1, so the vertical through the centre is never reached).
// Its rows are worked out in the table's pass over the rows, top first,
// each root from the one before.
class RingEdge {
 public:
  RingEdge(int16_t rho, int16_t ya, int16_t yb)
      : first_(ya < yb ? ya : yb), last_(ya < yb ? yb : ya), roots_(rho) {}
  int32_t first() const { return first_; }
  int32_t last() const { return last_; }
  // Row y relative to the centre; rows come one after another.
  void addRow(const Sector& s, int32_t y, RowSpan& span) {
    if (y < first_ || y > last_) return;
    if (started_) {
      roots_.next();
    } else {
      roots_.start(y);
      started_ = true;
    }
    const auto x = static_cast<int16_t>(s.cx + s.side * roots_.root());
    span.widen(x, x);
  }

 private:
  int32_t first_, last_;
  bool started_ = false;
  RingRoots roots_;
};

// The four edges of the sector, worked out in the pass over the rows.
struct SectorEdges {
  const Sector& sector;
  RingEdge inner, outer;
  RadialEdge start, end;
};

void AddSectorRows(void* edges, int16_t y, RowSpan& span) {
  SectorEdges& e = *static_cast<SectorEdges*>(edges);
  const int32_t row = y - e.sector.cy;
  e.inner.addRow(e.sector, row, span);
  e.outer.addRow(e.sector, row, span);
  e.start.addRow(e.sector, row, span);
  e.end.addRow(e.sector, row, span);
}

// +1 for the right half, -1 for the left, 0 when the two directions lie on
// opposite sides of the vertical through the centre.
int16_t SideOf(int16_t sx, int16_t sy, int16_t ex, int16_t ey) {
  if (sx > 0) return ex < 0 ? 0 : 1;
  if (sx < 0) return ex > 0 ? 0 : -1;
  if (ex != 0) return ex < 0 ? -1 : 1;
  return sy > ey ? -1 : 1;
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
  const Sector s{cx, cy, SideOf(startX, startY, endX, endY), SpanTableRows()};
  if (s.side == 0 || s.table.count == 0 || s.table.entries.segment == 0) return;
  const uint16_t startLength = DirectionLength(startX, startY);
  const uint16_t endLength = DirectionLength(endX, endY);
  const RingPoint innerStart = RingPointOf(s, r, startY, startLength);
  const RingPoint innerEnd = RingPointOf(s, r, endY, endLength);
  const RingPoint outerStart = RingPointOf(s, outer, startY, startLength);
  const RingPoint outerEnd = RingPointOf(s, outer, endY, endLength);
  SectorEdges edges{s,
                    {r, innerStart.y, innerEnd.y},
                    {outer, outerStart.y, outerEnd.y},
                    {innerStart, outerStart},
                    {innerEnd, outerEnd}};
  // The shape's rows lie between its four ring points, unless the centre
  // lies so near the end of the 16-bit range that rows wrap.
  int32_t top =
      edges.inner.first() < edges.outer.first() ? edges.inner.first() : edges.outer.first();
  int32_t bottom =
      edges.inner.last() > edges.outer.last() ? edges.inner.last() : edges.outer.last();
  top += cy;
  bottom += cy;
  const ShapeRows rows = FitsWord(cy - outer) && FitsWord(cy + outer) ? ShapeRows{top, bottom}
                                                                      : ShapeRows{-32768, 32767};
  const WorldPoint end = DrawSpanRows(s.table, rows, AddSectorRows, &edges, {g.currentX, g.currentY});
  g.currentX = end.x;
  g.currentY = end.y;
}

}  // namespace cga
