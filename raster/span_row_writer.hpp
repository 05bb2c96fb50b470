// The span row writer: the rows of a narrow rectangle (span_rows.hpp), each
// byte changed once. This generic form defines what a row writer must do;
// a platform with a faster one of its own (platform::RowWriters) has it
// used instead.
//
// The span falls on a lead byte it enters part way, whole bytes, and a
// trail byte it leaves part way (a span within one byte is its trail, or
// a whole byte). Each byte's bits are worked out once for all rows; the
// whole bytes of OrStoring and AndStoring are stored.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/span_rows.hpp"

namespace cga {

template <platform::FrameAccess Frame>
inline void ChangeSpanByte(const Frame frame, SpanChange change, uint16_t at, uint8_t bits) {
  if (change == SpanChange::Xor) {
    frame.xorByte(at, bits);
  } else if (change == SpanChange::AndStoring) {
    ChangeByte<ByteChange::And>(frame, at, bits);
  } else {
    frame.orByte(at, bits);
  }
}

template <platform::FrameAccess Frame>
inline void WriteSpanRows(const Frame frame, const SpanRows& s) {
  const auto b1 = static_cast<uint16_t>(s.x1 >> 2);
  const auto b2 = static_cast<uint16_t>(s.x2 >> 2);
  uint8_t lead = LeftMasks[s.x1 & 3];
  uint8_t trail = RightMasks[s.x2 & 3];
  if (b1 == b2) {  // one byte: a trail, or a whole byte
    trail = static_cast<uint8_t>(trail & lead);
    lead = 0xFF;
  }
  const bool hasLead = lead != 0xFF;
  const bool hasTrail = trail != 0xFF;
  const auto middle = static_cast<uint16_t>(b2 - b1 + 1 - hasLead - hasTrail);
  const auto bits = [&](uint8_t mask) { return static_cast<uint8_t>((mask & s.keep) ^ s.flip); };
  const bool stores = s.change == SpanChange::OrStoring || s.change == SpanChange::AndStoring;
  auto offset = static_cast<uint16_t>(s.row + b1 + hasLead);
  for (uint32_t n = s.rows;; --n) {
    if (hasLead) ChangeSpanByte(frame, s.change, static_cast<uint16_t>(offset - 1), bits(lead));
    for (uint16_t i = 0; i < middle; ++i) {
      const auto at = static_cast<uint16_t>(offset + i);
      stores ? frame.write(at, bits(0xFF)) : ChangeSpanByte(frame, s.change, at, bits(0xFF));
    }
    if (hasTrail) {
      ChangeSpanByte(frame, s.change, static_cast<uint16_t>(offset + middle), bits(trail));
    }
    if (n == 0) return;
    offset = StepDown(offset);
  }
}

// The rows of `s`, by the platform's writer where it has one (P is this
// build's platform, a parameter so that only the form it has is compiled).
template <class P = Platform>
inline void ChangeSpanRows(const SpanRows& s) {
  if constexpr (platform::RowWriters<P>) {
    P::changeSpanRows(s);
  } else {
    WriteSpanRows(P::frame(), s);
  }
}

// The spans of a span list, one a row, each as a one-row SpanRows: the
// generic form of the span list writers.
template <class P = Platform>
inline void WriteSpanList(const SpanList& l) {
  SpanRows s{.row = l.row,
             .x1 = 0,
             .x2 = 0,
             .unused = 0,
             .rows = 0,
             .change = l.change,
             .keep = l.keep,
             .flip = l.flip,
             .unused2 = 0};
  auto at = static_cast<uint16_t>(l.spans.offset);
  for (uint16_t n = l.count; n != 0; --n) {
    const FarPtr words{at, l.spans.segment};
    const auto lo = static_cast<int16_t>(P::farReadAligned16(words, 0));
    const auto hi = static_cast<int16_t>(P::farReadAligned16(words, 2));
    if (lo <= hi && lo <= l.last && hi >= l.first) {
      s.x1 = static_cast<uint16_t>((lo < l.first ? l.first : lo) + l.shift);
      s.x2 = static_cast<uint16_t>((hi > l.last ? l.last : hi) + l.shift);
      WriteSpanRows(P::frame(), s);
    }
    at = static_cast<uint16_t>(at + 4);
    s.row = StepDown(s.row);
  }
}

// The spans of `l`, by the platform's writer where it has one.
template <class P = Platform>
inline void ChangeSpanList(const SpanList& l) {
  if constexpr (platform::SpanListWriters<P>) {
    P::changeSpanList(l);
  } else {
    WriteSpanList<P>(l);
  }
}

}  // namespace cga
