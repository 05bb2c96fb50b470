// Operations that are in the dispatch table but not built yet: each takes
// its arguments, pops its words like the finished operation will, and
// draws nothing.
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

void DrawBitmapRel(FarPtr, uint16_t, uint16_t, int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void DrawGrid(int16_t) {}
void DrawGridOffset(int16_t, int16_t, int16_t) {}
void DrawDotList(uint16_t, FarPtr) {}
void SaveRect(int16_t, int16_t, int16_t, int16_t) {}
void RestoreRect() {}
void GetPrintBand(int16_t, int16_t, FarPtr) {}

void DrawArc(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void DrawEllipse(int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void DrawEllipseRel(int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void DrawWideLine(int16_t, int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void DrawWideLineRel(int16_t, int16_t, int16_t, uint8_t) {}

void SetCursor(uint8_t, int16_t, int16_t) {}
void SetCursorStyle(uint8_t, int16_t) {}

}  // namespace cga
