// The span writer: its generic form, and the choice of the platform's own.
#include "raster/raster_span.hpp"

#include "frame/driver_data.hpp"
#include "raster/combine.hpp"
#include "raster/frame_layout.hpp"

namespace cga {

namespace {

// The pixels x1 to x2 of the row whose byte 0 is at the biased offset. A
// first or last byte all of whose pixels belong to the span joins the run
// of whole bytes between them.
template <WriteMode Mode>
void WriteSpan(uint16_t x1, uint16_t x2, uint16_t row, uint8_t fill) {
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

// P is this build's platform, a parameter so that only the form it has is
// compiled.
template <class P = Platform>
void WriteRowSpan(uint16_t x1, uint16_t x2, uint16_t row) {
  if constexpr (platform::SpanWriter<P>) {
    P::writeSpan(x1, x2, row);
  } else {
    const RasterState& r = Data().raster;
    WithWriteMode(r.writeMode,
                  [&](auto m) { WriteSpan<decltype(m)::value>(x1, x2, row, r.fillByte); });
  }
}

}  // namespace

void RasterSpan(int16_t x1, int16_t x2, int16_t y) {
  WriteRowSpan(static_cast<uint16_t>(x1), static_cast<uint16_t>(x2),
               ScanLineTable[static_cast<uint16_t>(y)]);
}

}  // namespace cga
