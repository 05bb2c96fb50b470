/*
 * Adds the replay subcommand, which feeds the calls of a recorded trace to runSession. Parsing
 * fills a shared ReplayOptions; the command's action then passes runSession a reader that opens
 * the trace and returns a SessionCalls whose next function takes one call from the file at a time.
 * That function shares ownership of the open trace, which therefore lives as long as the calls do.
 */
#include "cgahost/replay_command.hpp"

#include <memory>
#include <optional>
#include <string>

#include "cgahost/diagnostics.hpp"
#include "cgahost/run_session.hpp"
#include "cgahost/trace_file.hpp"

namespace cgahost {
namespace {

struct ReplayOptions {
  std::string trace;
  SessionOptions session;
  std::string calls;  // empty: all
};

// The trace's calls, read one at a time as they are made.
std::optional<SessionCalls> readCalls(const ReplayOptions& o, Diagnostics& diagnostics) {
  std::shared_ptr<TraceFile> trace = openTraceFile(o.trace, diagnostics);
  if (!trace) return std::nullopt;
  SessionCalls calls;
  calls.magic = trace->header().magic;
  calls.count = trace->calls();
  if (!o.calls.empty()) {
    const auto wanted = static_cast<size_t>(parseWholeNumber(o.calls).value_or(0));
    // A number above the trace's own is refused, not cut down: --calls 12 on a trace of 10 calls
    // ends here, while --calls 0 is accepted and replays none.
    if (wanted > calls.count) {
      diagnostics.sourceError("--calls " + o.calls + ": the trace holds " +
                              std::to_string(calls.count) + " calls");
      return std::nullopt;
    }
    calls.count = wanted;
  }
  calls.next = [trace, count = calls.count](Statement& statement) {
    TraceCall call;
    // The limit is tested before next(), so reaching it ends the replay without taking another
    // call from the file.
    if (trace->read() >= count || !trace->next(call)) return false;
    statement = traceStatement(call, static_cast<int>(trace->read()));
    return true;
  };
  return calls;
}

}  // namespace

Command addReplayCommand(CLI::App& app) {
  // The options are bound to fields of this heap object, and the action's copy of the pointer
  // keeps it alive after this function returns.
  auto options = std::make_shared<ReplayOptions>();
  ReplayOptions& o = *options;
  CLI::App* replay =
      app.add_subcommand("replay",
                         "Makes the calls that the tracing driver file cgatrace.exe recorded in\n"
                         "TRACE (CGATRACE.BIN) on the driver in a simulated PC, and writes what\n"
                         "ends up on the screen, as cgahost run does for a script.");
  replay->add_option("TRACE", o.trace, "the trace that cgatrace.exe wrote")
      ->required()
      ->type_name("");
  addOutputOptions(*replay, o.session);
  replay
      ->add_option("--calls", o.calls,
                   "make the first N calls of the trace only (to see\n"
                   "the screen before a closing CloseDisplay)")
      ->type_name("N")
      ->check(numberFrom(0, 100'000'000, "a whole number of calls"));
  addDriverOptions(*replay, o.session);
  replay->footer(
      "The driver is loaded with the magic word the host used. Messages name a\n"
      "call by its number in the trace, where a script's name its line; a trace\n"
      "cut short is replayed up to its last whole call, with a warning.");
  return Command{replay, "cgahost replay TRACE [options]", [options] {
                   const ReplayOptions& o = *options;
                   return runSession(o.session, o.trace, [&o](Diagnostics& diagnostics) {
                     return readCalls(o, diagnostics);
                   });
                 }};
}

}  // namespace cgahost
