// What the text operations keep in the driver's data: TextBuffer, into which
// strings are copied as length-prefixed strings, and LargeSymbolFlag, set
// by the large-symbol marker for the next stroke character.
#pragma once

#include <array>
#include <cstdint>

namespace cga {

constexpr int kTextBufferSize = 256;  // a length byte and up to 255 characters

// Bit 7 of a character code draws a bar above the character, in both fonts;
// the low seven bits choose the glyph.
constexpr uint8_t kBarBit = 0x80;

struct TextState {
  std::array<uint8_t, kTextBufferSize> buffer;  // TextBuffer; scratch between calls
  uint8_t largeSymbolFlag;                      // LargeSymbolFlag: 0 clear, 1 set
  uint8_t unused;
};

constexpr TextState kInitialTextState = {
    .buffer = {},
    .largeSymbolFlag = 0,
    .unused = 0,
};

}  // namespace cga
