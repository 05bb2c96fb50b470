// SaveRect and RestoreRect: one screen rectangle copied into SaveBuffer and
// back, whole frame bytes row by row. GetPrintBand: screen rows turned into
// one-bit rows in SaveBuffer for a printer.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "image/turn_blocks.hpp"
#include "raster/frame_layout.hpp"
#include "raster/pixel.hpp"
#include "state/line_clip.hpp"

namespace cga {

namespace {

constexpr uint16_t kBandRowBytes = 40;
constexpr int16_t kLargestBandRows = kSaveBufferBytes / kBandRowBytes;  // 409
static_assert(2 * kBandRowBytes == kBytesPerRow);

// One bit a pixel of a frame byte, set when the pixel is not 0, leftmost
// pixel in bit 3.
uint8_t InkNibble(uint8_t frameByte) {
  const uint8_t lit = static_cast<uint8_t>((frameByte | frameByte >> 1) & 0x55);
  return static_cast<uint8_t>((lit & 1) | (lit >> 1 & 2) | (lit >> 2 & 4) | (lit >> 3 & 8));
}

// The row of `b` as the generic band turner turns it (turn_blocks.hpp).
void TurnBandRow(const BandRow& b) {
  const auto frame = Platform::frame();
  uint16_t to = b.band.offset;
  for (uint16_t k = 0; k < kBytesPerRow; k = static_cast<uint16_t>(k + 2)) {
    const uint8_t left = InkNibble(frame.read(static_cast<uint16_t>(b.position + k)));
    const uint8_t right = InkNibble(frame.read(static_cast<uint16_t>(b.position + k + 1)));
    Platform::farWrite8({to++, b.band.segment}, 0, static_cast<uint8_t>(left << 4 | right));
  }
}

// The band row, by the platform's turner where it has one (P is this
// build's platform, a parameter so that only the form it has is compiled).
template <class P = Platform>
void TurnBandRowOf(const BandRow& b) {
  if constexpr (platform::BandTurners<P>) {
    P::turnBandRow(b);
  } else {
    TurnBandRow(b);
  }
}

// Band bytes from..to - 1 cleared, a word at a time (band rows are whole
// words from the band's start, which is SaveBuffer's, at offset 0).
void ClearBand(FarPtr band, uint16_t from, uint16_t to) {
  for (; from < to; from = static_cast<uint16_t>(from + 2)) {
    Platform::farWriteAligned16(band, from, 0);
  }
}

}  // namespace

// The rectangle is cut to the screen; one with nothing on the screen, or a
// call while no SaveBuffer is held, leaves no rectangle saved.
void SaveRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DriverData& d = Data();
  SavedRect& saved = d.savedRect;
  saved.valid = 0;
  const FarPtr buffer = d.device.saveBuffer;
  const WorldWindow screen{0, 0, d.device.maxX, d.device.maxY};
  WorldWindow r{x1, y1, x2, y2};
  if (buffer.segment == 0 || !ClipRect(screen, r)) return;
  r.xmin = static_cast<int16_t>(r.xmin & ~3);  // from the start of its byte
  saved.valid = kSavedRectValid;
  saved.framePosition =
      PixelAddress(static_cast<uint16_t>(r.xmin), static_cast<uint16_t>(r.ymin)).offset;
  saved.bytesPerRow = static_cast<uint16_t>(((r.xmax - r.xmin) >> 2) + 1);
  saved.rows = static_cast<uint16_t>(r.ymax - r.ymin + 1);
  Platform::frame().copyRowsToFar(saved.framePosition, saved.bytesPerRow, saved.rows, buffer);
}

void RestoreRect() {
  DriverData& d = Data();
  SavedRect& saved = d.savedRect;
  const FarPtr buffer = d.device.saveBuffer;
  if (saved.valid == 0 || buffer.segment == 0) return;
  saved.valid = 0;
  Platform::frame().copyRowsFromFar(saved.framePosition, saved.bytesPerRow, saved.rows, buffer);
}

// Band rows that stand for rows above or below the screen are 0; the row
// count is cut to what fits SaveBuffer. While no SaveBuffer is held the
// descriptor gets 0:0 and nothing else is written.
void GetPrintBand(int16_t firstRow, int16_t rowCount, FarPtr descriptor) {
  const DriverData& d = Data();
  const FarPtr band = d.device.saveBuffer;
  Platform::farWrite16(descriptor, 0, band.offset);
  Platform::farWrite16(descriptor, 2, band.segment);
  Platform::farWrite16(descriptor, 4, kBandRowBytes);
  if (band.segment == 0 || rowCount < 1) return;
  if (rowCount > kLargestBandRows) rowCount = kLargestBandRows;
  // Row y wraps as a word: a row above the screen, or below it past
  // 32,767, lies above 32,767 as the screen's rows never do.
  auto y = static_cast<uint16_t>(firstRow);
  for (int16_t r = 0; r < rowCount; ++r, ++y) {
    const auto to = static_cast<uint16_t>(band.offset + r * kBandRowBytes);
    if (y > static_cast<uint16_t>(d.device.maxY)) {
      ClearBand(band, to, static_cast<uint16_t>(to + kBandRowBytes));
    } else {
      TurnBandRowOf({{to, band.segment}, ScanLineTable[y]});
    }
  }
}

}  // namespace cga
