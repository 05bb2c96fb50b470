// The call list: a scene of driver calls in a file that a host without a
// script parser can play. Written by tools/calllist from a cgahost script,
// played by the DOS test host. All numbers are little-endian words.
//
//   "CGAL"
//   record count, then each record: size in bytes, the bytes, a pad byte
//                                   when the size is odd
//   call count, then each call: slot, word count, then per word a tag and a
//                               value:
//     tag 0  the value is the word itself
//     tag 1  the segment of record number `value`
//     tag 2  the offset of record number `value`
#pragma once

#include <cstdint>

namespace calllist {

inline constexpr char kMagic[4] = {'C', 'G', 'A', 'L'};

enum Tag : uint16_t {
  kLiteral = 0,
  kRecordSegment = 1,
  kRecordOffset = 2,
};

}  // namespace calllist
