// Cursor operations not built yet: each takes its arguments, pops its words like the
// finished operation will, and draws nothing.
#include "frame/operations.hpp"

namespace cga {

void SetCursor(uint8_t, int16_t, int16_t) {}
void SetCursorStyle(uint8_t, int16_t) {}

}  // namespace cga
