// The clip window, the origin, the current position and the one saved copy
// of the graphics state.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "state/mapping.hpp"

namespace cga {

// Stored as given: a window whose minimum lies beyond its maximum draws
// nothing.
void SetClipWindow(int16_t xmin, int16_t ymin, int16_t xmax, int16_t ymax) {
  GraphicsState& g = Data().graphics;
  g.xmin = xmin;
  g.ymin = ymin;
  g.xmax = xmax;
  g.ymax = ymax;
  UpdateDrawableWindow();
}

void SetOrigin(int16_t x, int16_t y) {
  GraphicsState& g = Data().graphics;
  g.originX = x;
  g.originY = y;
  UpdateDrawableWindow();
}

void MoveTo(int16_t x, int16_t y) {
  GraphicsState& g = Data().graphics;
  g.currentX = x;
  g.currentY = y;
}

void MoveRel(int16_t dx, int16_t dy) {
  GraphicsState& g = Data().graphics;
  g.currentX = static_cast<int16_t>(g.currentX + dx);
  g.currentY = static_cast<int16_t>(g.currentY + dy);
}

// The held factor and the table segment belong to the table, not to the
// saved state.
void SaveState() {
  const GraphicsState& g = Data().graphics;
  Data().saved = {
      .colourCode = g.colourCode,
      .unused = 0,
      .zoom = g.zoom,
      .currentX = g.currentX,
      .currentY = g.currentY,
      .xmin = g.xmin,
      .ymin = g.ymin,
      .xmax = g.xmax,
      .ymax = g.ymax,
      .originX = g.originX,
      .originY = g.originY,
  };
}

// The zoom factor comes back without a table rebuild; the colour code goes
// through SetColour again, so the colour map now in force decides it.
void RestoreState() {
  DriverData& d = Data();
  const SavedState& s = d.saved;
  GraphicsState& g = d.graphics;
  g.colourCode = s.colourCode;
  SetColour(s.colourCode);
  g.zoom = s.zoom;
  g.currentX = s.currentX;
  g.currentY = s.currentY;
  g.xmin = s.xmin;
  g.ymin = s.ymin;
  g.xmax = s.xmax;
  g.ymax = s.ymax;
  g.originX = s.originX;
  g.originY = s.originY;
  UpdateDrawableWindow();
}

}  // namespace cga
