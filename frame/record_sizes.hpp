// How many bytes of each input record a call may read: a length-prefixed
// string, a NUL-terminated string, a monochrome bitmap and a dot list. The
// tracing driver copies that much of every record it is handed; cgahost
// warns when a script gives less. Offsets wrap inside the record's
// segment, so no record reaches more than one segment's bytes.
#pragma once

#include <cstdint>

namespace cga {

constexpr uint32_t kSegmentBytes = 0x10000;
constexpr uint16_t kLargestRowBytes = 255;   // DrawBitmapRel draws nothing above
constexpr uint16_t kLargestDotCount = 8190;  // DrawDotList takes larger counts as this
constexpr uint16_t kDotBytes = 4;            // a point: two words
constexpr uint16_t kLongestText = 255;       // characters a string may bring

// A length-prefixed string: its length byte and that many bytes.
// DrawSizedTextAt reads the byte after an empty string's length too, for
// the large-symbol marker.
constexpr uint32_t PStringBytes(uint8_t length, bool readsMarker) {
  return length == 0 && readsMarker ? 2 : uint32_t{length} + 1;
}

// The bytes of a NUL-terminated string that are looked at: the first
// maxLength + 1, at most 255; a negative maximum looks at none.
constexpr uint16_t CStringLimit(int16_t maxLength) {
  return maxLength < 0               ? 0
         : maxLength >= kLongestText ? kLongestText
                                     : static_cast<uint16_t>(maxLength + 1);
}

// A NUL-terminated string: up to and with its NUL within CStringLimit
// bytes. read(i) gives byte i of the string.
template <typename ReadByte>
uint32_t CStringBytes(int16_t maxLength, ReadByte read) {
  const uint32_t limit = CStringLimit(maxLength);
  for (uint32_t i = 0; i < limit; ++i) {
    if (read(static_cast<uint16_t>(i)) == 0) return i + 1;
  }
  return limit;
}

// A dot list: the base point always, then one point a count up to the
// limit, ending after the first point that isEnd(its byte offset) names
// (an offset of (0, 0)).
template <typename IsEnd>
uint32_t DotListBytes(uint16_t count, IsEnd isEnd) {
  const uint32_t points = count > kLargestDotCount ? kLargestDotCount : count;
  uint32_t read = kDotBytes;
  for (uint32_t k = 1; k < points; ++k) {
    const uint32_t at = k * kDotBytes;
    read = at + kDotBytes;
    if (isEnd(static_cast<uint16_t>(at))) break;
  }
  return read;
}

// A bitmap's source: rows x bytes a row for orientation 0; for a turned
// image floor(lastcol / 8) + 1 bytes a row for lastrow + 1 rows. 0 where
// the call draws nothing whatever the state; at most one segment.
constexpr uint32_t BitmapBytes(int16_t rows, int16_t rowBytes, int16_t lastColumn, int16_t lastRow,
                               uint8_t orientation) {
  if (rows < 1 || rowBytes < 1 || rowBytes > kLargestRowBytes) return 0;
  uint32_t bytes = static_cast<uint32_t>(rows) * static_cast<uint32_t>(rowBytes);
  if (orientation != 0) {
    if (lastColumn < 0 || lastRow < 0) return 0;
    bytes = static_cast<uint32_t>(lastColumn / 8 + 1) * static_cast<uint32_t>(lastRow + 1);
  }
  return bytes < kSegmentBytes ? bytes : kSegmentBytes;
}

}  // namespace cga
