// Bitmap, grid and screen buffer operations not built yet: each takes its arguments, pops its words
// like the finished operation will, and draws nothing.
#include "frame/operations.hpp"

namespace cga {

void DrawBitmapRel(FarPtr, uint16_t, uint16_t, int16_t, int16_t, int16_t, int16_t, uint8_t) {}
void DrawGrid(int16_t) {}
void DrawGridOffset(int16_t, int16_t, int16_t) {}
void DrawDotList(uint16_t, FarPtr) {}
void SaveRect(int16_t, int16_t, int16_t, int16_t) {}
void RestoreRect() {}
void GetPrintBand(int16_t, int16_t, FarPtr) {}

}  // namespace cga
