// One world point plotted relative to the current position, or where it
// is given.
#pragma once

#include <cstdint>

namespace cga {

// Plots (current x + dx, current y + dy) when it lies inside the clip
// window, bounds included, mapped to the device, in FillByte under
// WriteMode. The current position does not move.
void PlotWorldPoint(int16_t dx, int16_t dy);

// The same for the world point (x, y), without the current position.
void PlotWorldPointAt(int16_t x, int16_t y);

}  // namespace cga
