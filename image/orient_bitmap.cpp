#include "image/orient_bitmap.hpp"

#include "frame/driver_data.hpp"
#include "image/turn_blocks.hpp"

namespace cga {

namespace {

uint16_t RowBytes(uint16_t pixels) {
  return static_cast<uint16_t>((pixels - 1) / 8 + 1);
}

bool Fits(uint32_t rowBytes, uint32_t rows) {
  return rowBytes * rows <= kSaveBufferHalfBytes;
}

// The 8 x 8 pixels of eight rows (bit 7 the leftmost pixel), rows 0 to 3
// from the high byte of `high` down and rows 4 to 7 in `low`, turned about
// the diagonal from top left to bottom right: column i becomes row i, its
// pixel from row 0 in bit 7. Three rounds of swapping bit groups between
// the two halves of each 2 x 2, 4 x 4 and 8 x 8 square.
[[gnu::always_inline]] inline void Transpose8(uint32_t& high, uint32_t& low) {
  uint32_t x = high, y = low;
  uint32_t t = (x ^ (x >> 7)) & 0x00AA00AAu;
  x = x ^ t ^ (t << 7);
  t = (y ^ (y >> 7)) & 0x00AA00AAu;
  y = y ^ t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCCu;
  x = x ^ t ^ (t << 14);
  t = (y ^ (y >> 14)) & 0x0000CCCCu;
  y = y ^ t ^ (t << 14);
  high = (x & 0xF0F0F0F0u) | ((y >> 4) & 0x0F0F0F0Fu);
  low = ((x << 4) & 0xF0F0F0F0u) | (y & 0x0F0F0F0Fu);
}

// The bits of a byte in reverse order.
constexpr uint8_t Reversed4[16] = {0x0, 0x8, 0x4, 0xC, 0x2, 0xA, 0x6, 0xE,
                                   0x1, 0x9, 0x5, 0xD, 0x3, 0xB, 0x7, 0xF};
uint8_t Reversed(uint8_t b) {
  return static_cast<uint8_t>(Reversed4[b & 0x0F] << 4 | Reversed4[b >> 4]);
}

// The source image as the turns read it: rows of rowBytes bytes, pixels
// at or past the width (the padding of each row's last byte) read as 0.
struct Source {
  FarPtr image;
  uint16_t width, height, rowBytes;
};

// The blocks of `t` as the generic block turner turns them
// (turn_blocks.hpp).
void TurnBlockRow(const TurnBlocks& t) {
  FarPtr source = t.source, result = t.result;
  for (uint16_t n = t.blocks; n != 0; --n) {
    auto at = source.offset;
    uint32_t high = 0, low = 0;
    for (int k = 0; k < 8; ++k, at = static_cast<uint16_t>(at + t.sourceStep)) {
      const uint8_t b = Platform::farRead8({at, source.segment});
      k < 4 ? high = high << 8 | b : low = low << 8 | b;
    }
    high &= t.keepHigh;
    low &= t.keepLow;
    Transpose8(high, low);
    auto to = result.offset;
    for (uint16_t i = n == 1 ? t.lastBytes : 8; i != 0; --i) {
      Platform::farWrite8({to, result.segment}, 0, static_cast<uint8_t>(high >> 24));
      high = high << 8 | low >> 24;
      low <<= 8;
      to = static_cast<uint16_t>(to + t.resultStep);
    }
    ++source.offset;
    result.offset = static_cast<uint16_t>(result.offset + t.blockStep);
  }
}

// The block row, by the platform's turner where it has one (P is this
// build's platform, a parameter so that only the form it has is compiled).
template <class P = Platform>
void TurnBlocksOf(const TurnBlocks& t) {
  if constexpr (platform::BlockTurners<P>) {
    P::turnBlocks(t);
  } else {
    TurnBlockRow(t);
  }
}

// A quarter turn, a row of 8 x 8 blocks at a time: the blocks of 8 source
// rows give one byte of each result row. Clockwise (turn 3) result row x
// holds source column x read from the bottom up, so a block's rows are
// read from its bottom one up and the block rows are counted from the
// bottom of the image, whose last result byte holds the image's first
// rows; counter-clockwise (turn 1) result row w - 1 - x holds source column
// x read from the top down. Only the block row of the image's last rows
// (its first one clockwise) can reach past them: its rows from `inside` on
// are read where they would lie and cleared. The padding of a row's last
// byte turns into result rows past the width, which are not written.
void QuarterTurn(const Source& s, FarPtr result, uint16_t resultRowBytes, bool clockwise) {
  const auto inside = static_cast<unsigned>(s.height - 8 * (resultRowBytes - 1));  // 1 to 8
  const unsigned high = inside < 4 ? inside : 4;  // of the block's rows 0 to 3
  const uint32_t insideHigh = 0xFFFFFFFFu << (8 * (4 - high));
  const uint32_t insideLow = inside <= 4 ? 0 : 0xFFFFFFFFu << (8 * (8 - inside));
  const auto partial = static_cast<uint16_t>(clockwise ? 0 : resultRowBytes - 1);
  const auto resultStep = static_cast<uint16_t>(clockwise ? resultRowBytes : -resultRowBytes);
  TurnBlocks t{};
  t.source = s.image;
  t.result = result;
  t.sourceStep = static_cast<uint16_t>(clockwise ? -s.rowBytes : s.rowBytes);
  t.resultStep = resultStep;
  t.blockStep = static_cast<uint16_t>(8 * resultStep);
  t.blocks = s.rowBytes;
  t.lastBytes = static_cast<uint16_t>(s.width - 8 * (s.rowBytes - 1));
  // Row k of the first block row is source row k, or inside - 1 - k
  // clockwise; its first result byte the first of result row w - 1, or
  // the last of result row 0 clockwise.
  if (clockwise) {
    t.source.offset = static_cast<uint16_t>(t.source.offset + (inside - 1) * s.rowBytes);
    t.result.offset = static_cast<uint16_t>(t.result.offset + resultRowBytes - 1);
  } else {
    t.result.offset = static_cast<uint16_t>(t.result.offset + (s.width - 1) * resultRowBytes);
  }
  for (uint16_t by = 0; by < resultRowBytes; ++by) {
    t.keepHigh = by == partial ? insideHigh : 0xFFFFFFFFu;
    t.keepLow = by == partial ? insideLow : 0xFFFFFFFFu;
    TurnBlocksOf(t);
    t.source.offset = static_cast<uint16_t>(t.source.offset + 8 * s.rowBytes);
    t.result.offset = static_cast<uint16_t>(t.result.offset + (clockwise ? -1 : 1));
  }
}

// The copies of `b` as the generic byte turners make them
// (turn_blocks.hpp).
void MirrorRows(const FarBytes& b) {
  uint16_t from = b.from.offset, to = b.to.offset;
  for (uint16_t y = b.rows; y != 0; --y, from = static_cast<uint16_t>(from - 2 * b.rowBytes)) {
    for (uint16_t i = b.rowBytes; i != 0; --i) {
      Platform::farWrite8({to++, b.to.segment}, 0, Platform::farRead8({from++, b.from.segment}));
    }
  }
}

void ReverseBytes(const FarBytes& b) {
  uint16_t from = b.from.offset, to = b.to.offset;
  for (auto n = static_cast<uint16_t>(b.rowBytes * b.rows); n != 0; --n) {
    Platform::farWrite8({to++, b.to.segment}, 0,
                        Reversed(Platform::farRead8({from--, b.from.segment})));
  }
}

// By the platform's byte turners where it has them.
template <class P = Platform>
void MirrorRowsOf(const FarBytes& b) {
  if constexpr (platform::ByteTurners<P>) {
    P::mirrorRows(b);
  } else {
    MirrorRows(b);
  }
}

template <class P = Platform>
void ReverseBytesOf(const FarBytes& b) {
  if constexpr (platform::ByteTurners<P>) {
    P::reverseBytes(b);
  } else {
    ReverseBytes(b);
  }
}

// A half turn: result row h - 1 - y is source row y with its pixels in
// reverse order. All the image's bytes in reverse order, each reversed,
// give exactly that for rows of whole bytes; otherwise each row then starts
// with its padding, and its bytes are shifted left by the padding.
void HalfTurn(const Source& s, FarPtr result) {
  const auto bytes = static_cast<uint16_t>(s.rowBytes * s.height);
  ReverseBytesOf({{static_cast<uint16_t>(s.image.offset + bytes - 1), s.image.segment},
                  result,
                  s.rowBytes,
                  s.height});
  const auto pad = static_cast<unsigned>(s.rowBytes * 8 - s.width);
  if (pad == 0) return;
  for (uint16_t at = 0; at < bytes; at = static_cast<uint16_t>(at + s.rowBytes)) {
    for (uint16_t j = 0; j < s.rowBytes; ++j) {
      const auto to = static_cast<uint16_t>(at + j);
      const unsigned next =
          j + 1 < s.rowBytes ? Platform::farRead8(result, static_cast<uint16_t>(to + 1)) : 0;
      Platform::farWrite8(
          result, to,
          static_cast<uint8_t>(Platform::farRead8(result, to) << pad | next >> (8 - pad)));
    }
  }
}

}  // namespace

FarPtr OrientBitmap(FarPtr source, int16_t lastColumn, int16_t lastRow, uint8_t code) {
  const DeviceInfo& device = Data().device;
  if (device.saveBuffer.segment == 0 || lastColumn < 0 || lastRow < 0) return {0, 0};
  const uint16_t w = static_cast<uint16_t>(lastColumn + 1);
  const uint16_t h = static_cast<uint16_t>(lastRow + 1);
  const uint16_t s = RowBytes(w);
  // Codes 4 to 7 mirror left to right, then turn as code - 4 does. A mirror
  // left to right is a mirror top to bottom followed by a half turn, and
  // the half turn adds 2 to the turn (mod 4), which flips bit 1. So the
  // copy made here is mirrored top to bottom (rows in reverse order, no bit
  // work) and the turn becomes (code ^ 2) & 3; a turn of 0 leaves the copy
  // as the result. Codes 1 and 3 are quarter turns, and 2 and every other
  // code with bit 2 clear a half turn.
  uint8_t turn = code;
  if (code & 4) {
    turn = (code ^ 2) & 3;
  } else if (code != 1 && code != 3) {
    turn = 2;
  }
  const bool quarter = turn == 1 || turn == 3;
  const uint16_t resultRowBytes = quarter ? RowBytes(h) : s;
  const uint16_t resultRows = quarter ? w : h;
  // The copy, and a result that is not a quarter turn, take s x h bytes.
  if (((code & 4) || !quarter) && !Fits(s, h)) return {0, 0};
  if (quarter && !Fits(resultRowBytes, resultRows)) return {0, 0};

  if (code & 4) {
    const FarPtr copy = device.saveBufferUpper;
    MirrorRowsOf(
        {{static_cast<uint16_t>(source.offset + (h - 1) * s), source.segment}, copy, s, h});
    if (turn == 0) return copy;
    source = copy;
  }

  const FarPtr result = device.saveBuffer;
  const Source image{source, w, h, s};
  if (quarter) {
    QuarterTurn(image, result, resultRowBytes, turn == 3);
  } else {
    HalfTurn(image, result);
  }
  return result;
}

}  // namespace cga
