// Cutting world lines and rectangles to a window.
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

// Clamping for axis-parallel lines (x1 = x2 or y1 = y2), with no
// intersection arithmetic: the piece inside the window with its smaller
// coordinate first, or false when there is none.
bool ClampAxisParallel(const WorldWindow& window, WorldSegment& s);

// Cuts the rectangle r (xmin <= xmax, ymin <= ymax, bounds included) to
// the window. Returns false, leaving r unchanged, when its corners are in
// the wrong order or no part of it lies inside. Device rectangles use the
// same record.
bool ClipRect(const WorldWindow& window, WorldWindow& r);

}  // namespace cga
