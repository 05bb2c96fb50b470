// SetCursor and SetCursorStyle: the host shows, moves and hides the arrow
// or the crosshair; the driver keeps only what it needs to take it away.
#include "cursor/arrow.hpp"
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "state/mapping.hpp"

namespace cga {

namespace {

constexpr int kArrowLastColumn = 7;

// Inverts the two bars through world (x, y) with arms of h world units;
// the centre lies in both and keeps its colour. h of 0 draws nothing, and
// a negative h gives empty rectangles.
void DrawCrosshair(int16_t x, int16_t y, int16_t h) {
  if (h == 0) return;
  InvertRect(x, static_cast<int16_t>(y - h), x, static_cast<int16_t>(y + h));
  InvertRect(static_cast<int16_t>(x - h), y, static_cast<int16_t>(x + h), y);
}

// The arrow stands wherever it fits the screen whole across and with at
// least its top row above the last screen row; it is not cut by the clip
// window. One mapped to a negative device position is not drawn.
void ShowArrow(int16_t x, int16_t y) {
  const DriverData& d = Data();
  const GraphicsState& g = d.graphics;
  const int16_t u = static_cast<int16_t>(x - g.xmin);
  const int16_t v = static_cast<int16_t>(y - g.ymin);
  if (u < 0 || v < 0) return;
  const int32_t sx = DeviceOffset(g, u) + g.originX;
  const int32_t sy = DeviceOffset(g, v) + g.originY;
  if (sx < 0 || sy < 0 || sx + kArrowLastColumn > d.device.maxX || sy >= d.device.maxY) return;
  const int32_t rows = sy + kArrowRows > d.device.maxY ? d.device.maxY - sy : kArrowRows;
  DrawArrow(static_cast<uint8_t>(rows), static_cast<int16_t>(sx), static_cast<int16_t>(sy));
  Data().cursor.shown = 1;
}

}  // namespace

void SetCursor(uint8_t show, int16_t x, int16_t y) {
  CursorState& c = Data().cursor;
  if (c.style != 0) {
    if (c.shown == 1) {
      DrawCrosshair(c.crossX, c.crossY, c.halfSize);
      c.shown = 0;
    }
    if (show == 0) return;
    c.crossX = x;
    c.crossY = y;
    DrawCrosshair(x, y, c.halfSize);
    c.shown = 1;
    return;
  }
  if (c.shown == 1) {
    RestoreArrow();
    c.shown = 0;
  }
  if (show != 0) ShowArrow(x, y);
}

void SetCursorStyle(uint8_t style, int16_t size) {
  SetCursor(0, 0, 0);
  CursorState& c = Data().cursor;
  c.style = style;
  c.halfSize = size;
}

}  // namespace cga
