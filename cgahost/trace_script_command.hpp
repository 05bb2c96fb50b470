// cgahost trace-to-script TRACE: the calls of a trace as a script, on
// standard output, to read, edit and run.
#pragma once

#include "cgahost/command_line.hpp"

namespace cgahost {

Command addTraceScriptCommand(CLI::App& app);

}  // namespace cgahost
