// DrawSizedTextAt, DrawSizedTextRel, DrawCSizedTextAt and DrawCSizedTextRel:
// text in the stroke font at any size, every stroke a clipped DrawLineRel,
// or at zoom factor 1, for a character inside the window, a device line.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "raster/raster_line.hpp"
#include "state/world_segment.hpp"
#include "text/bitmap_text.hpp"
#include "text/stroke_font.hpp"
#include "text/text_buffer.hpp"

namespace cga {

namespace {

constexpr uint8_t kMarkerByte = 0xFF;      // after a length byte of 0
constexpr uint8_t kFirstPrintable = 0x20;  // the space; symbols lie below it
constexpr int16_t kStackPitch = 10;

constexpr int16_t Times(int16_t a, int16_t b) {
  return static_cast<int16_t>(a * b);  // 16-bit product, wrapping
}

constexpr int16_t StrokeDx(uint16_t word) {
  return static_cast<int16_t>(static_cast<int8_t>(word & 0xFF));
}

// Bits 0-6 of the second byte, sign-extended from bit 6.
constexpr int16_t StrokeDy(uint16_t word) {
  return static_cast<int16_t>(static_cast<int8_t>((word >> 7) & 0xFE) >> 1);
}

// The box, in font units from the pen's start, that holds every position
// the pen takes in any glyph.
struct GlyphBox {
  int16_t xlo, ylo, xhi, yhi;
};

constexpr void Take(GlyphBox& box, int16_t x, int16_t y) {
  if (x < box.xlo) box.xlo = x;
  if (x > box.xhi) box.xhi = x;
  if (y < box.ylo) box.ylo = y;
  if (y > box.yhi) box.yhi = y;
}

constexpr GlyphBox MakeGlyphBox() {
  GlyphBox box{0, 0, 0, 0};
  for (const uint16_t start : StrokeFont.index) {
    int16_t x = 0, y = 0;
    for (uint16_t at = start; StrokeFont.words[at] != kStrokeEnd; ++at) {
      x = static_cast<int16_t>(x + StrokeDx(StrokeFont.words[at]));
      y = static_cast<int16_t>(y + StrokeDy(StrokeFont.words[at]));
      Take(box, x, y);
    }
  }
  return box;
}

constexpr GlyphBox kGlyphBox = MakeGlyphBox();

// Sizes up to this draw a character that lies inside the drawable window
// at zoom factor 1 as device lines: no stroke needs clipping, and no
// position wraps.
constexpr int16_t kLargestDirectSize = 127;

constexpr bool EveryDrawnStrokeGoesSomewhere() {
  for (const uint16_t word : StrokeFont.words) {
    if ((word & kPenDown) != 0 && StrokeDx(word) == 0 && StrokeDy(word) == 0) return false;
  }
  return true;
}

// So a device line never has both ends at one point (which DrawLineRel
// plots as a pixel), and a box scaled by a direct size fits 16 bits.
static_assert(EveryDrawnStrokeGoesSomewhere());
static_assert(kGlyphBox.xlo == 0, "no glyph reaches left of its start");
static_assert(kGlyphBox.xlo >= -64 && kGlyphBox.ylo >= -64 && kGlyphBox.xhi <= 64 &&
              kGlyphBox.yhi <= 64);

using SegmentDrawer = void (*)(int16_t, int16_t, int16_t, int16_t);

// Walks a stroke list from (x, y), each font unit m units, drawing each
// pen-down stroke with `draw`; returns the pen's end.
DevicePoint WalkStrokes(const uint16_t* at, int16_t m, SegmentDrawer draw, DevicePoint pen) {
  int16_t x = pen.x, y = pen.y;
  for (;; ++at) {
    const uint16_t word = *at;
    if (word == kStrokeEnd) return {x, y};
    const auto nx = static_cast<int16_t>(x + Times(StrokeDx(word), m));
    const auto ny = static_cast<int16_t>(y + Times(StrokeDy(word), m));
    if ((word & kPenDown) != 0) draw(x, y, nx, ny);
    x = nx;
    y = ny;
  }
}

// Draws the string in TextBuffer from the current position, which it
// leaves where it was, and clears LargeSymbolFlag. Every stroke is what
// DrawLineRel draws; at zoom factor 1 a character inside the window is
// drawn as device lines, which are the same lines unclipped.
void DrawStrokeString(int16_t size) {
  DriverData& d = Data();
  const GraphicsState& g = d.graphics;
  int16_t x = g.currentX;
  int16_t y = g.currentY;
  const std::array<uint8_t, kTextBufferSize>& text = TextBuffer();
  const uint8_t count = text[0];
  if (size != 0) {
    const int16_t m = size < 0 ? static_cast<int16_t>(-size) : size;
    const int16_t cell = Times(kStrokeAdvance, m);
    // A negative size stacks the characters: undo the advance, go down.
    const int16_t stepX = size < 0 ? static_cast<int16_t>(-cell) : int16_t{0};
    const int16_t stepY = size < 0 ? Times(kStackPitch, m) : int16_t{0};
    // A character drawn from (x, y) reaches x .. x + right and y - up ..
    // y + down. None fits the window of no points, kept as (0, 0, 0, 0).
    const bool mayBeDirect = g.zoom == 1 && m > 0 && m <= kLargestDirectSize;
    const WorldWindow& w = d.drawable.window;
    const auto right = static_cast<uint16_t>(Times(kGlyphBox.xhi, m));
    const auto up = static_cast<uint16_t>(Times(static_cast<int16_t>(-kGlyphBox.ylo), m));
    const auto down = static_cast<uint16_t>(Times(kGlyphBox.yhi, m));
    // World to device at zoom factor 1 is a shift.
    const auto toDeviceX = static_cast<int16_t>(g.originX - g.xmin);
    const auto toDeviceY = static_cast<int16_t>(g.originY - g.ymin);
    for (uint16_t i = 1; i <= count; ++i) {
      const uint8_t c = text[i];
      const auto glyph = static_cast<uint8_t>(c & ~kBarBit);
      uint16_t entry = glyph;
      if (d.text.largeSymbolFlag != 0) {
        d.text.largeSymbolFlag = 0;
        if (glyph < kFirstPrintable) entry = static_cast<uint16_t>(kLargeSymbolIndex + glyph);
      }
      // With the pen inside the window, its distances to the window's
      // edges fit 16 bits unsigned.
      const bool direct = mayBeDirect && x >= w.xmin && x <= w.xmax && y >= w.ymin && y <= w.ymax &&
                          static_cast<uint16_t>(w.xmax - x) >= right &&
                          static_cast<uint16_t>(y - w.ymin) >= up &&
                          static_cast<uint16_t>(w.ymax - y) >= down;
      const SegmentDrawer draw = direct ? RasterLine : DrawWorldSegment;
      const int16_t shiftX = direct ? toDeviceX : int16_t{0};
      const int16_t shiftY = direct ? toDeviceY : int16_t{0};
      if ((c & kBarBit) != 0) {
        const auto top = static_cast<int16_t>(y - cell);
        DrawWorldSegment(x, top, static_cast<int16_t>(x + cell), top);
      }
      const DevicePoint pen =
          WalkStrokes(&StrokeFont.words[StrokeFont.index[entry]], m, draw,
                      {static_cast<int16_t>(x + shiftX), static_cast<int16_t>(y + shiftY)});
      x = static_cast<int16_t>(pen.x - shiftX + stepX);
      y = static_cast<int16_t>(pen.y - shiftY + stepY);
    }
  }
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
