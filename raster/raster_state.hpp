// The current drawing colour and how it combines with the frame.
#pragma once

#include <array>
#include <cstdint>

#include "raster/colour_tables.hpp"

namespace cga {

enum class WriteMode : uint8_t { Paint = 0, Xor = 1 };

struct RasterState {
  std::array<uint8_t, kHostColours> colourMap;  // host colour -> device colour index
  uint8_t fillByte;                             // current colour in all four pixels
  WriteMode writeMode;
};

constexpr RasterState kInitialRasterState = {
    .colourMap = DefaultColourMap,
    .fillByte = 0xFF,
    .writeMode = WriteMode::Paint,
};

}  // namespace cga
