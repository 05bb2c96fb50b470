// The world-to-device mapping that every drawing operation applies: clip in
// world coordinates, take the offsets from the window's low corner, look
// them up in ScaleTable when the zoom factor is not 1, add the origin.
#pragma once

#include <cstdint>

#include "frame/device_info.hpp"
#include "state/graphics_state.hpp"
#include "state/scale_table.hpp"

namespace cga {

// A world rectangle, bounds included.
struct WorldWindow {
  int16_t xmin, ymin, xmax, ymax;
};

struct WorldPoint {
  int16_t x, y;
};

struct DevicePoint {
  int16_t x, y;
};

// The drawable window as last worked out, kept in the driver's data.
struct DrawableArea {
  WorldWindow window;
  uint8_t any;  // 0 when no point can be drawn
  uint8_t unused;
};

// The window that drawing clips against: the clip window narrowed to the
// points that map onto the screen through quotients the table holds. When
// the host keeps the mapped window on the screen it is the clip window
// itself. Returns false when no point can be drawn: a window whose minimum
// lies beyond its maximum, a mapped window wholly off the screen, or a zoom
// factor other than 1 while the table holds no quotients. It is worked out
// when the state it depends on changes (see UpdateDrawableWindow), not on
// every call.
bool DrawableWindow(WorldWindow& window);

// Works the drawable window out again; every operation that changes the
// clip window, the origin, the zoom factor, the held factor or the table
// segment calls it last.
void UpdateDrawableWindow();

// Maps a world point through ScaleTable. Precondition: the zoom factor is
// not 1 and the point lies inside DrawableWindow.
DevicePoint MapThroughTable(const GraphicsState& g, int16_t x, int16_t y);

// Maps a world point. Precondition: it lies inside DrawableWindow.
[[gnu::always_inline]] inline DevicePoint MapToDevice(const GraphicsState& g, int16_t x,
                                                      int16_t y) {
  if (g.zoom != 1) return MapThroughTable(g, x, y);
  return {static_cast<int16_t>(x - g.xmin + g.originX),
          static_cast<int16_t>(y - g.ymin + g.originY)};
}

// The same as one routine, for calls that map a point or two and then draw
// a pixel, a text or a span: MapToDevice is inline where a call costs more
// than the mapping.
DevicePoint MapPoint(const GraphicsState& g, int16_t x, int16_t y);

// World units per device pixel in the mapping drawing goes through: 1 at
// zoom factor 1, otherwise the factor whose quotients ScaleTable holds,
// which is the zoom factor itself unless the host restored another. While
// a factor other than 1 has no quotients held nothing is drawn (see
// DrawableWindow), and this gives 1.
constexpr int16_t MappingFactor(const GraphicsState& g) {
  if (g.zoom == 1 || g.tableSegment == 0 || g.heldFactor < 2) return 1;
  return g.heldFactor;
}

namespace mapping {

// Offsets from the window's low edge, both ends included.
struct OffsetRange {
  int32_t low, high;
};

// The offsets 0 .. width that map onto device positions 0 .. maxDevice:
// offset u maps to u / factor + origin, and u must stay below the table's
// span of quotients when the factor is not 1. One routine for both axes.
[[gnu::noinline]] constexpr OffsetRange DrawableOffsets(int32_t width, int16_t origin,
                                                        int16_t maxDevice, int32_t factor,
                                                        int32_t span) {
  OffsetRange r{0, width};
  if (origin < 0) r.low = -static_cast<int32_t>(origin) * factor;
  const int32_t lastOnScreen = (static_cast<int32_t>(maxDevice) - origin + 1) * factor - 1;
  if (r.high > lastOnScreen) r.high = lastOnScreen;
  if (r.high > span - 1) r.high = span - 1;
  return r;
}

}  // namespace mapping

// What DrawableWindow gives for a device and a state.
constexpr DrawableArea ComputeDrawableArea(const DeviceInfo& device, const GraphicsState& g) {
  const int32_t factor = MappingFactor(g);
  if (g.zoom != 1 && factor == 1) return {};  // no quotients held
  const int32_t span = g.zoom == 1 ? 0x10000 : ScaleTableSpan(factor, device.xExtent);
  const mapping::OffsetRange x = mapping::DrawableOffsets(static_cast<int32_t>(g.xmax) - g.xmin,
                                                          g.originX, device.maxX, factor, span);
  const mapping::OffsetRange y = mapping::DrawableOffsets(static_cast<int32_t>(g.ymax) - g.ymin,
                                                          g.originY, device.maxY, factor, span);
  if (x.low > x.high || y.low > y.high) return {};
  return {.window = {.xmin = static_cast<int16_t>(g.xmin + x.low),
                     .ymin = static_cast<int16_t>(g.ymin + y.low),
                     .xmax = static_cast<int16_t>(g.xmin + x.high),
                     .ymax = static_cast<int16_t>(g.ymin + y.high)},
          .any = 1,
          .unused = 0};
}

// The device offset of a world offset d from the window's low edge: d
// divided by MappingFactor, truncated toward zero, so a negative d gives
// the negative of -d's offset. For offsets inside the drawable window it is
// the offset MapToDevice looks up.
inline int32_t DeviceOffset(const GraphicsState& g, int32_t d) {
  return d / MappingFactor(g);
}

}  // namespace cga
