// Every operation of the dispatch table, with the load entry. Arguments are
// in declaration order; a far pointer is one FarPtr. The subsystem folders
// hold the definitions.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"

namespace cga {

uint16_t LoadEntry(FarPtr loadRecord);

// Open, close and memory.
uint16_t OpenDisplay(FarPtr segmentDest, uint16_t largestFactor, FarPtr status);
void CloseDisplay();
uint16_t AllocBuffers(FarPtr segmentDest, uint16_t largestFactor, FarPtr status);
void FreeBuffers();
void GetScreenLimits(FarPtr maxXDest, FarPtr maxYDest);
void Reserved(uint16_t, uint16_t, uint16_t);

// Colour and write modes.
uint8_t GetColour();
void SetColour(uint8_t colour);
void SetHighlightMode();
void SetPaintMode();
void SetXorMode();

// Graphics state.
uint16_t GetScale();
void SetScale(int16_t factor);
void SetClipWindow(int16_t xmin, int16_t ymin, int16_t xmax, int16_t ymax);
void SetOrigin(int16_t x, int16_t y);
void SaveState();
void RestoreState();
void MoveTo(int16_t x, int16_t y);
void MoveRel(int16_t dx, int16_t dy);

// Lines and rectangles.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawLineRel(int16_t dx, int16_t dy);
void DrawDashedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawDashedLineRel(int16_t dx, int16_t dy);
void DrawBusLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawBusLineRel(int16_t dx, int16_t dy);
void EraseRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void InvertRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Text.
void ShowBanner();
void DrawCTextAt(int16_t maxLength, FarPtr text, int16_t x, int16_t y);
void DrawCTextRel(int16_t maxLength, FarPtr text, int16_t dx, int16_t dy);
void DrawCSizedTextAt(int16_t maxLength, FarPtr text, int16_t x, int16_t y, int16_t size);
void DrawCSizedTextRel(int16_t maxLength, FarPtr text, int16_t dx, int16_t dy, int16_t size);
void DrawTextAt(FarPtr text, int16_t x, int16_t y);
void DrawTextRel(FarPtr text, int16_t dx, int16_t dy);
void DrawSizedTextAt(FarPtr text, int16_t x, int16_t y, int16_t size);
void DrawSizedTextRel(FarPtr text, int16_t dx, int16_t dy, int16_t size);

// Images, grids and screen buffers.
void DrawBitmapRel(FarPtr image, uint16_t rows, uint16_t bytesPerRow, int16_t dx, int16_t dy,
                   int16_t lastColumn, int16_t lastRow, uint8_t orientation);
void DrawGrid(int16_t spacing);
void DrawGridOffset(int16_t spacing, int16_t xOffset, int16_t yOffset);
void DrawDotList(uint16_t count, FarPtr points);
FarPtr GetSaveBuffer();
void SaveRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void RestoreRect();
void GetPrintBand(int16_t firstRow, int16_t rowCount, FarPtr descriptor);

// Curves and wide lines.
void DrawArc(int16_t cx, int16_t cy, int16_t sx, int16_t sy, int16_t ex, int16_t ey,
             int16_t innerRadius, int16_t width);
void DrawEllipse(int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint8_t fill);
void DrawEllipseRel(int16_t dx, int16_t dy, int16_t rx, int16_t ry, uint8_t fill);
void DrawWideLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t flag);
void DrawWideLineRel(int16_t dx, int16_t dy, int16_t width, uint8_t flag);

// Graphics cursor.
void SetCursor(uint8_t show, int16_t x, int16_t y);
void SetCursorStyle(uint8_t style, int16_t size);

}  // namespace cga
