// One world point plotted relative to the current position.
#pragma once

#include <cstdint>

namespace cga {

// Plots (current x + dx, current y + dy) when it lies inside the clip
// window, bounds included, mapped to the device, in FillByte under
// WriteMode. The current position does not move.
void PlotWorldPoint(int16_t dx, int16_t dy);

}  // namespace cga
