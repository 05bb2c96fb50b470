#include "text/glyph.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"
#include "text/bitmap_font.hpp"
#include "text/cell_writer.hpp"

namespace cga {

namespace {

constexpr int kBarRowsAbove = 9;  // the bar's row above the cell's bottom row

}  // namespace

// The write mode and the cells' rows are the same for the whole string:
// both are worked out once.
void DrawGlyphs(const uint8_t* codes, uint16_t count, int16_t x, int16_t y) {
  if (count == 0) return;
  const RasterState& raster = Data().raster;
  CellRun run{};
  run.codes = codes;
  run.font = BitmapFont.data();
  run.count = count;
  run.column = static_cast<uint16_t>(x >> 2);
  // The rows alternate between the banks: rows y - r for even r lie 40 r
  // bytes before row y, those for odd r as far before row y - 1, and so
  // does the bar's row, y - 9.
  const uint16_t evenRows = ScanLineTable[static_cast<uint16_t>(y)];
  const uint16_t oddRows = ScanLineTable[static_cast<uint16_t>(y - 1)];
  for (int r = 0; r < kCellRows; r += 2) {
    run.row[r] = static_cast<uint16_t>(evenRows - kBytesPerRow / 2 * r);
    run.row[r + 1] = static_cast<uint16_t>(oddRows - kBytesPerRow / 2 * r);
  }
  run.row[kCellRows] = y >= kBarRowsAbove
                           ? static_cast<uint16_t>(oddRows - kBytesPerRow / 2 * (kBarRowsAbove - 1))
                           : 0;
  run.fill = static_cast<uint16_t>(raster.fillByte * 0x0101);
  run.shift = static_cast<uint8_t>(x & 3);
  WithWriteMode(raster.writeMode, [&](auto m) { DrawCellRun<decltype(m)::value>(run); });
}

void DrawGlyph(uint8_t code, int16_t x, int16_t y) {
  DrawGlyphs(&code, 1, x, y);
}

}  // namespace cga
