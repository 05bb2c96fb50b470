#include "raster/raster_span.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"

namespace cga {

namespace {

// A first or last byte whose every pixel belongs to the run joins the
// run of whole bytes.
template <WriteMode Mode>
void WriteRun(uint16_t x1, uint16_t x2, uint16_t y, uint8_t fill) {
  const uint16_t row = ScanLineTable[y];
  uint16_t at = static_cast<uint16_t>(row + (x1 >> 2));
  const auto last = static_cast<uint16_t>(row + (x2 >> 2));
  const uint8_t lead = LeftMasks[x1 & 3];
  const uint8_t trail = RightMasks[x2 & 3];
  if (at == last) {
    CombineByte<Mode>(at, static_cast<uint8_t>(lead & trail & fill));
    return;
  }
  if (lead != 0xFF) {
    CombineByte<Mode>(at, static_cast<uint8_t>(lead & fill));
    ++at;
  }
  const auto whole = static_cast<uint16_t>(last - at + (trail == 0xFF ? 1 : 0));
  if (whole != 0) CombineRun<Mode>(at, whole, fill);
  if (trail != 0xFF) CombineByte<Mode>(last, static_cast<uint8_t>(trail & fill));
}

}  // namespace

[[gnu::noinline]] void RasterSpan(int16_t x1, int16_t x2, int16_t y) {
  const RasterState& r = Data().raster;
  WithWriteMode(r.writeMode, [&](auto m) {
    WriteRun<decltype(m)::value>(static_cast<uint16_t>(x1), static_cast<uint16_t>(x2),
                                 static_cast<uint16_t>(y), r.fillByte);
  });
}

}  // namespace cga
