#include "curves/span_table.hpp"

#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "raster/raster_line.hpp"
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

Span ReadSpan(const SpanTable& t, uint16_t i) {
  const auto at = static_cast<uint16_t>(i * kEntryBytes);
  return {static_cast<int16_t>(Platform::farRead16(t.entries, at)),
          static_cast<int16_t>(Platform::farRead16(t.entries, static_cast<uint16_t>(at + 2)))};
}

// The first world row of entry i.
int16_t EntryRow(const SpanTable& t, uint16_t i) {
  return static_cast<int16_t>(t.windowTop + static_cast<int32_t>(t.firstQuotient + i) * t.factor);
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
  for (uint16_t i = 0; i < t.count; ++i) {
    const auto at = static_cast<uint16_t>(i * kEntryBytes);
    Platform::farWrite16(t.entries, at, lo);
    Platform::farWrite16(t.entries, static_cast<uint16_t>(at + 2), hi);
  }
}

void RecordPoint(const SpanTable& t, int16_t x, int16_t y) {
  if (y < t.window.ymin || y > t.window.ymax) return;
  const auto at = static_cast<uint16_t>((RowQuotient(t, y) - t.firstQuotient) * kEntryBytes);
  if (x < static_cast<int16_t>(Platform::farRead16(t.entries, at))) {
    Platform::farWrite16(t.entries, at, static_cast<uint16_t>(x));
  }
  if (x > static_cast<int16_t>(Platform::farRead16(t.entries, static_cast<uint16_t>(at + 2)))) {
    Platform::farWrite16(t.entries, static_cast<uint16_t>(at + 2), static_cast<uint16_t>(x));
  }
}

WorldPoint FillSpanRows(const SpanTable& t, WorldPoint end) {
  const GraphicsState& g = Data().graphics;
  for (uint16_t i = 0; i < t.count; ++i) {
    const Span s = ReadSpan(t, i);
    if (s.lo > s.hi || s.lo > g.xmax || s.hi < g.xmin) continue;
    const int16_t y = EntryRow(t, i);
    DrawWorldSegment(s.lo, y, s.hi, y);
    end = {s.hi, y};
  }
  return end;
}

void RasterSpanRows(const SpanTable& t) {
  const GraphicsState& g = Data().graphics;
  const WorldWindow& w = t.window;
  for (uint16_t i = 0; i < t.count; ++i) {
    const Span s = ReadSpan(t, i);
    if (s.lo > s.hi || s.lo > w.xmax || s.hi < w.xmin) continue;
    const int16_t y = EntryRow(t, i);
    const DevicePoint left = MapPoint(g, s.lo < w.xmin ? w.xmin : s.lo, y);
    const DevicePoint right = MapPoint(g, s.hi > w.xmax ? w.xmax : s.hi, y);
    RasterLine(left.x, left.y, right.x, right.y);
  }
}

}  // namespace cga
