#include "curves/span_table.hpp"

#include "frame/driver_data.hpp"
#include "state/word_math.hpp"
#include "state/world_segment.hpp"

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

RowSpan ReadSpan(const SpanTable& t, uint16_t i) {
  const auto at = static_cast<uint16_t>(i * kEntryBytes);
  return {
      static_cast<int16_t>(Platform::farReadAligned16(t.entries, at)),
      static_cast<int16_t>(Platform::farReadAligned16(t.entries, static_cast<uint16_t>(at + 2)))};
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
  const GraphicsState& g = Data().graphics;
  const auto lo = static_cast<uint16_t>(SaturateWord(g.xmax + 2));
  const auto hi = static_cast<uint16_t>(SaturateWord(g.xmin - 2));
  const auto end = static_cast<uint16_t>(t.count * kEntryBytes);
  for (uint16_t at = 0; at != end; at = static_cast<uint16_t>(at + kEntryBytes)) {
    Platform::farWriteAligned16(t.entries, at, lo);
    Platform::farWriteAligned16(t.entries, static_cast<uint16_t>(at + 2), hi);
  }
}

// One unsigned comparison tests both ends of the table's rows.
void RecordRun(const SpanTable& t, int16_t lo, int16_t hi, int16_t y) {
  const WorldWindow& w = t.window;
  if (static_cast<uint16_t>(y - w.ymin) > static_cast<uint16_t>(w.ymax - w.ymin)) return;
  const auto at = static_cast<uint16_t>(EntryOf(t, y) * kEntryBytes);
  if (lo < static_cast<int16_t>(Platform::farReadAligned16(t.entries, at))) {
    Platform::farWriteAligned16(t.entries, at, static_cast<uint16_t>(lo));
  }
  const auto high = static_cast<uint16_t>(at + 2);
  if (hi > static_cast<int16_t>(Platform::farReadAligned16(t.entries, high))) {
    Platform::farWriteAligned16(t.entries, high, static_cast<uint16_t>(hi));
  }
}

// At zoom factor 1 each world row is an entry of its own.
WorldPoint DrawSpanRows(const SpanTable& t, ShapeRows rows, AddRowEdges addRow, void* edges,
                        WorldPoint end) {
  const GraphicsState& g = Data().graphics;
  const WorldWindow& w = t.window;
  if (rows.top < w.ymin) rows.top = w.ymin;
  if (rows.bottom > w.ymax) rows.bottom = w.ymax;
  if (rows.top > rows.bottom) return end;
  auto y = static_cast<int16_t>(rows.top);
  uint16_t entry = EntryOf(t, y);
  RowSpan span = ReadSpan(t, entry);
  for (;; ++y) {
    addRow(edges, y, span);
    const bool last = y == rows.bottom;
    const uint16_t next = last ? entry
                               : (t.factor == 1 ? static_cast<uint16_t>(entry + 1)
                                                : EntryOf(t, static_cast<int16_t>(y + 1)));
    if (next == entry && !last) continue;
    const auto at = static_cast<uint16_t>(entry * kEntryBytes);
    Platform::farWriteAligned16(t.entries, at, static_cast<uint16_t>(span.lo));
    Platform::farWriteAligned16(t.entries, static_cast<uint16_t>(at + 2),
                                static_cast<uint16_t>(span.hi));
    if (span.lo <= span.hi) {
      const auto row = static_cast<int16_t>(
          t.windowTop + static_cast<int32_t>(t.firstQuotient + entry) * t.factor);
      DrawWorldSpan(span.lo, span.hi, row);
      if (span.lo <= g.xmax && span.hi >= g.xmin) end = {span.hi, row};
    }
    if (last) return end;
    entry = next;
    span = ReadSpan(t, entry);
  }
}

}  // namespace cga
