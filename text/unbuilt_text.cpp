// Text operations not built yet: each takes its arguments, pops its words like the
// finished operation will, and draws nothing.
#include "frame/operations.hpp"

namespace cga {

void ShowBanner() {}
void DrawCTextAt(int16_t, FarPtr, int16_t, int16_t) {}
void DrawCTextRel(int16_t, FarPtr, int16_t, int16_t) {}
void DrawCSizedTextAt(int16_t, FarPtr, int16_t, int16_t, int16_t) {}
void DrawCSizedTextRel(int16_t, FarPtr, int16_t, int16_t, int16_t) {}
void DrawTextAt(FarPtr, int16_t, int16_t) {}
void DrawTextRel(FarPtr, int16_t, int16_t) {}
void DrawSizedTextAt(FarPtr, int16_t, int16_t, int16_t) {}
void DrawSizedTextRel(FarPtr, int16_t, int16_t, int16_t) {}

}  // namespace cga
