/*
 * Serves the drawable window from the copy kept in the driver's data, and maps points through
 * 16-bit quotients read from the ScaleTable block.
 */
#include "state/mapping.hpp"

#include "frame/driver_data.hpp"

namespace cga {

namespace {

uint16_t TableEntry(const GraphicsState& g, uint16_t offset) {
  return Platform::farReadAligned16(FarPtr{0, g.tableSegment}, static_cast<uint16_t>(2 * offset));
}

}  // namespace

bool DrawableWindow(WorldWindow& window) {
  const DrawableArea& area = Data().drawable;
  window = area.window;
  return area.any != 0;
}

void UpdateDrawableWindow() {
  DriverData& d = Data();
  d.drawable = ComputeDrawableArea(d.device, d.graphics);
}

DevicePoint MapPoint(const GraphicsState& g, int16_t x, int16_t y) {
  return MapToDevice(g, x, y);
}

// With x = 107, xmin = 100 and originX = 20, entry 7 is read at byte offset 14 and 20 is added.
DevicePoint MapThroughTable(const GraphicsState& g, int16_t x, int16_t y) {
  const uint16_t u = TableEntry(g, static_cast<uint16_t>(x - g.xmin));
  const uint16_t v = TableEntry(g, static_cast<uint16_t>(y - g.ymin));
  return {static_cast<int16_t>(u + g.originX), static_cast<int16_t>(v + g.originY)};
}

}  // namespace cga
