// Bringing a host string into TextBuffer, where the renderers read it.
#pragma once

#include <cstdint>

#include "frame/driver_data.hpp"

namespace cga {

// Copies a length-prefixed string: its length byte and that many bytes.
void LoadPString(FarPtr text);

// Copies a NUL-terminated string as a length-prefixed one: the bytes before
// the first zero among the first maxLength + 1 bytes, but at most 255. A
// negative maximum length, which the host does not pass, copies nothing.
void LoadCString(int16_t maxLength, FarPtr text);

inline std::array<uint8_t, kTextBufferSize>& TextBuffer() {
  return Data().text.buffer;
}

}  // namespace cga
