// Cutting a world line to a window, in world coordinates.
#pragma once

#include <cstdint>

#include "state/mapping.hpp"

namespace cga {

struct WorldSegment {
  int16_t x1, y1, x2, y2;
};

// The outcode clip: while an end lies outside the window, moves it along
// the line onto the first edge its outcode names (beyond ymax, ymin, xmax,
// then xmin). Returns false, leaving the segment undefined, when the line
// misses the window. The ends stay in the order the clip leaves them.
bool ClipSegment(const WorldWindow& window, WorldSegment& s);

// Clamping for axis-parallel lines, with no intersection arithmetic. The
// vertical form needs x1 = x2 and the horizontal form y1 = y2; both return
// the piece inside the window with its smaller coordinate first, or false
// when there is none.
bool ClampVertical(const WorldWindow& window, WorldSegment& s);
bool ClampHorizontal(const WorldWindow& window, WorldSegment& s);

}  // namespace cga
