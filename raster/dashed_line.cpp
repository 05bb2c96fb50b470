// The dashed line drawer: two pixels on and two off from the first, by
// the dashed walkers (line_walkers.hpp).
#include "raster/raster_line.hpp"

namespace cga {

// Every line starts the pattern afresh.
void RasterDashedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  WalkRasterLine(x1, y1, x2, y2, true);
}

}  // namespace cga
