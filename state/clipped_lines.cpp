// Solid and dashed lines in world coordinates: move the current position,
// clip, map and hand the device segment to a line drawer.
#include <utility>

#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "raster/pixel.hpp"
#include "raster/raster_line.hpp"
#include "raster/rect_fill.hpp"
#include "state/line_clip.hpp"
#include "state/mapping.hpp"
#include "state/world_segment.hpp"

namespace cga {

namespace {

enum class LineKind : uint8_t { Solid, Dashed };

// Solid axis-parallel lines are clamped, every other line takes the outcode
// clip. A zoom factor above 1 can make a sloping line vertical or
// horizontal on the device, or a single pixel: RasterLine takes the ends of
// such a line in either order. A dashed line starts its pattern at the end
// the clip leaves first. The current position is not used.
void DrawSegment(LineKind kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const DriverData& d = Data();
  if (d.drawable.any == 0) return;
  const WorldWindow& w = d.drawable.window;
  WorldSegment s{x1, y1, x2, y2};
  const bool clamped = kind == LineKind::Solid && (x1 == x2 || y1 == y2);
  if (!(clamped ? ClampAxisParallel(w, s) : ClipSegment(w, s))) return;
  const DevicePoint a = MapToDevice(d.graphics, s.x1, s.y1);
  const DevicePoint b = MapToDevice(d.graphics, s.x2, s.y2);
  if (a.x == b.x && a.y == b.y) {
    PlotPixel(a.x, a.y);
  } else if (kind == LineKind::Dashed) {
    RasterDashedLine(a.x, a.y, b.x, b.y);
  } else {
    RasterLine(a.x, a.y, b.x, b.y);
  }
}

// The line of `kind` from the current position by (dx, dy); its far end
// becomes the current position before any clipping.
[[gnu::always_inline]] inline void DrawFromCurrent(LineKind kind, int16_t dx, int16_t dy) {
  GraphicsState& g = Data().graphics;
  const int16_t x1 = g.currentX, y1 = g.currentY;
  g.currentX = static_cast<int16_t>(x1 + dx);
  g.currentY = static_cast<int16_t>(y1 + dy);
  DrawSegment(kind, x1, y1, g.currentX, g.currentY);
}

}  // namespace

void DrawWorldSegment(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawSegment(LineKind::Solid, x1, y1, x2, y2);
}

// The drawable window maps onto the screen, so a row clamped to it is a
// span on the screen.
void DrawWorldSpan(int16_t x1, int16_t x2, int16_t y) {
  const DriverData& d = Data();
  if (d.drawable.any == 0) return;
  const WorldWindow& w = d.drawable.window;
  if (x1 > x2) std::swap(x1, x2);
  if (y < w.ymin || y > w.ymax || x1 > w.xmax || x2 < w.xmin) return;
  const DevicePoint left = MapToDevice(d.graphics, x1 < w.xmin ? w.xmin : x1, y);
  const DevicePoint right = MapToDevice(d.graphics, x2 > w.xmax ? w.xmax : x2, y);
  FillDeviceSpan(left.x, right.x, left.y);
}

void DrawLineRel(int16_t dx, int16_t dy) {
  DrawFromCurrent(LineKind::Solid, dx, dy);
}

// From (x1, y1) by (x2 - x1, y2 - y1): the current position ends at
// (x2, y2).
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  MoveTo(x2, y2);
  DrawWorldSegment(x1, y1, x2, y2);
}

void DrawDashedLineRel(int16_t dx, int16_t dy) {
  DrawFromCurrent(LineKind::Dashed, dx, dy);
}

void DrawDashedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  MoveTo(x1, y1);
  DrawDashedLineRel(static_cast<int16_t>(x2 - x1), static_cast<int16_t>(y2 - y1));
}

}  // namespace cga
