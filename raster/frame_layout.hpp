// The CGA 320 x 200 four-colour frame: 2 bits a pixel, four pixels a byte
// (leftmost in bits 7-6), 80 bytes a row, even rows in the first 8 KB bank
// and odd rows in the second.
//
// Frame positions are biased offsets: the frame base lies 0x4000 bytes
// below video memory (segment B400h), so row 0, byte 0 is 0x4000 and the
// last byte of the frame is 0x7FFF. A biased offset fits a word whose bit
// 15 is clear, which lets a step past the odd bank be seen by that bit.
#pragma once

#include <array>
#include <cstdint>

namespace cga {

constexpr uint16_t kFrameBaseSegment = 0xB400;
constexpr uint16_t kFrameBias = 0x4000;
constexpr uint16_t kFrameBytes = 0x4000;  // video memory: both banks
constexpr uint16_t kBytesPerRow = 80;
constexpr uint16_t kOddBankOffset = 0x2000;
constexpr int kScreenRows = 200;
constexpr int kPixelsPerByte = 4;

// Added to a biased offset that stepped past the odd bank (bit 15 set) to
// land on the next even row: net step from an odd row is -0x1FB0.
constexpr uint16_t kBankWrapStep = 0xC050;

// Added to a biased offset that stepped back below the frame from an even
// row to land on the odd row above: net step from an even row is +0x1FB0.
constexpr uint16_t kBankWrapUpStep = 2 * kOddBankOffset - kBytesPerRow;

constexpr uint16_t ScanLineOffset(int y) {
  return static_cast<uint16_t>(kFrameBias + kOddBankOffset * (y % 2) + kBytesPerRow * (y / 2));
}

constexpr std::array<uint16_t, kScreenRows> MakeScanLineTable() {
  std::array<uint16_t, kScreenRows> table{};
  for (int y = 0; y < kScreenRows; ++y) table[y] = ScanLineOffset(y);
  return table;
}

// Biased frame offset of byte 0 of each row.
inline constexpr std::array<uint16_t, kScreenRows> ScanLineTable = MakeScanLineTable();

// From a byte of row y to the byte in the same column of row y + 1. Always
// inlined: rectangles take it once a row, and a call costs more.
[[gnu::always_inline]] constexpr uint16_t StepDown(uint16_t offset) {
  uint16_t next = static_cast<uint16_t>(offset + kOddBankOffset);
  if (next & 0x8000) next = static_cast<uint16_t>(next + kBankWrapStep);
  return next;
}

// From a byte of row y to the byte in the same column of row y - 1: back
// from the odd bank to the even row of the same pair, or from an even row
// to the odd row above it.
constexpr uint16_t StepUp(uint16_t offset) {
  return offset >= kFrameBias + kOddBankOffset
             ? static_cast<uint16_t>(offset - kOddBankOffset)
             : static_cast<uint16_t>(offset - kOddBankOffset + kBankWrapUpStep);
}

// Index: position of a pixel within its byte, 0 = leftmost.
inline constexpr std::array<uint8_t, 4> PixelMasks = {0xC0, 0x30, 0x0C, 0x03};
inline constexpr std::array<uint8_t, 4> LeftMasks = {0xFF, 0x3F, 0x0F, 0x03};   // pixels i..3
inline constexpr std::array<uint8_t, 4> RightMasks = {0xC0, 0xF0, 0xFC, 0xFF};  // pixels 0..i

}  // namespace cga
