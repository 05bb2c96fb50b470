// The native driver's file, made at compile time: an MZ executable whose
// load module holds the image start, DispatchTable, one entry stub per slot
// and the initial data area, exactly where a host expects them.
#pragma once

#include <cstdint>
#include <span>

namespace host {

std::span<const uint8_t> nativeDriverFile();

}  // namespace host
