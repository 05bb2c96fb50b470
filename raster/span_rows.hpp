// The rows of a narrow rectangle as the span row writers
// (span_row_writer.hpp) take them: the same span of pixels in every row,
// the first row's byte 0 at `row`, each row's stepped down from the one
// above, and how the span changes the bytes it covers.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"

namespace cga {

// How a span changes its bytes: a byte it covers in part by OR, XOR or AND
// with the bits of its pixels, a byte it covers whole the same way, or by
// a store where its new value does not depend on the old one (a paint in
// colour 3: OrStoring; an erase: AndStoring).
enum class SpanChange : uint8_t { Or, Xor, OrStoring, AndStoring };

// The widest span a row writer takes: sixteen bytes of a row.
constexpr uint16_t kMostSpanBytes = 16;

struct SpanRows {
  uint16_t row;  // biased frame offset of byte 0 of the first row
  uint16_t x1;   // the span's first and last pixels: x1 <= x2, and
  uint16_t x2;   // x2 / 4 - x1 / 4 < kMostSpanBytes
  uint16_t unused;
  uint32_t rows;  // rows after the first
  SpanChange change;
  uint8_t keep;  // the bits of a byte whose pixels the mask covers:
  uint8_t flip;  // (mask AND keep) XOR flip
  uint8_t unused2;
};

// The spans of screen rows one below another, as the span list writers
// (span_row_writer.hpp) take them: for each row, two signed words in far
// memory, its smallest and largest x (none when the smallest lies beyond
// the largest); each span is held within the columns first to last,
// moved by shift onto the screen and changed as a one-row SpanRows of the
// same change, a colour's (Or, Xor or OrStoring).
struct SpanList {
  FarPtr spans;    // the first row's words, at an even offset
  uint16_t row;    // biased frame offset of byte 0 of the first row
  uint16_t count;  // rows, at least 1
  int16_t first;   // first <= last, first + shift >= 0 and
  int16_t last;    // last + shift <= maximum x
  int16_t shift;
  SpanChange change;
  uint8_t keep;
  uint8_t flip;
  uint8_t unused;
};

// The driver file's row writers take the offsets of these fields from
// platform/real/assembly_facts.cpp.

}  // namespace cga
