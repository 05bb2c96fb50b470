// The world-to-device mapping that every drawing operation applies: clip in
// world coordinates, take the offsets from the window's low corner, look
// them up in ScaleTable when the zoom factor is not 1, add the origin.
#pragma once

#include <cstdint>

#include "state/graphics_state.hpp"

namespace cga {

// A world rectangle, bounds included.
struct WorldWindow {
  int16_t xmin, ymin, xmax, ymax;
};

struct DevicePoint {
  int16_t x, y;
};

// The window that drawing clips against: the clip window narrowed to the
// points that map onto the screen through quotients the table holds. When
// the host keeps the mapped window on the screen it is the clip window
// itself. Returns false when no point can be drawn: a window whose minimum
// lies beyond its maximum, a mapped window wholly off the screen, or a zoom
// factor other than 1 while the table holds no quotients.
bool DrawableWindow(const GraphicsState& g, WorldWindow& window);

// Maps a world point. Precondition: it lies inside DrawableWindow.
DevicePoint MapToDevice(const GraphicsState& g, int16_t x, int16_t y);

// World units per device pixel in the mapping drawing goes through: 1 at
// zoom factor 1, otherwise the factor whose quotients ScaleTable holds,
// which is the zoom factor itself unless the host restored another. While
// a factor other than 1 has no quotients held nothing is drawn (see
// DrawableWindow), and this gives 1.
int16_t MappingFactor(const GraphicsState& g);

// The device offset of a world offset d from the window's low edge: d
// divided by MappingFactor, truncated toward zero, so a negative d gives
// the negative of -d's offset. For offsets inside the drawable window it is
// the offset MapToDevice looks up.
inline int32_t DeviceOffset(const GraphicsState& g, int32_t d) {
  return d / MappingFactor(g);
}

}  // namespace cga
