// cgahost run SCRIPT: loads the driver, runs the script's operations and
// writes the screen, the drawing as it was built and the print band.
#pragma once

#include "cgahost/command_line.hpp"

namespace cgahost {

Command addRunCommand(CLI::App& app);

}  // namespace cgahost
