// EraseRect, FillRect and InvertRect: one front end rejects rectangles
// outside the clip window, clamps the rest to it and maps it to the device;
// one device routine takes it, the kind picking the change.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "raster/rect_fill.hpp"
#include "state/line_clip.hpp"
#include "state/mapping.hpp"

namespace cga {

namespace {

// Corners in the wrong order are not exchanged: such a rectangle draws
// nothing. The current position is not used.
void DrawWorldRect(DeviceRectKind kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const GraphicsState& g = Data().graphics;
  WorldWindow w;
  if (!DrawableWindow(w)) return;
  WorldWindow r{x1, y1, x2, y2};
  if (!ClipRect(w, r)) return;
  const DevicePoint low = MapToDevice(g, r.xmin, r.ymin);
  const DevicePoint high = MapToDevice(g, r.xmax, r.ymax);
  ChangeDeviceRect(kind, low.x, low.y, high.x, high.y);
}

}  // namespace

void EraseRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawWorldRect(DeviceRectKind::Erase, x1, y1, x2, y2);
}

void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawWorldRect(DeviceRectKind::Fill, x1, y1, x2, y2);
}

void InvertRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawWorldRect(DeviceRectKind::Invert, x1, y1, x2, y2);
}

}  // namespace cga
