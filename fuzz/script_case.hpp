// A cgahost script as a fuzzer case: records in the host's own block, one
// call's records after another's, as cgahost would place them.
#pragma once

#include <string>
#include <string_view>

#include "cgahost/script.hpp"
#include "fuzz/call_sequence.hpp"

namespace fuzz {

// Throws std::runtime_error naming the line and the reason for a bad
// script, or one with more calls than an input holds.
Case ScriptCase(std::string_view scriptText);

}  // namespace fuzz
