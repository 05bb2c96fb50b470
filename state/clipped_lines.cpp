// Solid and dashed lines in world coordinates: move the current position,
// clip, map and hand the device segment to a line drawer.
#include <utility>

#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "raster/pixel.hpp"
#include "raster/raster_line.hpp"
#include "state/line_clip.hpp"
#include "state/mapping.hpp"

namespace cga {

namespace {

// The line from the current position to its far end, which becomes the
// current position before any clipping.
WorldSegment StartLine(GraphicsState& g, int16_t dx, int16_t dy) {
  const WorldSegment s{g.currentX, g.currentY, static_cast<int16_t>(g.currentX + dx),
                       static_cast<int16_t>(g.currentY + dy)};
  g.currentX = s.x2;
  g.currentY = s.y2;
  return s;
}

enum class LineKind : uint8_t { Solid, Dashed };

// Solid axis-parallel lines are clamped, every other line takes the outcode
// clip. A solid line's ends are ordered after mapping, since a zoom factor
// above 1 can make a sloping line vertical or horizontal on the device, or
// a single pixel; a dashed line starts its pattern at the end the clip
// leaves first.
void DrawWorldLine(LineKind kind, int16_t dx, int16_t dy) {
  GraphicsState& g = Data().graphics;
  WorldSegment s = StartLine(g, dx, dy);
  WorldWindow w;
  if (!DrawableWindow(w)) return;
  const bool clamped = kind == LineKind::Solid && (dx == 0 || dy == 0);
  if (!(clamped ? ClampAxisParallel(w, s) : ClipSegment(w, s))) return;
  DevicePoint a = MapToDevice(g, s.x1, s.y1);
  DevicePoint b = MapToDevice(g, s.x2, s.y2);
  if (a.x == b.x && a.y == b.y) {
    PlotPixel(a.x, a.y);
  } else if (kind == LineKind::Dashed) {
    RasterDashedLine(a.x, a.y, b.x, b.y);
  } else {
    if (a.x == b.x ? a.y > b.y : a.y == b.y && a.x > b.x) std::swap(a, b);
    RasterLine(a.x, a.y, b.x, b.y);
  }
}

}  // namespace

void DrawLineRel(int16_t dx, int16_t dy) {
  DrawWorldLine(LineKind::Solid, dx, dy);
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  MoveTo(x1, y1);
  DrawLineRel(static_cast<int16_t>(x2 - x1), static_cast<int16_t>(y2 - y1));
}

void DrawDashedLineRel(int16_t dx, int16_t dy) {
  DrawWorldLine(LineKind::Dashed, dx, dy);
}

void DrawDashedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  MoveTo(x1, y1);
  DrawDashedLineRel(static_cast<int16_t>(x2 - x1), static_cast<int16_t>(y2 - y1));
}

}  // namespace cga
