// The trace file that the tracing driver file cgatrace.exe writes and
// cgahost reads back (docs/trace-format.md): a header, then one record for
// each call the driver received. All numbers are little-endian.
//
//   header  "CGATRACE", version word, the load record's magic word, the
//           notice's length word, then the notice as the driver prints it
//           (through its '$')
//   record  slot word, the slot's argument words as pushed, then for each
//           input record it is handed (strings, bitmaps, dot lists) a
//           32-bit byte count and the bytes the call may read from there
#pragma once

#include <cstdint>

namespace cga::trace {

inline constexpr char kSignature[8] = {'C', 'G', 'A', 'T', 'R', 'A', 'C', 'E'};
constexpr uint16_t kVersion = 1;
// Signature, version, magic word and notice length.
constexpr uint16_t kHeaderBytes = 14;

// In the current directory of the host program.
inline constexpr char kFileName[] = "CGATRACE.BIN";

// What the tracing driver prints at load after the plain driver's notice
// (without its line end).
inline constexpr char kNoticeTail[] = ", tracing calls to CGATRACE.BIN";

}  // namespace cga::trace
