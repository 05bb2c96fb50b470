// Runs a parsed script on a loaded driver: one call per statement, the
// result lines and the driver's console text on the output stream, and a
// stop at the first call that breaks the rules.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>

#include "cgahost/script.hpp"
#include "host/host.hpp"

namespace cgahost {

class Runner {
 public:
  Runner(host::Host& host, std::ostream& out) : host_(host), out_(out) {}

  // Prints what the driver wrote to the console since the last time, with
  // DOS line ends (CR LF) turned into plain ones.
  void printNewConsoleOutput();

  // Runs the statements in order. Stops at the first call that raises a
  // write-guard fault or a host error and returns that as the error of the
  // statement's line.
  std::optional<ScriptError> run(std::span<const Statement> statements);

 private:
  std::optional<ScriptError> runOne(const Statement& statement);

  host::Host& host_;
  std::ostream& out_;
  size_t consolePrinted_ = 0;
};

// The first write-guard fault recorded from index `first` on, as one
// message (with a count of the others); nullopt when there is none.
std::optional<std::string> describeFaults(const host::Host& host, size_t first);

}  // namespace cgahost
