// The drawing colour and the paint, XOR and highlight write modes.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "raster/colour_tables.hpp"

namespace cga {

uint8_t GetColour() {
  return Data().graphics.colourCode;
}

void SetColour(uint8_t colour) {
  if (colour >= kHostColours) return;
  DriverData& d = Data();
  const uint8_t index = d.raster.colourMap[colour];
  d.graphics.colourCode = index;
  d.raster.fillByte = ColourFillTable[index];
}

// The mode operations make their whole change with interrupts off, and
// always leave them on.
static void SelectDefaultMap(WriteMode mode) {
  Platform::disableInterrupts();
  RasterState& r = Data().raster;
  r.colourMap = DefaultColourMap;
  r.writeMode = mode;
  Platform::enableInterrupts();
}

void SetPaintMode() {
  SelectDefaultMap(WriteMode::Paint);
}

void SetXorMode() {
  SelectDefaultMap(WriteMode::Xor);
}

void SetHighlightMode() {
  Platform::disableInterrupts();
  RasterState& r = Data().raster;
  for (int c = 1; c < kHostColours; ++c) r.colourMap[c] = HighlightColour;
  r.fillByte = ColourFillTable[HighlightColour];
  r.writeMode = WriteMode::Xor;
  Platform::enableInterrupts();
}

}  // namespace cga
