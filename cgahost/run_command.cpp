/*
 * Adds the run subcommand, which turns a script file into the calls that runSession makes. The
 * command's action passes runSession a reader that loads the whole file, parses it, reports bad
 * lines and returns the statements with the magic word from --magic. When the file cannot be read
 * or the script is not ok, the reader returns nullopt and the session ends before a driver is
 * loaded.
 */
#include "cgahost/run_command.hpp"

#include <optional>
#include <string>

#include "cgahost/diagnostics.hpp"
#include "cgahost/help_text.hpp"
#include "cgahost/run_session.hpp"
#include "cgahost/script.hpp"
#include "cgahost/script_file.hpp"

namespace cgahost {
namespace {

constexpr size_t kErrorsShown = 20;

struct RunOptions {
  std::string script;
  SessionOptions session;
  std::string magic = "0xA55B";
};

// The script's text parsed, or nullopt after the errors are reported.
std::optional<ParsedScript> readScript(const std::string& path, Diagnostics& diagnostics) {
  std::string error;
  const std::optional<std::string> text = readWholeFile(path, error);
  if (!text) {
    diagnostics.sourceError("cannot read the script: " + error);
    return std::nullopt;
  }
  ParsedScript script = parseScript(*text);
  for (size_t i = 0; i < script.errors.size() && i < kErrorsShown; ++i) {
    diagnostics.error(script.errors[i].line, script.errors[i].reason);
  }
  // A script with 25 bad lines gets 20 messages and then this total; one with exactly 20 gets them
  // all and no total.
  if (script.errors.size() > kErrorsShown) {
    diagnostics.sourceError(std::to_string(script.errors.size()) + " bad lines; the first " +
                            std::to_string(kErrorsShown) + " are shown");
  }
  if (!script.ok()) return std::nullopt;
  return script;
}

std::optional<SessionCalls> readCalls(const RunOptions& o, Diagnostics& diagnostics) {
  std::optional<ParsedScript> script = readScript(o.script, diagnostics);
  if (!script) return std::nullopt;
  SessionCalls calls;
  calls.statements = std::move(script->statements);
  // The default and the option's range check both keep the number within 0 to 0xFFFF, so the cast
  // to 16 bits loses nothing.
  calls.magic = static_cast<uint16_t>(parseWholeNumber(o.magic).value_or(0));
  return calls;
}

}  // namespace

Command addRunCommand(CLI::App& app) {
  // Parsing writes into this object and the action reads it later, so it is shared: the action's
  // copy of the pointer outlives this function.
  auto options = std::make_shared<RunOptions>();
  RunOptions& o = *options;
  CLI::App* run =
      app.add_subcommand("run",
                         "Loads the CGA 320x200 four-colour display driver into a simulated PC,\n"
                         "runs the driver operations listed in SCRIPT, one per line, and writes\n"
                         "what ends up on the screen.");
  run->add_option("SCRIPT", o.script, "the script of operations")->required()->type_name("");
  addOutputOptions(*run, o.session);
  run->add_option("--magic", o.magic,
                  "magic word of the load record (default 0xA55B:\n"
                  "the driver shrinks its memory block and prints\n"
                  "its notice; 0xA55A loads it silently)")
      ->type_name("WORD")
      ->check(numberFrom(0, 0xFFFF, "a word from 0 to 0xFFFF (decimal or 0x hex)"));
  addDriverOptions(*run, o.session);
  run->footer(scriptReference());
  return Command{run, "cgahost run SCRIPT [options]", [options] {
                   const RunOptions& o = *options;
                   return runSession(o.session, o.script, [&o](Diagnostics& diagnostics) {
                     return readCalls(o, diagnostics);
                   });
                 }};
}

}  // namespace cgahost
