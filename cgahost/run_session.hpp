// What cgahost run and cgahost replay share: the options that say where the
// screen goes and which driver draws it, and a run of calls from the
// driver's load to the outputs, written together once every call ran
// cleanly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cgahost/command_line.hpp"
#include "cgahost/diagnostics.hpp"
#include "cgahost/script.hpp"

namespace cgahost {

struct SessionOptions {
  PictureOptions picture;
  std::string frame;
  std::string pbm;
  std::string gif;
  std::string every = "1";
  CLI::Option* everyOption = nullptr;
  std::string pngEach;
  std::string freeKb;     // empty: all free memory
  std::string driver;     // a driver file to run in the emulator
  std::string dosFolder;  // DOS's current directory; empty: none
  bool quiet = false;
};

// --png, --scale, --colours, --frame, --pbm, --gif, --every and --png-each.
void addOutputOptions(CLI::App& command, SessionOptions& options);
// --free-kb, --driver, --dos-folder and --quiet.
void addDriverOptions(CLI::App& command, SessionOptions& options);

// The calls to make, and the load record's magic word to load with. The
// calls are the statements, or when `next` is set the `count` statements
// it gives one at a time (false after the last), so that a long trace is
// never held whole.
struct SessionCalls {
  std::vector<Statement> statements;
  uint16_t magic = 0;
  std::function<bool(Statement&)> next;
  size_t count = 0;
};

// Reads the calls, reporting what is wrong; nullopt when they cannot be run.
using CallReader = std::function<std::optional<SessionCalls>(Diagnostics&)>;

// Checks every output, reads the calls, loads the driver, makes the calls
// and writes the outputs; messages about a call name `source` and the
// call's line. Returns the exit status.
int runSession(const SessionOptions& options, const std::string& source, const CallReader& read);

}  // namespace cgahost
