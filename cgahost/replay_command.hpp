// cgahost replay TRACE: makes the calls that the tracing driver file
// recorded in DOS (CGATRACE.BIN) on either driver, with every output of
// cgahost run.
#pragma once

#include "cgahost/command_line.hpp"

namespace cgahost {

Command addReplayCommand(CLI::App& app);

}  // namespace cgahost
