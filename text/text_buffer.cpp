/*
 * Copies host strings byte by byte through far reads into the one shared TextBuffer, so each load
 * overwrites the text of the one before.
 */
#include "text/text_buffer.hpp"

#include "frame/record_sizes.hpp"

namespace cga {

static_assert(kLongestText == kTextBufferSize - 1);

void LoadPString(FarPtr text) {
  std::array<uint8_t, kTextBufferSize>& buffer = TextBuffer();
  const uint8_t length = Platform::farRead8(text, 0);
  buffer[0] = length;
  for (uint16_t i = 1; i <= length; ++i) buffer[i] = Platform::farRead8(text, i);
}

void LoadCString(int16_t maxLength, FarPtr text) {
  std::array<uint8_t, kTextBufferSize>& buffer = TextBuffer();
  // A negative maximum length, which hosts do not pass, takes nothing.
  const uint16_t limit = CStringLimit(maxLength);
  uint16_t length = 0;
  for (; length < limit; ++length) {
    const uint8_t c = Platform::farRead8(text, length);
    if (c == 0) break;
    // Byte 0 is left for the length, known only after the loop: "AB" becomes 2, 'A', 'B'.
    buffer[length + 1] = c;
  }
  buffer[0] = static_cast<uint8_t>(length);
}

}  // namespace cga
