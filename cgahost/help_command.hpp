// cgahost help OPERATION: one slot's section of the host interface
// reference, the words it takes with their meanings and units, its result,
// its records and what draws nothing, as docs/host-interface.md gives it.
#pragma once

#include "cgahost/command_line.hpp"

namespace cgahost {

Command addHelpCommand(CLI::App& app);

}  // namespace cgahost
