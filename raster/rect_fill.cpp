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
#include "raster/row_steps.hpp"
#include "raster/row_writers.hpp"

namespace cga {

namespace {

// How a rectangle changes the bytes it covers: a byte it covers in part
// by OR, XOR or AND with the bits of its pixels (AND: with those of the
// pixels kept), and a byte it covers whole the same way with the whole
// fill, or by a store of the fill where the new value does not depend on
// the old one (an erase, a paint in colour 3). The kinds index the row
// writers.
enum class RectKind : uint8_t { Or, Xor, OrStoring, AndStoring };

struct RectChange {
  RectKind kind;
  uint8_t keep;  // a byte's bits: its mask AND keep, XOR flip
  uint8_t flip;
  uint8_t bits(uint8_t mask) const { return static_cast<uint8_t>((mask & keep) ^ flip); }
  uint8_t whole() const { return static_cast<uint8_t>(keep ^ flip); }
};

constexpr RectChange kErase = {RectKind::AndStoring, 0xFF, 0xFF};
constexpr RectChange kInvert = {RectKind::Xor, 0xFF, 0x00};

RectChange ColourChange() {
  const RasterState& r = Data().raster;
  const RectKind kind = r.writeMode == WriteMode::Xor ? RectKind::Xor
                        : r.fillByte == 0xFF          ? RectKind::OrStoring
                                                      : RectKind::Or;
  return {kind, r.fillByte, 0x00};
}

void ChangeOne(RectKind kind, uint16_t offset, uint8_t bits) {
  const auto frame = Platform::frame();
  if (kind == RectKind::Xor) {
    frame.xorByte(offset, bits);
  } else if (kind == RectKind::AndStoring) {
    ChangeByte<ByteChange::And>(frame, offset, bits);
  } else {
    frame.orByte(offset, bits);
  }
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

// The row writers by kind.
void (*const RowWriterOf[])(const RowSteps&) = {
    ChangeRows<ByteChange::Or, false>,
    ChangeRows<ByteChange::Xor, false>,
    ChangeRows<ByteChange::Or, true>,
    ChangeRows<ByteChange::And, true>,
};

// With the corners in order, the top-left one cannot pass the right or
// bottom edge, nor the bottom-right one the left or top edge.
[[gnu::always_inline]] inline bool Drawable(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const DeviceInfo& device = Data().device;
  return x1 <= x2 && y1 <= y2 && x1 >= 0 && y1 >= 0 && x2 <= device.maxX && y2 <= device.maxY;
}

// Rows y1 to y2 of the span x1 to x2. Rows that span the whole screen
// width lie back to back within each bank, so each bank's share of them is
// one run. Other spans are cut into bytes once: a lead byte the span
// enters part way, whole bytes, a trail byte it leaves part way, each
// row's stepped down from the one above. Spans of up to four whole bytes,
// with a lead and a trail byte or without, go to the platform's row
// writers, each byte's bits worked out once for all rows.
void WalkRows(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const RectChange c) {
  if (x1 == 0 && x2 == Data().device.maxX && (x2 + 1) == kPixelsPerByte * kBytesPerRow) {
    for (int16_t first = y1; first <= y1 + 1 && first <= y2; ++first) {
      const uint16_t rows = static_cast<uint16_t>((y2 - first) / 2 + 1);
      ChangeWhole(c.kind, ScanLineTable[static_cast<uint16_t>(first)],
                  static_cast<uint16_t>(rows * kBytesPerRow), c.whole());
    }
    return;
  }
  const auto b1 = static_cast<uint16_t>(x1 >> 2);
  const auto b2 = static_cast<uint16_t>(x2 >> 2);
  uint8_t lead = LeftMasks[x1 & 3];
  uint8_t trail = RightMasks[x2 & 3];
  if (b1 == b2) {  // one byte: a trail, or a whole byte
    trail = static_cast<uint8_t>(trail & lead);
    lead = 0xFF;
  }
  const bool hasLead = lead != 0xFF;
  const bool hasTrail = trail != 0xFF;
  const auto middle = static_cast<uint16_t>(b2 - b1 + 1 - hasLead - hasTrail);
  uint16_t offset = static_cast<uint16_t>(ScanLineTable[static_cast<uint16_t>(y1)] + b1 + hasLead);
  const auto lastRow = static_cast<uint16_t>(y2 - y1);
  const uint8_t leadBits = c.bits(lead), trailBits = c.bits(trail), wholeBits = c.whole();
  if (middle <= kMostMiddleBytes) {
    RowWriterOf[static_cast<uint8_t>(c.kind)](
        {.offset = offset,
         .rows = lastRow,
         .leadBits = leadBits,
         .middleBits = wholeBits,
         .trailBits = trailBits,
         .middle = static_cast<uint8_t>(middle),
         .ends = static_cast<uint8_t>((hasLead ? kRowLead : 0) | (hasTrail ? kRowTrail : 0)),
         .unused = {}});
    return;
  }
  for (auto rows = lastRow;; --rows) {
    if (hasLead) ChangeOne(c.kind, static_cast<uint16_t>(offset - 1), leadBits);
    ChangeWhole(c.kind, offset, middle, wholeBits);
    if (hasTrail) ChangeOne(c.kind, static_cast<uint16_t>(offset + middle), trailBits);
    if (rows == 0) return;
    offset = StepDown(offset);
  }
}

}  // namespace

void EraseDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!Drawable(x1, y1, x2, y2)) return;
  WalkRows(x1, y1, x2, y2, kErase);
}

// Turns every pixel value p it touches into 3 - p, in either write mode:
// XOR with every bit set.
void InvertDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!Drawable(x1, y1, x2, y2)) return;
  WalkRows(x1, y1, x2, y2, kInvert);
}

// A single column is a vertical run of RasterLine.
void FillDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!Drawable(x1, y1, x2, y2)) return;
  if (x1 == x2) {
    RasterLine(x1, y1, x1, y2);
    return;
  }
  WalkRows(x1, y1, x2, y2, ColourChange());
}

void FillDeviceSpan(int16_t x1, int16_t x2, int16_t y) {
  WalkRows(x1, y, x2, y, ColourChange());
}

}  // namespace cga
