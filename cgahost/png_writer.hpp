// The CGA frame as a PNG file: 320 x 200 pixels in the colours of a
// palette, optionally enlarged.
#pragma once

#include <cstdint>
#include <vector>

#include "cgahost/frame_picture.hpp"
#include "cgahost/palette.hpp"

namespace cgahost {

// The frame as a PNG file's bytes, each pixel a scale x scale block
// (scale 1 to kMaxScale), in the colours the driver leaves selected unless
// told others. Throws std::runtime_error when encoding fails.
std::vector<uint8_t> encodePng(FrameBytes frame, int scale,
                               const Palette& palette = paletteFor(kDriverColourSelect));

}  // namespace cgahost
