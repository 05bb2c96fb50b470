// Bus lines: a centre line with a parallel stroke one device pixel away on
// each side, every stroke an ordinary clipped solid line.
#include <array>

#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "state/word_math.hpp"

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

// Rows: direction classes. The 45-degree strokes run along the two
// neighbouring diagonals, so each inner row of the band has three
// adjacent pixels.
using ZoomClass = std::array<SideStrokes, 4>;

// Zoom factor 1, then any other factor up to 2: one device pixel either way.
constexpr std::array<ZoomClass, 2> BusOffsetTable = {{
    {{
        //  stroke 1 start, end     stroke 2 start, end
        {{-1, 0}, {-1, 0}, {1, 0}, {1, 0}},  // steep
        {{0, -1}, {0, -1}, {0, 1}, {0, 1}},  // flat
        {{-1, 0}, {0, -1}, {0, 1}, {1, 0}},  // 45 degrees, opposite signs
        {{0, -1}, {1, 0}, {-1, 0}, {0, 1}},  // 45 degrees, same sign
    }},
    {{
        {{-2, 0}, {-2, 0}, {2, 0}, {2, 0}},
        {{0, -2}, {0, -2}, {0, 2}, {0, 2}},
        {{-2, 0}, {0, -2}, {0, 2}, {2, 0}},
        {{0, -2}, {2, 0}, {-2, 0}, {0, 2}},
    }},
}};
static_assert(sizeof(BusOffsetTable) == 128);

// Precondition: dx and dy are both non-zero.
DirectionClass DirectionOf(int16_t dx, int16_t dy) {
  const int32_t across = Magnitude(dx);
  const int32_t down = Magnitude(dy);
  if (across < down) return kSteep;
  if (across > down) return kFlat;
  return (dx < 0) != (dy < 0) ? kDiagonalOpposite : kDiagonalSame;
}

// One side stroke of the centre line (x0, y0) to (x0 + dx, y0 + dy).
void DrawSideStroke(int16_t x0, int16_t y0, int16_t dx, int16_t dy, Offset start, Offset end) {
  DrawLine(WrapSum(x0, start.x), WrapSum(y0, start.y), WrapSum(WrapSum(x0, dx), end.x),
           WrapSum(WrapSum(y0, dy), end.y));
}

}  // namespace

// Axis-parallel bus lines move the current position sideways by the zoom
// factor and draw there and back; the centre line always comes last and
// leaves the current position at its far end. Above factor 2 the side
// strokes would not touch the centre, so one line is drawn.
void DrawBusLineRel(int16_t dx, int16_t dy) {
  GraphicsState& g = Data().graphics;
  const int16_t z = g.zoom;
  if (z > 2) {
    DrawLineRel(dx, dy);
    return;
  }
  const int16_t x0 = g.currentX;
  const int16_t y0 = g.currentY;
  if (dx == 0) {
    g.currentX = static_cast<int16_t>(x0 - z);
    DrawLineRel(0, dy);
    g.currentX = static_cast<int16_t>(g.currentX + 2 * z);
    DrawLineRel(0, static_cast<int16_t>(-dy));
    g.currentX = static_cast<int16_t>(g.currentX - z);
    DrawLineRel(0, dy);
    return;
  }
  if (dy == 0) {
    g.currentY = static_cast<int16_t>(y0 - z);
    DrawLineRel(dx, 0);
    g.currentY = static_cast<int16_t>(g.currentY + 2 * z);
    DrawLineRel(static_cast<int16_t>(-dx), 0);
    g.currentY = static_cast<int16_t>(g.currentY - z);
    DrawLineRel(dx, 0);
    return;
  }
  const SideStrokes& side = BusOffsetTable[z == 1 ? 0 : 1][DirectionOf(dx, dy)];
  DrawSideStroke(x0, y0, dx, dy, side.start1, side.end1);
  DrawSideStroke(x0, y0, dx, dy, side.start2, side.end2);
  DrawLine(x0, y0, WrapSum(x0, dx), WrapSum(y0, dy));
}

void DrawBusLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  MoveTo(x1, y1);
  DrawBusLineRel(static_cast<int16_t>(x2 - x1), static_cast<int16_t>(y2 - y1));
}

}  // namespace cga
