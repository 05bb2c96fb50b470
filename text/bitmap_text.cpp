// DrawTextAt, DrawTextRel, DrawCTextAt and DrawCTextRel: 8 x 8 bitmap text
// in world coordinates, clipped by whole cells.
#include "text/bitmap_text.hpp"

#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "state/mapping.hpp"
#include "text/glyph.hpp"
#include "text/text_buffer.hpp"

namespace cga {

constexpr int32_t kCellSize = 8;

// The tests are made in 32 bits, so that no string wraps round the ends of
// the coordinate range onto the window.
void DrawBitmapString() {
  const GraphicsState& g = Data().graphics;
  const std::array<uint8_t, kTextBufferSize>& text = TextBuffer();
  const int32_t count = text[0];
  WorldWindow w;
  if (g.zoom != 1 || count == 0 || !DrawableWindow(w)) return;
  const int32_t x = g.currentX;
  const int32_t y = g.currentY;
  if (y > w.ymax || y - 7 < w.ymin) return;
  // The characters drawn are first to last - 1: those whose cell starts at
  // xmin or after and whose x + 8 does not pass xmax.
  // Both quotients are of numbers at least 0: shifts.
  const int32_t first =
      x >= w.xmin
          ? 0
          : static_cast<int32_t>(static_cast<uint32_t>(w.xmin - x + kCellSize - 1) / kCellSize);
  const int32_t room = w.xmax - x - kCellSize;  // how far right of x the last cell may start
  if (room < 0) return;
  const int32_t fitting = static_cast<int32_t>(static_cast<uint32_t>(room) / kCellSize) + 1;
  const int32_t last = fitting < count ? fitting : count;
  if (first >= last) return;
  const DevicePoint start =
      MapPoint(g, static_cast<int16_t>(x + kCellSize * first), static_cast<int16_t>(y));
  DrawGlyphs(&text[static_cast<uint16_t>(first + 1)], static_cast<uint16_t>(last - first), start.x,
             start.y);
}

namespace {

enum class StringForm : uint8_t { LengthPrefixed, NulTerminated };

// After the current position is set or moved: bitmap text draws only at
// factor 1, and only then is the string copied.
void DrawHostText(FarPtr text, StringForm form, int16_t maxLength) {
  if (Data().graphics.zoom != 1) return;
  if (form == StringForm::NulTerminated) {
    LoadCString(maxLength, text);
  } else {
    LoadPString(text);
  }
  DrawBitmapString();
}

}  // namespace

void DrawTextAt(FarPtr text, int16_t x, int16_t y) {
  MoveTo(x, y);
  DrawHostText(text, StringForm::LengthPrefixed, 0);
}

void DrawTextRel(FarPtr text, int16_t dx, int16_t dy) {
  MoveRel(dx, dy);
  DrawHostText(text, StringForm::LengthPrefixed, 0);
}

void DrawCTextAt(int16_t maxLength, FarPtr text, int16_t x, int16_t y) {
  MoveTo(x, y);
  DrawHostText(text, StringForm::NulTerminated, maxLength);
}

void DrawCTextRel(int16_t maxLength, FarPtr text, int16_t dx, int16_t dy) {
  MoveRel(dx, dy);
  DrawHostText(text, StringForm::NulTerminated, maxLength);
}

}  // namespace cga
