// Rectangles in device coordinates: erase to pixel value 0, fill with the
// current colour under the write mode, invert every pixel value p to 3 - p.
// Each takes corners (x1, y1) and (x2, y2), all edges included, with
// x1 <= x2 and y1 <= y2 and the whole rectangle on the screen; any other
// rectangle draws nothing.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"

namespace cga {

enum class DeviceRectKind : uint8_t { Erase, Invert, Fill };

// The three as one routine, the kind picking the change.
void ChangeDeviceRect(DeviceRectKind kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void EraseDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void FillDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void InvertDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// The pixels x1 to x2 of row y in the current colour under the write mode:
// the rectangle of that one row, for lines. Precondition: 0 <= x1 <= x2 <=
// maximum x and y on the screen.
void FillDeviceSpan(int16_t x1, int16_t x2, int16_t y);

// The spans of rows y, y + 1, ... (count rows, all on the screen) in the
// current colour under the write mode, one a row from the list of two
// signed words a row at `spans` (raster/span_rows.hpp, SpanList): each
// row's smallest and largest x, held within the columns first to last and
// moved by shift onto the screen.
void FillSpanList(FarPtr spans, uint16_t count, uint16_t y, int16_t first, int16_t last,
                  int16_t shift);

}  // namespace cga
