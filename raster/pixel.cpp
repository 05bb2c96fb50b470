#include "raster/pixel.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/screen_bounds.hpp"

namespace cga {

// Its few steps inlined: points, outlines and grids call it for every pixel.
[[gnu::flatten]] void PlotPixel(int16_t x, int16_t y) {
  if (!OnScreen(x, y)) return;
  const RasterState& r = Data().raster;
  const PixelPosition p = PixelAddress(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  CombineByte(r.writeMode, p.offset, static_cast<uint8_t>(PixelMasks[p.position] & r.fillByte));
}

namespace {

// The working state of the generic walker: each image column's byte and
// the pixel's mask in it; the flat pairs' gathered bits.
struct Column {
  uint16_t byte;
  uint8_t mask;
};

Column ColumnOf(uint16_t x) {
  return {static_cast<uint16_t>(x >> 2), PixelMasks[x & 3]};
}

struct OutlineWalk {
  uint16_t flatBelow, flatAbove, steepBelow, steepAbove;
  Column right, left, steepRight, steepLeft;
  uint8_t rightBits, leftBits, fill;
  WriteMode mode;

  void put(uint16_t offset, uint8_t bits) const {
    const auto frame = Platform::frame();
    WithWriteMode(mode, [&](auto m) {
      PutBits<decltype(m)::value>(frame, offset, static_cast<uint8_t>(bits & fill));
    });
  }
  // A flat pair's bits into its byte of both rows, or, as it leaves a
  // byte the other pair works on too, handed to that pair.
  void write(const Column& pair, uint8_t& bits) {
    put(static_cast<uint16_t>(flatBelow + pair.byte), bits);
    put(static_cast<uint16_t>(flatAbove + pair.byte), bits);
    bits = 0;
  }
  void leave(const Column& pair, uint8_t& bits, const Column& other, uint8_t& otherBits) {
    if (pair.byte != other.byte) return write(pair, bits);
    otherBits = static_cast<uint8_t>(otherBits | bits);
    bits = 0;
  }
  // Both pairs leave their row: the right one's bits go with the left
  // one's where they share a byte.
  void flushRows() {
    leave(right, rightBits, left, leftBits);
    write(left, leftBits);
  }
  void gather() {
    rightBits = static_cast<uint8_t>(rightBits | right.mask);
    leftBits = static_cast<uint8_t>(leftBits | left.mask);
  }
  void steepBelowPixels() const {
    put(static_cast<uint16_t>(steepBelow + steepRight.byte), steepRight.mask);
    put(static_cast<uint16_t>(steepBelow + steepLeft.byte), steepLeft.mask);
  }
  void steepPixels() const {
    put(static_cast<uint16_t>(steepAbove + steepRight.byte), steepRight.mask);
    put(static_cast<uint16_t>(steepAbove + steepLeft.byte), steepLeft.mask);
    steepBelowPixels();
  }
};

// One column to the right and to the left: the next pixel of the byte, or
// the first of the next byte.
void ColumnRight(Column& c) {
  c.mask = static_cast<uint8_t>(c.mask >> 2);
  if (c.mask == 0) {
    ++c.byte;
    c.mask = PixelMasks[0];
  }
}

void ColumnLeft(Column& c) {
  c.mask = static_cast<uint8_t>(c.mask << 2);
  if (c.mask == 0) {
    --c.byte;
    c.mask = PixelMasks[3];
  }
}

}  // namespace

// The midpoint walk from (0, m) to the diagonal. The flat images move a
// column a step and share their columns pairwise and their rows, so their
// pixels gather a byte at a time in two bit sets, the right pair's and the
// left pair's, each put into the row below and the row above when the
// walk leaves that byte or row. The steep images move a row a step, so
// each of their pixels is a byte of its own.
//
// Pixels two images share: where x = 0, the flat right and left columns
// (when they are one) and the steep rows below and above (when they are
// one); at a last point x = y, each flat image with a steep one. XOR
// leaves such a pixel as it was, paint sets it once: so it is plotted
// once in paint, not at all in XOR, and every other pixel once, which
// lets the bit sets gather by OR in both modes. A byte the right and left
// pairs share (near x = 0) is put in once: the pair leaving it first hands
// its bits to the other.
void WalkRoundOutline(int16_t cx, int16_t cy, int16_t m, int16_t across, int16_t down) {
  const RasterState& r = Data().raster;
  const bool paint = r.writeMode == WriteMode::Paint;
  const auto row = [](int y) { return ScanLineTable[static_cast<uint16_t>(y)]; };
  const auto column = [](int x) { return ColumnOf(static_cast<uint16_t>(x)); };
  OutlineWalk w{.flatBelow = row(cy + down + m),
                .flatAbove = row(cy - down - m),
                .steepBelow = row(cy + down),
                .steepAbove = row(cy - down),
                .right = column(cx + across),
                .left = column(cx - across),
                .steepRight = column(cx + across + m),
                .steepLeft = column(cx - across - m),
                .rightBits = 0,
                .leftBits = 0,
                .fill = r.fillByte,
                .mode = r.writeMode};
  if (across != 0 || paint) w.rightBits = w.right.mask;
  if (across != 0) w.leftBits = w.left.mask;
  if (down != 0) {
    w.steepPixels();
  } else if (paint) {
    w.steepBelowPixels();
  }
  int16_t x = 0, y = m, d = static_cast<int16_t>(1 - m);
  for (;;) {
    if (d < 0) {
      d = static_cast<int16_t>(d + 2 * x + 3);
    } else {
      d = static_cast<int16_t>(d + 2 * (x - y) + 5);
      --y;
      w.flushRows();
      w.flatBelow = StepUp(w.flatBelow);
      w.flatAbove = StepDown(w.flatAbove);
      ColumnLeft(w.steepRight);
      ColumnRight(w.steepLeft);
    }
    ++x;
    if (w.right.mask == PixelMasks[3]) w.leave(w.right, w.rightBits, w.left, w.leftBits);
    ColumnRight(w.right);
    if (w.left.mask == PixelMasks[0]) w.leave(w.left, w.leftBits, w.right, w.rightBits);
    ColumnLeft(w.left);
    w.steepBelow = StepDown(w.steepBelow);
    w.steepAbove = StepUp(w.steepAbove);
    if (x >= y) break;
    w.gather();
    w.steepPixels();
  }
  if (paint && x == y) w.gather();
  w.flushRows();
}

// By the platform's walker where it has one (P is this build's platform, a
// parameter so that only the form it has is compiled).
template <class P = Platform>
void WalkOutline(int16_t cx, int16_t cy, int16_t m, int16_t across, int16_t down) {
  if constexpr (platform::RoundOutlines<P>) {
    P::plotRoundOutline(cx, cy, m, across, down);
  } else {
    WalkRoundOutline(cx, cy, m, across, down);
  }
}

void PlotRoundOutline(int16_t cx, int16_t cy, int16_t m, int16_t across, int16_t down) {
  WalkOutline(cx, cy, m, across, down);
}

}  // namespace cga
