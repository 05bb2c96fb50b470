// cgahost's command line: the app and its commands, as main() runs them
// and as the man page and the bash completion describe them.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cgahost/command_line.hpp"

namespace cgahost {

struct CgahostApp {
  std::unique_ptr<CLI::App> app;
  std::vector<Command> commands;
};

CgahostApp makeApp();

// "cgahost 1.2" and the driver's notice.
std::string versionText();

// Runs a command line (the words after the program's name) and returns
// the exit status: 0, kExitFailure, or kExitUsage for a bad command line,
// which gets its reason and a one-line usage on standard error.
int runCommandLine(const std::vector<std::string>& words);

}  // namespace cgahost
