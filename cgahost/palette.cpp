#include "cgahost/palette.hpp"

#include "sim/bios.hpp"

namespace cgahost {
namespace {

// The sixteen colours of the adapter's direct drive, in colour number
// order: black, blue, green, cyan, red, magenta, brown, light grey, then the
// intensified eight (dark grey to white).
constexpr std::array<Rgb, 16> kCgaColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

constexpr int kIntensified = 8;  // colour number offset of the intensified eight

}  // namespace

Palette paletteFor(uint8_t colourSelect, Intensity intensity) {
  const bool intense = intensity == Intensity::AsSelected
                           ? (colourSelect & sim::Bios::kIntenseBit) != 0
                           : intensity == Intensity::Bright;
  // Palette 0 is colours 2, 4, 6 (green, red, brown); palette 1 is 3, 5, 7.
  const int first = (colourSelect & sim::Bios::kPaletteOneBit) != 0 ? 3 : 2;
  const int offset = intense ? kIntensified : 0;
  Palette palette;
  palette[0] = kCgaColours[colourSelect & sim::Bios::kBackgroundColourBits];
  for (int value = 1; value <= 3; ++value) {
    palette[value] = kCgaColours[first + 2 * (value - 1) + offset];
  }
  return palette;
}

}  // namespace cgahost
