// DrawBitmapRel: a one-bit image at the current position, in device pixels
// at every zoom factor, cut to the window in whole rows and whole bytes.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "frame/record_sizes.hpp"
#include "image/blit_mono.hpp"
#include "image/orient_bitmap.hpp"
#include "state/mapping.hpp"

namespace cga {

namespace {

// Device pixels for a positive world amount, rounded up; 0 otherwise. Not
// inlined: its four uses take less room as calls.
[[gnu::noinline]] int32_t ClipPixels(int32_t amount, int32_t factor) {
  return amount > 0 ? (amount + factor - 1) / factor : 0;
}

FarPtr Advance(FarPtr p, int32_t bytes) {
  return {static_cast<uint16_t>(p.offset + bytes), p.segment};
}

}  // namespace

// The window is the drawable one, and the factor the one whose quotients
// the mapping reads, so every pixel kept lands on the screen. World extents
// are worked out in 32 bits, so a wide image at a large factor does not
// wrap.
void DrawBitmapRel(FarPtr image, uint16_t rows, uint16_t bytesPerRow, int16_t dx, int16_t dy,
                   int16_t lastColumn, int16_t lastRow, uint8_t orientation) {
  GraphicsState& g = Data().graphics;
  g.currentX = static_cast<int16_t>(g.currentX + dx);
  g.currentY = static_cast<int16_t>(g.currentY + dy);
  const int32_t x = g.currentX;
  const int32_t y = g.currentY;
  const int32_t h = static_cast<int16_t>(rows);
  const int32_t b = bytesPerRow;
  WorldWindow w;
  if (h <= 0 || b == 0 || b > kLargestRowBytes || !DrawableWindow(w)) return;
  if (orientation != 0 && h * b > kSaveBufferHalfBytes) return;  // a turned image's room
  const int32_t f = MappingFactor(g);
  const int32_t wide = 8 * b * f;
  const int32_t tall = h * f;
  if (x > w.xmax || y > w.ymax || x + wide < w.xmin || y + tall < w.ymin) return;
  const int32_t top = ClipPixels(w.ymin - y, f);
  const int32_t bottom = ClipPixels(y + tall - 1 - w.ymax, f);
  const int32_t left = ClipPixels(w.xmin - x, f);
  const int32_t right = ClipPixels(x + wide - 1 - w.xmax, f);
  const int32_t x0 = g.originX + DeviceOffset(g, x - g.xmin);
  const int32_t y0 = g.originY + DeviceOffset(g, y - g.ymin);
  const int32_t drawnRows = h - top - bottom;
  if (drawnRows <= 0) return;
  const int32_t dropLeft = (left + 7) / 8;
  const int32_t kept = b - dropLeft - (right + 7) / 8;
  if (kept <= 0) return;
  if (orientation != 0) {
    image = OrientBitmap(image, lastColumn, lastRow, orientation);
    if (image.segment == 0) return;
  }
  if (left == 0 && right == 0) {
    BlitMonoRows(Advance(image, top * b), static_cast<uint16_t>(drawnRows), bytesPerRow,
                 static_cast<int16_t>(x0), static_cast<int16_t>(y0 + top));
    return;
  }
  for (int32_t r = top; r < h - bottom; ++r) {
    BlitMonoRows(Advance(image, r * b + dropLeft), 1, static_cast<uint16_t>(kept),
                 static_cast<int16_t>(x0 + 8 * dropLeft), static_cast<int16_t>(y0 + r));
  }
}

}  // namespace cga
