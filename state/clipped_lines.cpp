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

}  // namespace

// Axis-parallel lines are clamped, others take the outcode clip. The ends
// are ordered after mapping, since a zoom factor above 1 can make a sloping
// line vertical or horizontal on the device, or a single pixel.
void DrawLineRel(int16_t dx, int16_t dy) {
  GraphicsState& g = Data().graphics;
  WorldSegment s = StartLine(g, dx, dy);
  WorldWindow w;
  if (!DrawableWindow(w)) return;
  const bool visible = dx == 0 || dy == 0 ? ClampAxisParallel(w, s) : ClipSegment(w, s);
  if (!visible) return;
  DevicePoint a = MapToDevice(g, s.x1, s.y1);
  DevicePoint b = MapToDevice(g, s.x2, s.y2);
  if (a.x == b.x && a.y == b.y) {
    PlotPixel(a.x, a.y);
    return;
  }
  if (a.x == b.x ? a.y > b.y : a.y == b.y && a.x > b.x) std::swap(a, b);
  RasterLine(a.x, a.y, b.x, b.y);
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  MoveTo(x1, y1);
  DrawLineRel(static_cast<int16_t>(x2 - x1), static_cast<int16_t>(y2 - y1));
}

// Every dashed line takes the outcode clip, and the drawer starts the
// pattern at the left or top end of the clipped piece.
void DrawDashedLineRel(int16_t dx, int16_t dy) {
  GraphicsState& g = Data().graphics;
  WorldSegment s = StartLine(g, dx, dy);
  WorldWindow w;
  if (!DrawableWindow(w) || !ClipSegment(w, s)) return;
  const DevicePoint a = MapToDevice(g, s.x1, s.y1);
  const DevicePoint b = MapToDevice(g, s.x2, s.y2);
  if (a.x == b.x && a.y == b.y) {
    PlotPixel(a.x, a.y);
  } else {
    RasterDashedLine(a.x, a.y, b.x, b.y);
  }
}

void DrawDashedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  MoveTo(x1, y1);
  DrawDashedLineRel(static_cast<int16_t>(x2 - x1), static_cast<int16_t>(y2 - y1));
}

}  // namespace cga
