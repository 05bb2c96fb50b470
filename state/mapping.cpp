#include "state/mapping.hpp"

#include "frame/driver_data.hpp"
#include "state/scale_table.hpp"

namespace cga {

namespace {

// Offsets from the window's low edge, both ends included.
struct OffsetRange {
  int32_t low, high;
};

// The offsets 0 .. width that map onto device positions 0 .. maxDevice:
// offset u maps to u / factor + origin, and u must stay below the table's
// span of quotients when the factor is not 1.
OffsetRange DrawableOffsets(int32_t width, int16_t origin, int16_t maxDevice, int32_t factor,
                            int32_t span) {
  OffsetRange r{0, width};
  if (origin < 0) r.low = -static_cast<int32_t>(origin) * factor;
  const int32_t lastOnScreen = (static_cast<int32_t>(maxDevice) - origin + 1) * factor - 1;
  if (r.high > lastOnScreen) r.high = lastOnScreen;
  if (r.high > span - 1) r.high = span - 1;
  return r;
}

uint16_t MapOffset(const GraphicsState& g, uint16_t offset) {
  if (g.zoom == 1) return offset;
  return platform::farRead16(FarPtr{0, g.tableSegment}, static_cast<uint16_t>(2 * offset));
}

}  // namespace

int16_t MappingFactor(const GraphicsState& g) {
  if (g.zoom == 1 || g.tableSegment == 0 || g.heldFactor < 2) return 1;
  return g.heldFactor;
}

bool DrawableWindow(const GraphicsState& g, WorldWindow& window) {
  const DeviceInfo& device = Data().device;
  const int32_t factor = MappingFactor(g);
  if (g.zoom != 1 && factor == 1) return false;  // no quotients held
  const int32_t span = g.zoom == 1 ? 0x10000 : ScaleTableSpan(factor, device.xExtent);
  const OffsetRange x =
      DrawableOffsets(static_cast<int32_t>(g.xmax) - g.xmin, g.originX, device.maxX, factor, span);
  const OffsetRange y =
      DrawableOffsets(static_cast<int32_t>(g.ymax) - g.ymin, g.originY, device.maxY, factor, span);
  if (x.low > x.high || y.low > y.high) return false;
  window = {static_cast<int16_t>(g.xmin + x.low), static_cast<int16_t>(g.ymin + y.low),
            static_cast<int16_t>(g.xmin + x.high), static_cast<int16_t>(g.ymin + y.high)};
  return true;
}

DevicePoint MapToDevice(const GraphicsState& g, int16_t x, int16_t y) {
  const uint16_t u = MapOffset(g, static_cast<uint16_t>(x - g.xmin));
  const uint16_t v = MapOffset(g, static_cast<uint16_t>(y - g.ymin));
  return {static_cast<int16_t>(u + g.originX), static_cast<int16_t>(v + g.originY)};
}

}  // namespace cga
