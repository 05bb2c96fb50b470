// cgahost help [OPERATION|TOPIC]: the operations by group, one operation's
// script form and reference, or a topic of the reference
// (cgahost/operation_help.hpp).
#pragma once

#include "cgahost/command_line.hpp"

namespace cgahost {

Command addHelpCommand(CLI::App& app);

}  // namespace cgahost
