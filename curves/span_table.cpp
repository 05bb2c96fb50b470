#include "curves/span_table.hpp"

#include "frame/driver_data.hpp"
#include "raster/rect_fill.hpp"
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

// The first world row of an entry.
int16_t FirstRow(const SpanTable& t, uint16_t entry) {
  return static_cast<int16_t>(t.windowTop +
                              static_cast<int32_t>(t.firstQuotient + entry) * t.factor);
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
  const auto stop = static_cast<uint16_t>(t.entries.offset + end * kEntryBytes);
  for (auto at = static_cast<uint16_t>(t.entries.offset + first * kEntryBytes); at != stop;
       at = static_cast<uint16_t>(at + kEntryBytes)) {
    const FarPtr entry{at, t.entries.segment};
    Platform::farWriteAligned16(entry, 0, static_cast<uint16_t>(reset.lo));
    Platform::farWriteAligned16(entry, 2, static_cast<uint16_t>(reset.hi));
  }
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
// row, as DrawWorldSpan draws it. At zoom factor 1 the mapping moves every
// column by the same amount.
void DrawEntries(const SpanTable& t, uint16_t first, uint16_t last) {
  const GraphicsState& g = Data().graphics;
  const WorldWindow& w = t.window;
  auto at = static_cast<uint16_t>(first * kEntryBytes);
  if (t.factor == 1) {
    FillSpanList({static_cast<uint16_t>(t.entries.offset + at), t.entries.segment},
                 static_cast<uint16_t>(last - first + 1),
                 static_cast<uint16_t>(t.firstQuotient + first + g.originY), w.xmin, w.xmax,
                 static_cast<int16_t>(g.originX - g.xmin));
    return;
  }
  for (uint16_t entry = first;; ++entry, at = static_cast<uint16_t>(at + kEntryBytes)) {
    const auto lo = static_cast<int16_t>(Platform::farReadAligned16(t.entries, at));
    const auto hi =
        static_cast<int16_t>(Platform::farReadAligned16(t.entries, static_cast<uint16_t>(at + 2)));
    if (lo <= hi) DrawWorldSpan(lo, hi, FirstRow(t, entry));
    if (entry == last) return;
  }
}

ShapeRows PassRows(const SpanTable& t, ShapeRows rows) {
  const WorldWindow& w = t.window;
  if (rows.top < w.ymin) rows.top = w.ymin;
  if (rows.bottom > w.ymax) rows.bottom = w.ymax;
  return rows;
}

// At zoom factor 1 each world row is an entry of its own.
void DrawSpanRows(const SpanTable& t, ShapeRows rows, AddRowEdges addRow, void* edges) {
  if (rows.top > rows.bottom) {
    ResetSpanTable(t);
    return;
  }
  const uint16_t first = EntryOf(t, static_cast<int16_t>(rows.top));
  const uint16_t last = EntryOf(t, static_cast<int16_t>(rows.bottom));
  ResetEntries(t, 0, first);
  ResetEntries(t, static_cast<uint16_t>(last + 1), t.count);
  const RowSpan reset = ResetSpan();
  int32_t y = rows.top;
  for (uint16_t entry = first;; ++entry) {
    RowSpan span = reset;
    do {
      addRow(edges, static_cast<int16_t>(y), span);
      ++y;
    } while (y <= rows.bottom && t.factor != 1 && EntryOf(t, static_cast<int16_t>(y)) == entry);
    WriteSpan(t, entry, span);
    if (entry == last) break;
  }
  DrawEntries(t, first, last);
}

// Each entry's span lies on its first world row.
[[gnu::noinline]] WorldPoint LastSpanEnd(const SpanTable& t, ShapeRows rows, WorldPoint end) {
  if (rows.top > rows.bottom) return end;
  const GraphicsState& g = Data().graphics;
  const uint16_t first = EntryOf(t, static_cast<int16_t>(rows.top));
  for (uint16_t entry = EntryOf(t, static_cast<int16_t>(rows.bottom));; --entry) {
    const auto at = static_cast<uint16_t>(entry * kEntryBytes);
    const auto lo = static_cast<int16_t>(Platform::farReadAligned16(t.entries, at));
    const auto hi =
        static_cast<int16_t>(Platform::farReadAligned16(t.entries, static_cast<uint16_t>(at + 2)));
    if (lo <= hi && lo <= g.xmax && hi >= g.xmin) {
      return {hi, FirstRow(t, entry)};
    }
    if (entry == first) return end;
  }
}

}  // namespace cga
