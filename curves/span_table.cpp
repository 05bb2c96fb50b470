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

// Entries first to last, each drawn as one world line on its first world
// row: clipped to the drawable window's columns and mapped as
// DrawWorldSpan would, one device span a screen row.
void DrawEntries(const SpanTable& t, uint16_t first, uint16_t last) {
  const DriverData& d = Data();
  const GraphicsState& g = d.graphics;
  const WorldWindow& w = t.window;
  SpanRows spans = ColourSpans(d.raster.writeMode, d.raster.fillByte);
  auto row = static_cast<uint16_t>(t.firstQuotient + first + g.originY);
  for (auto at = static_cast<uint16_t>(first * kEntryBytes);; at = static_cast<uint16_t>(at + kEntryBytes)) {
    const auto lo = static_cast<int16_t>(Platform::farReadAligned16(t.entries, at));
    const auto hi = static_cast<int16_t>(Platform::farReadAligned16(t.entries, static_cast<uint16_t>(at + 2)));
    if (lo <= hi && lo <= w.xmax && hi >= w.xmin) {
      const DevicePoint left = MapToDevice(g, lo < w.xmin ? w.xmin : lo, w.ymin);
      const DevicePoint right = MapToDevice(g, hi > w.xmax ? w.xmax : hi, w.ymin);
      FillSpanRow(spans, ScanLineTable[row], static_cast<uint16_t>(left.x),
                  static_cast<uint16_t>(right.x));
    }
    if (at == last * kEntryBytes) return;
    ++row;
  }
}

// At zoom factor 1 each world row is an entry of its own.
WorldPoint DrawSpanRows(const SpanTable& t, ShapeRows rows, AddRowEdges addRow, void* edges,
                        WorldPoint end) {
  const GraphicsState& g = Data().graphics;
  const WorldWindow& w = t.window;
  if (rows.top < w.ymin) rows.top = w.ymin;
  if (rows.bottom > w.ymax) rows.bottom = w.ymax;
  if (rows.top > rows.bottom) {
    ResetSpanTable(t);
    return end;
  }
  int32_t y = rows.top;
  const uint16_t first = EntryOf(t, static_cast<int16_t>(y));
  const uint16_t last = EntryOf(t, static_cast<int16_t>(rows.bottom));
  ResetEntries(t, 0, first);
  ResetEntries(t, static_cast<uint16_t>(last + 1), t.count);
  const RowSpan reset = ResetSpan();
  // The world row an entry's span is drawn on: its first.
  auto row = static_cast<int16_t>(t.windowTop +
                                  static_cast<int32_t>(t.firstQuotient + first) * t.factor);
  for (uint16_t entry = first;; ++entry) {
    RowSpan span = reset;
    do {
      addRow(edges, static_cast<int16_t>(y), span);
      ++y;
    } while (y <= rows.bottom && t.factor != 1 && EntryOf(t, static_cast<int16_t>(y)) == entry);
    WriteSpan(t, entry, span);
    if (span.lo <= span.hi && span.lo <= g.xmax && span.hi >= g.xmin) end = {span.hi, row};
    if (entry == last) break;
    row = static_cast<int16_t>(y);
  }
  DrawEntries(t, first, last);
  return end;
}

}  // namespace cga
