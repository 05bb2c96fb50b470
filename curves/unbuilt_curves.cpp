// Curve and wide-line operations not built yet: each takes its arguments, pops its words like the
// finished operation will, and draws nothing.
#include "frame/operations.hpp"

namespace cga {

void DrawArc(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void DrawEllipse(int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void DrawEllipseRel(int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void DrawWideLine(int16_t, int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void DrawWideLineRel(int16_t, int16_t, int16_t, uint8_t) {}

}  // namespace cga
