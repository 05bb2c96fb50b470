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

// The world rows top to bottom of a shape, both included.
struct ShapeRows {
  int32_t top, bottom;
};

// An entry's smallest and largest x.
struct RowSpan {
  int16_t lo, hi;
  void widen(int16_t a, int16_t b) {
    if (a < lo) lo = a;
    if (b > hi) hi = b;
  }
};

// Widens the span by the points that a shape's edges have on world row y;
// the rows come one after another, top first.
using AddRowEdges = void (*)(void* edges, int16_t y, RowSpan& span);

// The rows of a shape that lie in the table's rows.
ShapeRows PassRows(const SpanTable& table, ShapeRows rows);

// Fills the table and draws its rows, top first: the entries outside the
// rows (as PassRows gives them) are reset; each entry of the rows starts
// as ResetSpanTable leaves it, is widened by addRow for each of its world
// rows, one after another, and written; then each entry that holds any
// point is drawn as one solid world line on its first world row.
void DrawSpanRows(const SpanTable& table, ShapeRows rows, AddRowEdges addRow, void* edges);

// After DrawSpanRows with the same rows: the right end of the last line
// drawn that reached the clip window's columns, or `end` when there was
// none.
WorldPoint LastSpanEnd(const SpanTable& table, ShapeRows rows, WorldPoint end);

}  // namespace cga
