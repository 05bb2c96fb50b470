// The colours a CGA shows for the four pixel values of its 320 x 200 mode,
// as the colour-select register (3D9h) picks them: colour 0 is the
// background colour of bits 0-3, colours 1 to 3 the set of bit 5 (palette 0:
// green, red, brown; palette 1: cyan, magenta, white), intensified when
// bit 4 is set.
#pragma once

#include <array>
#include <cstdint>

namespace cgahost {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 4>;

// Which intensity colours 1 to 3 take.
enum class Intensity {
  AsSelected,  // bit 4 of the register
  Bright,      // the intensified set whatever bit 4 says
  Dim,         // the set without intensity whatever bit 4 says
};

// What the driver's OpenDisplay leaves in the register: palette 0,
// intensified, black background (light green, light red, yellow).
constexpr uint8_t kDriverColourSelect = 0x10;

Palette paletteFor(uint8_t colourSelect, Intensity intensity = Intensity::AsSelected);

}  // namespace cgahost
