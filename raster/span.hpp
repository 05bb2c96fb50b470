// A run of pixels along one row, cut into bytes: a first byte that the run
// enters part way, whole bytes, and a last byte. Horizontal lines, the rows
// of rectangles and of filled circles share this walk; each brings its own
// byte writer.
#pragma once

#include <cstdint>

#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/row_writers.hpp"

namespace cga {

// How a run of pixels x1 to x2 (both included, x1 <= x2) falls on the
// bytes of its row, the same for every row: a lead byte the run enters
// part way, whole bytes, and a trail byte it leaves part way; an end it
// does not have has the mask 0. A run within one byte is its trail alone,
// or one whole byte.
constexpr uint16_t kShortRunBytes = 2;

struct SpanBytes {
  uint8_t lead;
  uint8_t trail;
  uint16_t wholeBytes;
};

[[gnu::always_inline]] inline SpanBytes SpanBytesOf(uint16_t x1, uint16_t x2) {
  const uint16_t first = x1 & 3;
  uint16_t rest;  // from the first pixel of the byte after the lead to x2
  uint8_t lead = 0;
  if (first != 0) {
    const uint16_t last = static_cast<uint16_t>(x2 - x1 + first);
    if (last <= 3) return {0, static_cast<uint8_t>(LeftMasks[first] & RightMasks[last]), 0};
    lead = LeftMasks[first];
    rest = static_cast<uint16_t>(x2 - ((x1 & ~3u) + 4));
  } else {
    rest = static_cast<uint16_t>(x2 - x1);
  }
  const auto whole = static_cast<uint16_t>(rest / 4);
  if ((rest & 3) == 3) return {lead, 0, static_cast<uint16_t>(whole + 1)};
  return {lead, RightMasks[rest & 3], whole};
}

// Writes the span's bytes in the row whose byte of x1 is at the biased
// offset. The writer provides partial(offset, mask) for a byte of which the
// mask's pixels belong to the run, whole(offset) for a byte all of whose
// pixels do, and wholeRun(offset, count) for count such bytes.
template <class Writer>
[[gnu::always_inline]] inline void WriteSpan(uint16_t offset, const SpanBytes& span,
                                             const Writer& writer) {
  if (span.lead != 0) {
    writer.partial(offset, span.lead);
    ++offset;
  }
  // A short run goes byte by byte, without the set-up of a run.
  if (span.wholeBytes > kShortRunBytes) {
    writer.wholeRun(offset, span.wholeBytes);
  } else if (span.wholeBytes != 0) {
    writer.whole(offset);
    if (span.wholeBytes == 2) writer.whole(static_cast<uint16_t>(offset + 1));
  }
  if (span.trail != 0) writer.partial(static_cast<uint16_t>(offset + span.wholeBytes), span.trail);
}

// Writes the pixels x1 to x2 (both included, x1 <= x2) of the row whose
// byte of x1 is at the biased offset.
template <class Writer>
inline void WalkSpan(uint16_t offset, uint16_t x1, uint16_t x2, const Writer& writer) {
  WriteSpan(offset, SpanBytesOf(x1, x2), writer);
}

// Writes the current colour under the write mode. Whole bytes painted in
// colour 3 are stored, without a read.
template <WriteMode Mode>
struct ColourWriter {
  uint8_t fillByte;
  bool storesWhole() const { return Mode == WriteMode::Paint && fillByte == 0xFF; }
  void partial(uint16_t offset, uint8_t mask) const {
    CombineByte<Mode>(offset, static_cast<uint8_t>(mask & fillByte));
  }
  void whole(uint16_t offset) const {
    if (storesWhole()) {
      Platform::frame().write(offset, fillByte);
    } else {
      CombineByte<Mode>(offset, fillByte);
    }
  }
  void wholeRun(uint16_t offset, uint16_t count) const {
    CombineRun<Mode>(offset, count, fillByte);
  }
  // For rows of a narrow rectangle: the bits a byte's mask combines.
  uint8_t bits(uint8_t mask) const { return static_cast<uint8_t>(mask & fillByte); }
  void rows(const RowSteps& steps) const {
    if (storesWhole()) {
      ChangeRows<ByteChange::Or, true>(steps);
    } else {
      ChangeRows<ChangeOf(Mode), false>(steps);
    }
  }
};

}  // namespace cga
