// SpanTable: the smallest and largest world x that a scan-converted shape
// reaches on each screen row, kept at the start of SaveBuffer. Arcs draw its
// rows as world lines, the general-direction wide lines as screen spans.
//
// Entry i is 4 bytes, smallest x then largest x (signed words). It covers
// the world rows that map onto one screen row: at zoom factor 1 the single
// world row top + i, at factor F the F rows whose offsets from the window's
// ymin share one quotient. The rows run from the top to the bottom of the
// drawable window, so the table never holds more entries than the screen
// has rows.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"
#include "state/graphics_state.hpp"
#include "state/mapping.hpp"

namespace cga {

struct SpanTable {
  FarPtr entries;          // SaveBuffer
  WorldWindow window;      // the drawable window; rows top to bottom are recorded
  int16_t windowTop;       // ymin of the clip window, from which row offsets count
  int16_t factor;          // world rows per screen row
  uint16_t firstQuotient;  // row offset quotient of entry 0
  uint16_t count;          // entries; 0 when nothing can be drawn
};

// The rows the table covers for the current state. The count is 0 when no
// window row maps onto the screen; the entries' segment is 0 while no
// SaveBuffer is held, and then nothing may be written.
SpanTable SpanTableRows();

// Resets every entry to smallest = xmax + 2 and largest = xmin - 2 (held
// within 16 bits), two units outside the clip window. Precondition: a
// SaveBuffer is held.
void ResetSpanTable(const SpanTable& table);

// Widens the entry of world row y by the world x; rows above the table's
// top or below its bottom are ignored.
void RecordPoint(const SpanTable& table, int16_t x, int16_t y);

// Draws each entry that reached the clip window's columns as one solid
// world line, top row first. Returns the right end of the last one, or
// `end` when there was none.
WorldPoint FillSpanRows(const SpanTable& table, WorldPoint end);

// Writes each reached entry, cut to the drawable window's columns and
// mapped to the screen, with RasterLine, top row first.
void RasterSpanRows(const SpanTable& table);

}  // namespace cga
