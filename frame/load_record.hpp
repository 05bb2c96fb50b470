// The load record: five words through which the host hands the load entry
// its magic word and gets back the dispatch table and the colour count.
// The driver and the host library both read this layout from here.
#pragma once

#include <cstdint>

namespace cga {

// Words of the record, by byte offset.
constexpr uint16_t kReplyCodeField = 0;
constexpr uint16_t kTableOffsetField = 2;
constexpr uint16_t kTableSegmentField = 4;
constexpr uint16_t kMagicField = 6;
constexpr uint16_t kColourCountField = 8;
constexpr uint16_t kLoadRecordBytes = 10;

constexpr uint16_t kReplyCode = 13;
constexpr uint16_t kMagicQuiet = 0xA55A;    // knows the colour count; no resize, no notice
constexpr uint16_t kMagicColours = 0xA55B;  // knows the colour count

}  // namespace cga
