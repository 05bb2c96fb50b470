#include "curves/span_table.hpp"

#include "frame/driver_data.hpp"
#include "state/word_math.hpp"
#include "state/world_segment.hpp"

namespace cga {

namespace {

constexpr uint16_t kEntryBytes = 4;

struct Span {
  int16_t lo, hi;
};

uint16_t RowQuotient(const SpanTable& t, int16_t y) {
  const auto offset = static_cast<uint16_t>(y - t.windowTop);
  return t.factor == 1 ? offset : static_cast<uint16_t>(offset / t.factor);
}

// The entry of world row y, which lies in the table's rows.
uint16_t EntryOf(const SpanTable& t, int16_t y) {
  return static_cast<uint16_t>(RowQuotient(t, y) - t.firstQuotient);
}

Span ReadSpan(const SpanTable& t, uint16_t i) {
  const auto at = static_cast<uint16_t>(i * kEntryBytes);
  return {
      static_cast<int16_t>(Platform::farReadAligned16(t.entries, at)),
      static_cast<int16_t>(Platform::farReadAligned16(t.entries, static_cast<uint16_t>(at + 2)))};
}

// The first world row of entry i.
int16_t EntryRow(const SpanTable& t, uint16_t i) {
  return static_cast<int16_t>(t.windowTop + static_cast<int32_t>(t.firstQuotient + i) * t.factor);
}

// The entries first to end - 1 that hold the shape's rows.
struct Entries {
  uint16_t first, end;
};

Entries EntriesOf(const SpanTable& t, ShapeRows rows) {
  const WorldWindow& w = t.window;
  if (rows.top < w.ymin) rows.top = w.ymin;
  if (rows.bottom > w.ymax) rows.bottom = w.ymax;
  if (rows.top > rows.bottom) return {0, 0};
  return {EntryOf(t, static_cast<int16_t>(rows.top)),
          static_cast<uint16_t>(EntryOf(t, static_cast<int16_t>(rows.bottom)) + 1)};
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

WorldPoint FillSpanRows(const SpanTable& t, ShapeRows rows, WorldPoint end) {
  const GraphicsState& g = Data().graphics;
  const Entries e = EntriesOf(t, rows);
  for (uint16_t i = e.first; i < e.end; ++i) {
    const Span s = ReadSpan(t, i);
    if (s.lo > s.hi || s.lo > g.xmax || s.hi < g.xmin) continue;
    const int16_t y = EntryRow(t, i);
    DrawWorldSpan(s.lo, s.hi, y);
    end = {s.hi, y};
  }
  return end;
}

void RasterSpanRows(const SpanTable& t, ShapeRows rows) {
  const Entries e = EntriesOf(t, rows);
  for (uint16_t i = e.first; i < e.end; ++i) {
    const Span s = ReadSpan(t, i);
    if (s.lo <= s.hi) DrawWorldSpan(s.lo, s.hi, EntryRow(t, i));
  }
}

}  // namespace cga
