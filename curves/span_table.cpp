#include "curves/span_table.hpp"

#include "frame/driver_data.hpp"
#include "state/word_math.hpp"
#include "raster/frame_layout.hpp"
#include "raster/span.hpp"

namespace cga {

namespace {

constexpr uint16_t kEntryBytes = 4;

uint16_t RowQuotient(const SpanTable& t, int16_t y) {
  const auto offset = static_cast<uint16_t>(y - t.windowTop);
  return t.factor == 1 ? offset : static_cast<uint16_t>(offset / t.factor);
}

uint16_t EntryOf(const SpanTable& t, int16_t y) {
  return static_cast<uint16_t>(RowQuotient(t, y) - t.firstQuotient);
}

// What ResetSpanTable writes: two units outside the clip window, held
// within 16 bits.
RowSpan ResetSpan() {
  const GraphicsState& g = Data().graphics;
  return {SaturateWord(g.xmax + 2), SaturateWord(g.xmin - 2)};
}

void WriteSpan(const SpanTable& t, uint16_t i, RowSpan span) {
  const auto at = static_cast<uint16_t>(i * kEntryBytes);
  Platform::farWriteAligned16(t.entries, at, static_cast<uint16_t>(span.lo));
  Platform::farWriteAligned16(t.entries, static_cast<uint16_t>(at + 2),
                              static_cast<uint16_t>(span.hi));
}

// Entries first to end - 1.
void ResetEntries(const SpanTable& t, uint16_t first, uint16_t end) {
  const RowSpan reset = ResetSpan();
  for (uint16_t i = first; i < end; ++i) WriteSpan(t, i, reset);
}

}  // namespace

SpanTable SpanTableRows() {
  const DriverData& d = Data();
  const GraphicsState& g = d.graphics;
  SpanTable t{.entries = d.device.saveBuffer,
              .window = {},
              .windowTop = g.ymin,
              .factor = MappingFactor(g),
              .firstQuotient = 0,
              .count = 0};
  if (!DrawableWindow(t.window)) return t;
  t.firstQuotient = RowQuotient(t, t.window.ymin);
  t.count = static_cast<uint16_t>(RowQuotient(t, t.window.ymax) - t.firstQuotient + 1);
  return t;
}

void ResetSpanTable(const SpanTable& t) {
  ResetEntries(t, 0, t.count);
}

// At zoom factor 1 each world row is an entry of its own. Each span is
// clipped to the drawable window's columns and mapped as DrawWorldSpan
// would, and goes to the span writer at once.
WorldPoint DrawSpanRows(const SpanTable& t, ShapeRows rows, AddRowEdges addRow, void* edges,
                        WorldPoint end) {
  const DriverData& d = Data();
  const GraphicsState& g = d.graphics;
  const WorldWindow& w = t.window;
  if (rows.top < w.ymin) rows.top = w.ymin;
  if (rows.bottom > w.ymax) rows.bottom = w.ymax;
  if (rows.top > rows.bottom) {
    ResetSpanTable(t);
    return end;
  }
  int32_t y = rows.top;
  uint16_t entry = EntryOf(t, static_cast<int16_t>(y));
  ResetEntries(t, 0, entry);
  ResetEntries(t, static_cast<uint16_t>(EntryOf(t, static_cast<int16_t>(rows.bottom)) + 1),
               t.count);
  const RowSpan reset = ResetSpan();
  SpanRows spans = ColourSpans(d.raster.writeMode, d.raster.fillByte);
  // The world row an entry's span is drawn on: its first.
  auto row = static_cast<int16_t>(t.windowTop +
                                  static_cast<int32_t>(t.firstQuotient + entry) * t.factor);
  for (;; ++entry) {
    RowSpan span = reset;
    do {
      addRow(edges, static_cast<int16_t>(y), span);
      ++y;
    } while (y <= rows.bottom && t.factor != 1 && EntryOf(t, static_cast<int16_t>(y)) == entry);
    WriteSpan(t, entry, span);
    if (span.lo <= span.hi) {
      if (span.lo <= w.xmax && span.hi >= w.xmin) {
        const DevicePoint left = MapToDevice(g, span.lo < w.xmin ? w.xmin : span.lo, row);
        const DevicePoint right = MapToDevice(g, span.hi > w.xmax ? w.xmax : span.hi, row);
        FillSpanRow(spans, ScanLineTable[static_cast<uint16_t>(left.y)],
                    static_cast<uint16_t>(left.x), static_cast<uint16_t>(right.x));
      }
      if (span.lo <= g.xmax && span.hi >= g.xmin) end = {span.hi, row};
    }
    if (y > rows.bottom) return end;
    row = static_cast<int16_t>(y);
  }
}

}  // namespace cga
