// DrawSizedTextAt, DrawSizedTextRel, DrawCSizedTextAt and DrawCSizedTextRel:
// text in the stroke font at any size, every stroke a clipped DrawLineRel.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "text/bitmap_text.hpp"
#include "text/stroke_font.hpp"
#include "text/text_buffer.hpp"

namespace cga {

namespace {

constexpr uint8_t kMarkerByte = 0xFF;      // after a length byte of 0
constexpr uint8_t kFirstPrintable = 0x20;  // the space; symbols lie below it
constexpr int16_t kStackPitch = 10;

inline int16_t Times(int16_t a, int16_t b) {
  return static_cast<int16_t>(a * b);  // 16-bit product, wrapping
}

// Walks one glyph's stroke list from the current position, each font unit
// m world units.
void DrawStrokeGlyph(uint16_t listStart, int16_t m) {
  for (uint16_t at = listStart;; ++at) {
    const uint16_t word = StrokeFont.words[at];
    if (word == kStrokeEnd) return;
    const auto dx = static_cast<int16_t>(static_cast<int8_t>(word & 0xFF));
    // Bits 0-6 of the second byte, sign-extended from bit 6.
    const auto dy = static_cast<int16_t>(static_cast<int8_t>((word >> 7) & 0xFE) >> 1);
    if ((word & kPenDown) != 0) {
      DrawLineRel(Times(dx, m), Times(dy, m));
    } else {
      MoveRel(Times(dx, m), Times(dy, m));
    }
  }
}

// Draws the string in TextBuffer from the current position P, then puts
// the current position back to P and clears LargeSymbolFlag.
void DrawStrokeString(int16_t size) {
  DriverData& d = Data();
  const int16_t startX = d.graphics.currentX;
  const int16_t startY = d.graphics.currentY;
  const std::array<uint8_t, kTextBufferSize>& text = TextBuffer();
  const uint8_t count = text[0];
  if (size != 0) {
    const int16_t m = size < 0 ? static_cast<int16_t>(-size) : size;
    const int16_t cell = Times(kStrokeAdvance, m);
    // A negative size stacks the characters: undo the advance, go down.
    const int16_t stepX = size < 0 ? static_cast<int16_t>(-cell) : int16_t{0};
    const int16_t stepY = size < 0 ? Times(kStackPitch, m) : int16_t{0};
    for (uint16_t i = 1; i <= count; ++i) {
      const uint8_t c = text[i];
      if ((c & kBarBit) != 0) {
        // 8 units above the baseline, as long as the advance.
        MoveRel(0, static_cast<int16_t>(-cell));
        DrawLineRel(cell, 0);
        MoveRel(static_cast<int16_t>(-cell), cell);
      }
      const auto g = static_cast<uint8_t>(c & ~kBarBit);
      uint16_t entry = g;
      if (d.text.largeSymbolFlag != 0) {
        d.text.largeSymbolFlag = 0;
        if (g < kFirstPrintable) entry = static_cast<uint16_t>(kLargeSymbolIndex + g);
      }
      DrawStrokeGlyph(StrokeFont.index[entry], m);
      MoveRel(stepX, stepY);
    }
  }
  MoveTo(startX, startY);
  d.text.largeSymbolFlag = 0;
}

// The common end of every sized-text operation, with the current position
// at the start point and the text in TextBuffer: size 1 at zoom factor 1
// is bitmap text, except for a lone character of code 0x20 or below.
void DrawSizedBuffer(int16_t size) {
  DriverData& d = Data();
  const std::array<uint8_t, kTextBufferSize>& text = TextBuffer();
  const bool loneSymbol = text[0] == 1 && text[1] <= kFirstPrintable;
  if (size == 1 && d.graphics.zoom == 1 && !loneSymbol) {
    DrawBitmapString();
    d.text.largeSymbolFlag = 0;
    return;
  }
  DrawStrokeString(size);
}

}  // namespace

void DrawSizedTextAt(FarPtr text, int16_t x, int16_t y, int16_t size) {
  if (Platform::farRead8(text, 0) == 0 && Platform::farRead8(text, 1) == kMarkerByte) {
    Data().text.largeSymbolFlag = 1;
    return;
  }
  MoveTo(x, y);
  LoadPString(text);
  DrawSizedBuffer(size);
}

void DrawSizedTextRel(FarPtr text, int16_t dx, int16_t dy, int16_t size) {
  MoveRel(dx, dy);
  LoadPString(text);
  DrawSizedBuffer(size);
}

void DrawCSizedTextAt(int16_t maxLength, FarPtr text, int16_t x, int16_t y, int16_t size) {
  MoveTo(x, y);
  LoadCString(maxLength, text);
  DrawSizedBuffer(size);
}

void DrawCSizedTextRel(int16_t maxLength, FarPtr text, int16_t dx, int16_t dy, int16_t size) {
  MoveRel(dx, dy);
  LoadCString(maxLength, text);
  DrawSizedBuffer(size);
}

}  // namespace cga
