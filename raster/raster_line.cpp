// The solid line drawer: horizontal spans by whole bytes, vertical and
// 45-degree runs by stepping down the frame, other lines by the error-term
// walk.
#include "raster/raster_line.hpp"

#include <utility>

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "raster/frame_pen.hpp"
#include "raster/line_walk.hpp"
#include "raster/pixel.hpp"
#include "raster/screen_bounds.hpp"
#include "raster/span.hpp"

// The driver file is built for size; its line drawer is built for speed,
// which brings sloping lines from about 30 to under 20 instructions a pixel
// for some 500 bytes of code.
#if defined(CGA_PLATFORM_REAL)
#pragma GCC optimize("O2")
#endif

namespace cga {

namespace {

// Pixels x1 to x2 of row y, x1 <= x2.
template <WriteMode Mode>
void HorizontalSpan(int16_t x1, int16_t x2, int16_t y, uint8_t fillByte) {
  const uint16_t offset = PixelAddress(static_cast<uint16_t>(x1), static_cast<uint16_t>(y)).offset;
  WalkSpan(offset, static_cast<uint16_t>(x1), static_cast<uint16_t>(x2),
           ColourWriter<Mode>{fillByte});
}

// Rows y1 to y2 of column x, y1 <= y2.
template <WriteMode Mode>
void VerticalRun(int16_t x, int16_t y1, int16_t y2, uint8_t fillByte) {
  const PixelPosition p = PixelAddress(static_cast<uint16_t>(x), static_cast<uint16_t>(y1));
  const uint8_t bits = static_cast<uint8_t>(PixelMasks[p.position] & fillByte);
  uint16_t offset = p.offset;
  for (int rows = y2 - y1 + 1; rows > 0; --rows) {
    CombineByte<Mode>(offset, bits);
    offset = StepDown(offset);
  }
}

// Pixels from (x, y) down and sideways by Step (+1 or -1) per row.
template <WriteMode Mode, int Step>
void DiagonalRun(int16_t x, int16_t y, int pixels, uint8_t fillByte) {
  FramePen<Mode> pen{fillByte};
  pen.moveTo(x, y);
  for (; pixels > 0; --pixels) {
    pen.plot();
    pen.down();
    if constexpr (Step > 0) {
      pen.right();
    } else {
      pen.left();
    }
  }
}

template <WriteMode Mode>
void DrawSolid(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fillByte) {
  if (y1 == y2) {
    if (x1 > x2) std::swap(x1, x2);
    HorizontalSpan<Mode>(x1, x2, y1, fillByte);
    return;
  }
  if (x1 == x2) {
    if (y1 > y2) std::swap(y1, y2);
    VerticalRun<Mode>(x1, y1, y2, fillByte);
    return;
  }
  const int dx = Distance(x1, x2);
  const int dy = Distance(y1, y2);
  if (dx == dy) {
    if (y2 < y1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    if (x2 > x1) {
      DiagonalRun<Mode, +1>(x1, y1, dy + 1, fillByte);
    } else {
      DiagonalRun<Mode, -1>(x1, y1, dy + 1, fillByte);
    }
    return;
  }
  FramePen<Mode> pen{fillByte};
  if (dx > dy) {
    WalkXMajor(x1, y1, x2, y2, pen);
  } else {
    WalkYMajor(x1, y1, x2, y2, pen);
  }
}

}  // namespace

void RasterLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return;
  const RasterState& r = Data().raster;
  WithWriteMode(r.writeMode,
                [&](auto m) { DrawSolid<decltype(m)::value>(x1, y1, x2, y2, r.fillByte); });
}

}  // namespace cga
