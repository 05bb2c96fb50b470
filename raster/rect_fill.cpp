// EraseDeviceRect, FillDeviceRect and InvertDeviceRect: device rectangles
// row by row, each row cut into bytes by the span walk. Rectangles as wide
// as the screen go as one run a bank, and fills one pixel wide are vertical
// lines.
#include "raster/rect_fill.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/pixel.hpp"
#include "raster/raster_line.hpp"
#include "raster/row_steps.hpp"
#include "raster/row_writers.hpp"
#include "raster/span.hpp"

namespace cga {

namespace {

// Clears the pixels it touches, in either write mode.
struct EraseWriter {
  void partial(uint16_t offset, uint8_t mask) const { EraseByte(offset, mask); }
  void wholeRun(uint16_t offset, uint16_t count) const { EraseRun(offset, count); }
  uint8_t bits(uint8_t mask) const { return static_cast<uint8_t>(~mask); }  // the pixels kept
  void rows(const RowSteps& steps) const { ChangeRows<ByteChange::And>(steps); }
};

// With the corners in order, the top-left one cannot pass the right or
// bottom edge, nor the bottom-right one the left or top edge.
[[gnu::always_inline]] inline bool Drawable(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const DeviceInfo& device = Data().device;
  return x1 <= x2 && y1 <= y2 && x1 >= 0 && y1 >= 0 && x2 <= device.maxX && y2 <= device.maxY;
}

// Rows that span the whole screen width lie back to back within each bank,
// so each bank's share of them is one run. Returns false, writing nothing,
// for a narrower rectangle.
template <class Writer>
bool WriteWholeRows(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const Writer& writer) {
  if (x1 != 0 || x2 != Data().device.maxX || (x2 + 1) != kPixelsPerByte * kBytesPerRow) {
    return false;
  }
  for (int16_t first = y1; first <= y1 + 1 && first <= y2; ++first) {
    const uint16_t rows = static_cast<uint16_t>((y2 - first) / 2 + 1);
    writer.wholeRun(ScanLineTable[static_cast<uint16_t>(first)],
                    static_cast<uint16_t>(rows * kBytesPerRow));
  }
  return true;
}

// Rows y1 to y2 of the span x1 to x2, cut into bytes once, each row's first
// byte stepped down from the one above. Spans of two to six bytes go to the
// platform's row writers: a first byte, up to four middle bytes and a last
// byte, each byte's bits worked out once for all rows.
template <class Writer>
void WalkRows(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const Writer& writer) {
  if (WriteWholeRows(x1, y1, x2, y2, writer)) return;
  uint16_t offset = PixelAddress(static_cast<uint16_t>(x1), static_cast<uint16_t>(y1)).offset;
  const SpanBytes span = SpanBytesOf(static_cast<uint16_t>(x1), static_cast<uint16_t>(x2));
  const auto lastRow = static_cast<uint16_t>(y2 - y1);
  const auto bytes = static_cast<uint16_t>((span.lead != 0 ? 1 : 0) + span.wholeBytes + 1);
  if (bytes >= 2 && bytes <= kMostMiddleBytes + 2) {
    writer.rows({.offset = offset,
                 .rows = lastRow,
                 .firstBits = writer.bits(span.lead != 0 ? span.lead : 0xFF),
                 .middleBits = writer.bits(0xFF),
                 .lastBits = writer.bits(span.trail),
                 .middle = static_cast<uint8_t>(bytes - 2)});
    return;
  }
  for (auto rows = lastRow;; --rows) {
    WriteSpan(offset, span, writer);
    if (rows == 0) return;
    offset = StepDown(offset);
  }
}

}  // namespace

void EraseDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!Drawable(x1, y1, x2, y2)) return;
  WalkRows(x1, y1, x2, y2, EraseWriter{});
}

// Turns every pixel value p it touches into 3 - p, in either write mode:
// XOR with every bit set, the XOR mode's writer for the fill byte FFh.
void InvertDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!Drawable(x1, y1, x2, y2)) return;
  WalkRows(x1, y1, x2, y2, ColourWriter<WriteMode::Xor>{0xFF});
}

// A single column is a vertical run of RasterLine.
void FillDeviceRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!Drawable(x1, y1, x2, y2)) return;
  if (x1 == x2) {
    RasterLine(x1, y1, x1, y2);
    return;
  }
  const RasterState& r = Data().raster;
  WithWriteMode(r.writeMode, [&](auto m) {
    WalkRows(x1, y1, x2, y2, ColourWriter<decltype(m)::value>{r.fillByte});
  });
}

}  // namespace cga
