// The rows of a narrow rectangle as the row writers (row_writers.hpp) take
// them: every row the same bytes, the first row's first byte at offset, each
// row's first byte stepped down from the one above. A row is its first
// byte, `middle` bytes, and its last byte, each combined with its bits.
#pragma once

#include <cstdint>

namespace cga {

// The most middle bytes a row writer takes: rows of up to six bytes.
constexpr uint8_t kMostMiddleBytes = 4;

struct RowSteps {
  uint32_t offset;     // biased frame offset of the first row's first byte
  uint32_t rows;       // rows after the first
  uint8_t firstBits;   // combined into the first byte
  uint8_t middleBits;  // into each middle byte
  uint8_t lastBits;    // into the last byte
  uint8_t middle;      // 0 to kMostMiddleBytes
};

// The driver file's row writers take the offsets of these fields from
// platform/real/assembly_facts.cpp.

}  // namespace cga
