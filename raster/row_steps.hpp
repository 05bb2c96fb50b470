// The rows of a narrow rectangle as the row writers (row_writers.hpp) take
// them: every row the same bytes, the first row's at offset, each row's
// stepped down from the one above. A row is a lead byte the rectangle
// enters part way (when it has one), `middle` bytes all of whose pixels it
// covers, and a trail byte it leaves part way (when it has one).
#pragma once

#include <cstdint>

namespace cga {

// The most middle bytes a row writer takes: rows of up to six bytes.
constexpr uint8_t kMostMiddleBytes = 4;

// Which ends a row has.
constexpr uint8_t kRowLead = 1;
constexpr uint8_t kRowTrail = 2;

struct RowSteps {
  uint32_t offset;     // biased frame offset of the first row's byte after its lead
  uint32_t rows;       // rows after the first
  uint8_t leadBits;    // for the byte before offset, when ends has kRowLead
  uint8_t middleBits;  // for each of the middle bytes, from offset on
  uint8_t trailBits;   // for the byte after them, when ends has kRowTrail
  uint8_t middle;      // 0 to kMostMiddleBytes
  uint8_t ends;        // kRowLead, kRowTrail, both or neither
  uint8_t unused[3];
};

// The driver file's row writers take the offsets of these fields from
// platform/real/assembly_facts.cpp.

}  // namespace cga
