// A cgahost script as a fuzzer case: records in the host's own block, one
// call's records after another's, as cgahost would place them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cgahost/script.hpp"
#include "fuzz/call_sequence.hpp"

namespace fuzz {

// Throws std::runtime_error naming the line and the reason for a bad
// script, or one with more calls than an input holds.
Case ScriptCase(std::string_view scriptText);

// A trace that the tracing driver file wrote, as a case: its first
// kMaxCalls calls, each record cut to kMaxRecordBytes, with a note for
// each cut and for a trace cut short. Throws cgahost::TraceError for a
// file that is no trace.
Case TraceCase(std::span<const uint8_t> traceBytes, std::vector<std::string>& notes);

}  // namespace fuzz
