// The one hex formatter of the host side: messages, result lines, trace
// scripts and test reports all write numbers in hex through it.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// `value` in upper-case hex, zero-padded to `digits` digits (more when it
// needs them), without a prefix: hex(0xB800, 4) is "B800".
std::string hex(uint32_t value, int digits);

}  // namespace host
