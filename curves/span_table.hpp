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

// Widens the entry of world row y by the world x values lo and hi (lo <=
// hi): the same as recording every point from lo to hi on that row, or
// both ends alone. Rows above the table's top or below its bottom are
// ignored.
void RecordRun(const SpanTable& table, int16_t lo, int16_t hi, int16_t y);

// The points of one edge, a row at a time: points on the row of the point
// before widen that row's run, and each run is recorded once, when the
// edge moves to another row or at flush().
class EdgeRuns {
 public:
  explicit EdgeRuns(const SpanTable& table) : table_(table) {}
  void add(int16_t x, int16_t y) {
    if (pending_ && y == y_) {
      if (x < lo_) lo_ = x;
      if (x > hi_) hi_ = x;
      return;
    }
    flush();
    pending_ = true;
    y_ = y;
    lo_ = hi_ = x;
  }
  void flush() {
    if (pending_) RecordRun(table_, lo_, hi_, y_);
    pending_ = false;
  }

 private:
  const SpanTable& table_;
  bool pending_ = false;
  int16_t y_ = 0, lo_ = 0, hi_ = 0;
};

// The world rows top to bottom of a shape, both included; the entries
// outside them hold what ResetSpanTable wrote.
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

// Widens the span by the points that a shape's edges, worked out row by
// row rather than recorded, have on world row y; the rows come one after
// another, top first.
using AddRowEdges = void (*)(void* edges, int16_t y, RowSpan& span);

// Completes the entries of the shape's rows and draws them, top first, in
// one pass: each entry, as recorded so far (recorded) or as ResetSpanTable
// leaves it (otherwise: then the entries outside the shape's rows are
// reset here), is widened by addRow for each of its world rows, written
// back and, when it holds any point, drawn as one solid world line on its
// first world row. Returns the right end of the last line drawn that
// reached the clip window's columns, or `end` when there was none.
WorldPoint DrawSpanRows(const SpanTable& table, ShapeRows rows, AddRowEdges addRow, void* edges,
                        WorldPoint end, bool recorded);

}  // namespace cga
