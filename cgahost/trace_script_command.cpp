/*
 * Registers a subcommand whose action turns a trace into script text on standard output, the
 * header first and then a line for each call as it is read. A trace that cannot be opened or read
 * on, or output that fails, gives kExitFailure, by which time part of the script may already be
 * written.
 */
#include "cgahost/trace_script_command.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "cgahost/diagnostics.hpp"
#include "cgahost/trace_file.hpp"

namespace cgahost {
namespace {

// The script a line at a time, as the trace is read.
int writeScript(const std::string& path) {
  Diagnostics diagnostics(std::cerr, path, Verbosity::Warnings, ProgressDisplay::Off);
  const std::unique_ptr<TraceFile> trace = openTraceFile(path, diagnostics);
  if (!trace) return kExitFailure;
  try {
    std::cout << traceScriptHeader(trace->header(), trace->calls(),
                                   std::filesystem::path(path).filename().string());
    // A failed stream ends the loop before another call is read; the check after it reports the
    // failure.
    TraceCall call;
    while (std::cout && trace->next(call)) std::cout << traceScriptLine(call);
  } catch (const std::runtime_error& e) {  // the file changed while it was read
    std::cout.flush();
    diagnostics.sourceError(e.what());
    return kExitFailure;
  }
  // Buffered text may fail only when it is written out, on a full disk say, so the flush must
  // precede the check.
  std::cout << std::flush;
  if (!std::cout) {
    diagnostics.error(std::string("cannot write standard output: ") + std::strerror(errno));
    return kExitFailure;
  }
  return 0;
}

}  // namespace

Command addTraceScriptCommand(CLI::App& app) {
  // Parsing fills the string after this function has returned; the pointer copied into the action
  // keeps it alive until then.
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
