/*
 * Tests a point against the drawable window in world units, and only then maps it and plots one
 * device pixel.
 */
#include "state/world_point.hpp"

#include "frame/driver_data.hpp"
#include "raster/pixel.hpp"
#include "state/mapping.hpp"

namespace cga {

void PlotWorldPoint(int16_t dx, int16_t dy) {
  const GraphicsState& g = Data().graphics;
  // Sums wrap to 16 bits: 32767 + 1 becomes -32768, and that value is clipped.
  PlotWorldPointAt(static_cast<int16_t>(g.currentX + dx), static_cast<int16_t>(g.currentY + dy));
}

void PlotWorldPointAt(int16_t x, int16_t y) {
  const GraphicsState& g = Data().graphics;
  WorldWindow w;
  if (!DrawableWindow(w)) return;
  if (x > w.xmax || y > w.ymax || x < w.xmin || y < w.ymin) return;
  const DevicePoint p = MapPoint(g, x, y);
  PlotPixel(p.x, p.y);
}

}  // namespace cga
