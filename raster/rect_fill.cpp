// EraseDeviceRect, FillDeviceRect and InvertDeviceRect: device rectangles
// row by row, each row cut into bytes by the span walk, all three (and the
// horizontal spans of lines) by one walk that a small record of the change
// steers. Rectangles as wide as the screen go as one run a bank, and fills
// one pixel wide are vertical lines.
#include "raster/rect_fill.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/pixel.hpp"
#include "raster/raster_line.hpp"
#include "raster/span.hpp"
#include "raster/span_row_writer.hpp"
#include "raster/span_rows.hpp"

namespace cga {

namespace {

// How a rectangle changes the bytes it covers (span_rows.hpp), and the
// bits of a byte whose pixels a mask covers: (mask AND keep) XOR flip.
using RectKind = SpanChange;

struct RectChange {
  RectKind kind;
  uint8_t keep;  // a byte's bits: its mask AND keep, XOR flip
  uint8_t flip;
  uint8_t unused;  // four bytes, returned in a register
  uint8_t bits(uint8_t mask) const { return static_cast<uint8_t>((mask & keep) ^ flip); }
  uint8_t whole() const { return static_cast<uint8_t>(keep ^ flip); }
};

constexpr RectChange kErase = {RectKind::AndStoring, 0xFF, 0xFF, 0};
constexpr RectChange kInvert = {RectKind::Xor, 0xFF, 0x00, 0};

RectChange ColourChange(WriteMode mode, uint8_t fillByte) {
  const RectKind kind = mode == WriteMode::Xor ? RectKind::Xor
                        : fillByte == 0xFF     ? RectKind::OrStoring
                                               : RectKind::Or;
  return {kind, fillByte, 0x00, 0};
}

RectChange ColourChange() {
  const RasterState& r = Data().raster;
  return ColourChange(r.writeMode, r.fillByte);
}

void ChangeWhole(RectKind kind, uint16_t offset, uint16_t count, uint8_t bits) {
  const auto frame = Platform::frame();
  if (kind == RectKind::Xor) {
    frame.xorRun(offset, count, bits);
  } else if (kind == RectKind::Or) {
    frame.orRun(offset, count, bits);
  } else {
    frame.storeRun(offset, count, bits);
  }
}

// With the corners in order, the top-left one cannot pass the right or
// bottom edge, nor the bottom-right one the left or top edge.
[[gnu::always_inline]] inline bool Drawable(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const DeviceInfo& device = Data().device;
  return x1 <= x2 && y1 <= y2 && x1 >= 0 && y1 >= 0 && x2 <= device.maxX && y2 <= device.maxY;
}

// Rows 0 to lastRow of the span x1 to x2, the first row's byte 0 at
// rowOffset. Spans of up to sixteen bytes go to the platform's row writer;
// wider ones are cut into bytes here, once: a lead byte the span enters
// part way, whole bytes, a trail byte it leaves part way, each row's
// stepped down from the one above.
void WalkSpanRows(uint16_t rowOffset, uint16_t x1, uint16_t x2, uint16_t lastRow,
                  const RectChange c) {
  const auto b1 = static_cast<uint16_t>(x1 >> 2);
  const auto b2 = static_cast<uint16_t>(x2 >> 2);
  if (b2 - b1 < kMostSpanBytes) {
    ChangeSpanRows({.row = rowOffset,
                    .x1 = x1,
                    .x2 = x2,
                    .unused = 0,
                    .rows = lastRow,
                    .change = c.kind,
                    .keep = c.keep,
                    .flip = c.flip,
                    .unused2 = 0});
    return;
  }
  const uint8_t lead = LeftMasks[x1 & 3];
  const uint8_t trail = RightMasks[x2 & 3];
  const bool hasLead = lead != 0xFF;
  const bool hasTrail = trail != 0xFF;
  const auto middle = static_cast<uint16_t>(b2 - b1 + 1 - hasLead - hasTrail);
  auto offset = static_cast<uint16_t>(rowOffset + b1 + hasLead);
  const uint8_t leadBits = c.bits(lead), trailBits = c.bits(trail), wholeBits = c.whole();
  for (auto rows = lastRow;; --rows) {
    if (hasLead)
      ChangeSpanByte(Platform::frame(), c.kind, static_cast<uint16_t>(offset - 1), leadBits);
    ChangeWhole(c.kind, offset, middle, wholeBits);
    if (hasTrail)
      ChangeSpanByte(Platform::frame(), c.kind, static_cast<uint16_t>(offset + middle), trailBits);
    if (rows == 0) return;
    offset = StepDown(offset);
  }
}

// Rows y1 to y2 of the span x1 to x2. Rows that span the whole screen
// width lie back to back within each bank, so each bank's share of them is
// one run.
void WalkRows(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const RectChange c) {
  if (x1 == 0 && x2 == Data().device.maxX && (x2 + 1) == kPixelsPerByte * kBytesPerRow) {
    for (int16_t first = y1; first <= y1 + 1 && first <= y2; ++first) {
      const uint16_t rows = static_cast<uint16_t>(static_cast<uint16_t>(y2 - first) / 2 + 1);
      ChangeWhole(c.kind, ScanLineTable[static_cast<uint16_t>(first)],
                  static_cast<uint16_t>(rows * kBytesPerRow), c.whole());
    }
    return;
  }
  WalkSpanRows(ScanLineTable[static_cast<uint16_t>(y1)], static_cast<uint16_t>(x1),
               static_cast<uint16_t>(x2), static_cast<uint16_t>(y2 - y1), c);
}

}  // namespace

// Invert turns every pixel value p it touches into 3 - p, in either write
// mode: XOR with every bit set. A fill a single column wide is a vertical
// run of RasterLine.
void ChangeDeviceRect(DeviceRectKind kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!Drawable(x1, y1, x2, y2)) return;
  RectChange c = kErase;
  if (kind == DeviceRectKind::Invert) {
    c = kInvert;
  } else if (kind == DeviceRectKind::Fill) {
    if (x1 == x2) {
      RasterLine(x1, y1, x1, y2);
      return;
    }
    c = ColourChange();
  }
  WalkRows(x1, y1, x2, y2, c);
}

void EraseDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  ChangeDeviceRect(DeviceRectKind::Erase, x1, y1, x2, y2);
}

void InvertDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  ChangeDeviceRect(DeviceRectKind::Invert, x1, y1, x2, y2);
}

void FillDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  ChangeDeviceRect(DeviceRectKind::Fill, x1, y1, x2, y2);
}

void FillDeviceSpan(int16_t x1, int16_t x2, int16_t y) {
  WalkRows(x1, y, x2, y, ColourChange());
}

void FillSpanAt(uint16_t offset, uint16_t x1, uint16_t x2, WriteMode mode, uint8_t fillByte) {
  WalkSpanRows(static_cast<uint16_t>(offset - (x1 >> 2)), x1, x2, 0, ColourChange(mode, fillByte));
}

void FillSpanList(FarPtr spans, uint16_t count, uint16_t y, int16_t first, int16_t last,
                  int16_t shift) {
  const RectChange c = ColourChange();
  ChangeSpanList({.spans = spans,
                  .row = ScanLineTable[y],
                  .count = count,
                  .first = first,
                  .last = last,
                  .shift = shift,
                  .change = c.kind,
                  .keep = c.keep,
                  .flip = c.flip,
                  .unused = 0});
}

}  // namespace cga
