// Colour tables: host colours 0-15 to device colour indexes 0, 2, 4, 6
// (pixel value = index / 2), and each index spread over a whole byte.
#pragma once

#include <array>
#include <cstdint>

namespace cga {

constexpr int kHostColours = 16;

//                                                       host colour: 0  1  2  3  4  5  6  7
//                                                                    8  9 10 11 12 13 14 15
inline constexpr std::array<uint8_t, kHostColours> DefaultColourMap = {0, 2, 2, 2, 4, 4, 6, 6,
                                                                       6, 2, 2, 2, 4, 4, 6, 6};

// Device colour index 0-6 to FillByte.
inline constexpr std::array<uint8_t, 7> ColourFillTable = {0x00, 0x55, 0x55, 0xAA,
                                                           0xAA, 0xFF, 0xFF};

constexpr uint8_t HighlightColour = 6;

}  // namespace cga
