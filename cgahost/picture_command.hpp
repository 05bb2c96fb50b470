// cgahost picture FRAME --png FILE: a saved frame (16,384 bytes of video
// memory, as run --frame writes it or the DOS test host leaves it) as a
// PNG.
#pragma once

#include "cgahost/command_line.hpp"

namespace cgahost {

Command addPictureCommand(CLI::App& app);

}  // namespace cgahost
