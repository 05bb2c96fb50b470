// Bus lines: a centre line with a parallel stroke one device pixel away on
// each side, every stroke a clipped solid line as DrawLine draws it.
#include <array>

#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "state/word_math.hpp"
#include "state/world_segment.hpp"

namespace cga {

namespace {

struct Offset {
  int16_t x, y;  // world units
};

// Where the two side strokes start and end, from the ends of the centre
// line.
struct SideStrokes {
  Offset start1, end1, start2, end2;
};

enum DirectionClass : uint8_t {
  kSteep,             // |dx| < |dy|
  kFlat,              // |dx| > |dy|
  kDiagonalOpposite,  // |dx| = |dy|, dx and dy of opposite sign
  kDiagonalSame,      // |dx| = |dy|, dx and dy of the same sign
};

// By direction class, at zoom factor 1; at factor 2 each offset is twice
// as far, one device pixel either way. The 45-degree strokes run along the
// two neighbouring diagonals, so each inner row of the band has three
// adjacent pixels.
constexpr std::array<SideStrokes, 4> BusOffsetTable = {{
    //  stroke 1 start, end     stroke 2 start, end
    {{-1, 0}, {-1, 0}, {1, 0}, {1, 0}},  // steep
    {{0, -1}, {0, -1}, {0, 1}, {0, 1}},  // flat
    {{-1, 0}, {0, -1}, {0, 1}, {1, 0}},  // 45 degrees, opposite signs
    {{0, -1}, {1, 0}, {-1, 0}, {0, 1}},  // 45 degrees, same sign
}};
static_assert(sizeof(BusOffsetTable) == 64);

// Precondition: dx and dy are both non-zero.
DirectionClass DirectionOf(int16_t dx, int16_t dy) {
  const int32_t across = Magnitude(dx);
  const int32_t down = Magnitude(dy);
  if (across < down) return kSteep;
  if (across > down) return kFlat;
  return (dx < 0) != (dy < 0) ? kDiagonalOpposite : kDiagonalSame;
}

// One side stroke of the centre line (x0, y0) to (x1, y1) at zoom factor
// z, 1 or 2.
void DrawSideStroke(int16_t x0, int16_t y0, int16_t x1, int16_t y1, Offset start, Offset end,
                    int16_t z) {
  DrawWorldSegment(WrapSum(x0, static_cast<int16_t>(start.x * z)),
                   WrapSum(y0, static_cast<int16_t>(start.y * z)),
                   WrapSum(x1, static_cast<int16_t>(end.x * z)),
                   WrapSum(y1, static_cast<int16_t>(end.y * z)));
}

// The strokes of the bus line from (x0, y0) to (x1, y1) = (x0 + dx,
// y0 + dy), the centre line last. Axis-parallel side strokes lie the zoom
// factor away on each side, the second drawn back towards the start.
// Above factor 2 the side strokes would not touch the centre, so one line
// is drawn.
void DrawStrokes(int16_t x0, int16_t y0, int16_t dx, int16_t dy, int16_t z) {
  const int16_t x1 = WrapSum(x0, dx);
  const int16_t y1 = WrapSum(y0, dy);
  if (z <= 2 && (dx == 0 || dy == 0)) {
    const int16_t sx = dx == 0 ? z : int16_t{0};
    const int16_t sy = dx == 0 ? int16_t{0} : z;
    DrawWorldSegment(WrapSum(x0, -sx), WrapSum(y0, -sy), WrapSum(x1, -sx), WrapSum(y1, -sy));
    DrawWorldSegment(WrapSum(x1, sx), WrapSum(y1, sy), WrapSum(x0, sx), WrapSum(y0, sy));
  } else if (z <= 2) {
    const SideStrokes& side = BusOffsetTable[DirectionOf(dx, dy)];
    DrawSideStroke(x0, y0, x1, y1, side.start1, side.end1, z);
    DrawSideStroke(x0, y0, x1, y1, side.start2, side.end2, z);
  }
  DrawWorldSegment(x0, y0, x1, y1);
}

}  // namespace

// The current position ends at the far end of the centre line, drawn or
// not.
void DrawBusLineRel(int16_t dx, int16_t dy) {
  GraphicsState& g = Data().graphics;
  const int16_t x0 = g.currentX;
  const int16_t y0 = g.currentY;
  g.currentX = WrapSum(x0, dx);
  g.currentY = WrapSum(y0, dy);
  DrawStrokes(x0, y0, dx, dy, g.zoom);
}

void DrawBusLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  MoveTo(x1, y1);
  DrawBusLineRel(static_cast<int16_t>(x2 - x1), static_cast<int16_t>(y2 - y1));
}

}  // namespace cga
