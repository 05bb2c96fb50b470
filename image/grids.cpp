// DrawGrid and DrawGridOffset: dots over the clip window in steps worked out
// once in device units; DrawDotList: listed world points, each clipped and
// mapped on its own.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "frame/record_sizes.hpp"
#include "raster/frame_layout.hpp"
#include "raster/pixel.hpp"
#include "state/mapping.hpp"
#include "state/world_point.hpp"

namespace cga {

namespace {

// The indices i from 0 to count - 1 (count >= 1) whose dot start + i * step
// lies in 0 .. limit, both ends included; step >= 1.
struct IndexRange {
  int32_t first, last;
};

IndexRange OnScreen(int32_t start, int32_t step, int32_t count, int32_t limit) {
  IndexRange r{0, count - 1};
  if (start < 0) r.first = (-start + step - 1) / step;
  const int32_t lastOnScreen = start > limit ? -1 : (limit - start) / step;
  if (r.last > lastOnScreen) r.last = lastOnScreen;
  return r;
}

// nx by ny dots from device (x, y) in steps of `step`, rows top to bottom
// and dots left to right. Only the dots on the screen are visited, so a
// grid of any size ends quickly. With step 0 every dot is the first one:
// plotted once in paint mode, and in XOR mode once when nx * ny is odd.
// Dots 4 apart in a row share their mask and lie `step` bytes apart, so a
// row is walked as four such runs, one for each mask; every dot is its own
// pixel, so the order does not show, not even in XOR mode.
void PlotDots(int32_t x, int32_t y, uint32_t nx, uint32_t ny, int32_t step) {
  const DriverData& d = Data();
  if (step == 0) {
    if (d.raster.writeMode == WriteMode::Paint || (nx & ny & 1) != 0) {
      if (x >= 0 && y >= 0 && x <= d.device.maxX && y <= d.device.maxY) {
        PlotPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
      }
    }
    return;
  }
  const IndexRange columns = OnScreen(x, step, static_cast<int32_t>(nx), d.device.maxX);
  const IndexRange rows = OnScreen(y, step, static_cast<int32_t>(ny), d.device.maxY);
  if (columns.first > columns.last) return;
  const auto firstX = static_cast<uint16_t>(x + columns.first * step);
  const auto count = static_cast<uint16_t>(columns.last - columns.first + 1);
  const auto stride = static_cast<uint16_t>(step);
  const bool xorMode = d.raster.writeMode == WriteMode::Xor;
  const auto frame = Platform::frame();
  auto row = static_cast<uint16_t>(y + rows.first * step);
  for (int32_t j = rows.first; j <= rows.last; ++j, row = static_cast<uint16_t>(row + stride)) {
    uint16_t dotX = firstX;
    for (uint16_t k = 0; k < kPixelsPerByte && k < count;
         ++k, dotX = static_cast<uint16_t>(dotX + stride)) {
      const auto bits = static_cast<uint8_t>(PixelMasks[dotX & 3] & d.raster.fillByte);
      auto offset = static_cast<uint16_t>(ScanLineTable[row] + (dotX >> 2));
      auto n = static_cast<uint16_t>((count - k + 3) >> 2);  // at least 1
      if (xorMode) {
        do {
          frame.xorByte(offset, bits);
          offset = static_cast<uint16_t>(offset + stride);
        } while (--n != 0);
      } else {
        do {
          frame.orByte(offset, bits);
          offset = static_cast<uint16_t>(offset + stride);
        } while (--n != 0);
      }
    }
  }
}

// The grid whose first dot stands for world (xmin + ax, ymin + ay). A
// spacing of 0 draws nothing, and so does a window that cannot be drawn
// (the dots of a window mapped wholly off the screen lie off it too).
void DrawGridFrom(uint16_t spacing, uint16_t ax, uint16_t ay) {
  const GraphicsState& g = Data().graphics;
  const int32_t width = static_cast<int32_t>(g.xmax) - g.xmin - ax;
  const int32_t height = static_cast<int32_t>(g.ymax) - g.ymin - ay;
  WorldWindow drawable;
  if (spacing == 0 || width < 0 || height < 0 || !DrawableWindow(drawable)) return;
  const auto f = static_cast<uint16_t>(MappingFactor(g));
  PlotDots(g.originX + ax / f, g.originY + ay / f, static_cast<uint32_t>(width) / spacing + 1,
           static_cast<uint32_t>(height) / spacing + 1, spacing / f);
}

}  // namespace

void DrawGrid(uint16_t spacing) {
  DrawGridFrom(spacing, 0, 0);
}

void DrawGridOffset(uint16_t spacing, int16_t xOffset, int16_t yOffset) {
  DrawGridFrom(spacing, static_cast<uint16_t>(xOffset), static_cast<uint16_t>(yOffset));
}

// Counts above the list's limit are taken as the limit.
void DrawDotList(uint16_t count, FarPtr points) {
  GraphicsState& g = Data().graphics;
  const int16_t savedX = g.currentX;
  const int16_t savedY = g.currentY;
  g.currentX = static_cast<int16_t>(Platform::farRead16(points, 0));
  g.currentY = static_cast<int16_t>(Platform::farRead16(points, 2));
  PlotWorldPoint(0, 0);
  if (count > kLargestDotCount) count = kLargestDotCount;
  for (uint16_t k = 1; k < count; ++k) {
    const int16_t dx =
        static_cast<int16_t>(Platform::farRead16(points, static_cast<uint16_t>(4 * k)));
    const int16_t dy =
        static_cast<int16_t>(Platform::farRead16(points, static_cast<uint16_t>(4 * k + 2)));
    if (dx == 0 && dy == 0) break;
    PlotWorldPoint(dx, dy);
  }
  g.currentX = savedX;
  g.currentY = savedY;
}

}  // namespace cga
