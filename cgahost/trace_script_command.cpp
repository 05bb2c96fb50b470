#include "cgahost/trace_script_command.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cgahost/diagnostics.hpp"
#include "cgahost/trace_file.hpp"

namespace cgahost {
namespace {

int writeScript(const std::string& path) {
  Diagnostics diagnostics(std::cerr, path, Verbosity::Warnings, ProgressDisplay::Off);
  const std::optional<Trace> trace = readTraceFile(path, diagnostics);
  if (!trace) return kExitFailure;
  std::cout << traceScript(*trace, std::filesystem::path(path).filename().string()) << std::flush;
  if (!std::cout) {
    diagnostics.error(std::string("cannot write standard output: ") + std::strerror(errno));
    return kExitFailure;
  }
  return 0;
}

}  // namespace

Command addTraceScriptCommand(CLI::App& app) {
  auto path = std::make_shared<std::string>();
  CLI::App* command =
      app.add_subcommand("trace-to-script",
                         "Writes the calls that the tracing driver file cgatrace.exe recorded in\n"
                         "TRACE as a cgahost script on standard output, one operation a line,\n"
                         "with the records as literals: a script to read, edit and run.");
  command->add_option("TRACE", *path, "the trace that cgatrace.exe wrote")
      ->required()
      ->type_name("");
  return Command{command, "cgahost trace-to-script TRACE", [path] { return writeScript(*path); }};
}

}  // namespace cgahost
