/*
 * Carries a session from its options to an exit status. runSession checks the output targets, has
 * the caller's reader supply the calls, builds the backend and host, loads the driver and hands
 * over to runLoaded. That attaches observers to the Runner, makes the calls and gathers the
 * results in an OutputSet, committed once at the end. A failure reported before the commit returns
 * kExitFailure without reaching it.
 */
#include "cgahost/run_session.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "cgahost/frame_recorders.hpp"
#include "cgahost/output_files.hpp"
#include "cgahost/png_writer.hpp"
#include "cgahost/runner.hpp"
#include "cgahost/script_warnings.hpp"
#include "host/backend.hpp"
#include "host/emulator_backend.hpp"
#include "host/host.hpp"

namespace cgahost {
namespace {

// Shows the progress of a long run.
class ProgressObserver : public CallObserver {
 public:
  ProgressObserver(Diagnostics& diagnostics, size_t total)
      : diagnostics_(diagnostics), total_(total) {}
  // The runner skips this for a call that fails, so done_ counts the calls that ran cleanly.
  void afterCall(const Statement& statement, const host::Outcome*) override {
    diagnostics_.progress(++done_, total_, statement.line);
  }

 private:
  Diagnostics& diagnostics_;
  size_t total_;
  size_t done_ = 0;
};

// --frame and --pbm do not count here, because neither the scale nor the colours change what they
// write.
bool anyPicture(const SessionOptions& o) {
  return !o.picture.png.empty() || !o.gif.empty() || !o.pngEach.empty();
}

// Options that write nothing as given.
void warnAboutOptions(const SessionOptions& o, Diagnostics& diagnostics) {
  if (o.picture.png.empty() && o.frame.empty() && o.pbm.empty() && o.gif.empty() &&
      o.pngEach.empty()) {
    diagnostics.warn(Warning::NoOutput,
                     "no output option (--png, --frame, --pbm, --gif, --png-each): the screen "
                     "is not written anywhere");
  }
  if (!anyPicture(o)) {
    for (const CLI::Option* option : {o.picture.scaleOption, o.picture.coloursOption}) {
      // count() tells an option typed on the command line from one left at its default, so typing
      // the default value without a picture still warns.
      if (option->count() > 0) {
        diagnostics.warn(Warning::PictureOptionUnused,
                         option->get_name() +
                             " applies to pictures (--png, --gif, --png-each), and none is "
                             "written");
      }
    }
  }
  // addOutputOptions sets everyOption, which is null until then, so it must have run on these
  // options before a session starts.
  if (o.everyOption->count() > 0 && o.gif.empty()) {
    diagnostics.warn(Warning::EveryWithoutGif, "--every applies to --gif, which is not given");
  }
}

// Makes the calls on the loaded driver with its recorders and writes the outputs.
// `textStream` names where the runner's text goes, for a write error.
int runLoaded(const SessionOptions& o, const SessionCalls& calls, host::Host& host, Runner& runner,
              const std::string& textStream, Diagnostics& diagnostics,
              const std::vector<OutputTarget>& targets, std::optional<StagedFolder>& pngEach) {
  // Gives null for an output that was not asked for, since targets has entries only for options
  // with a path.
  auto target = [&targets](const std::string& option) -> const OutputTarget* {
    for (const OutputTarget& t : targets) {
      if (t.option == option) return &t;
    }
    return nullptr;
  };
  const int scale = o.picture.scaleFactor();
  const Intensity intensity = o.picture.intensity();
  ScriptWarnings warnings(host, diagnostics);
  // The runner keeps plain pointers to the observers declared in this function, so no call may be
  // made through it once this function has returned. With --quiet the warnings object exists but
  // is not told of any call.
  if (!o.quiet) runner.watch(warnings);
  // A streamed session leaves statements empty, so its total has to come from count.
  ProgressObserver progress(diagnostics, calls.next ? calls.count : calls.statements.size());
  runner.watch(progress);
  std::optional<GifRecorder> gif;
  if (!o.gif.empty()) {
    gif.emplace(host, scale, intensity, static_cast<int>(parseWholeNumber(o.every).value_or(1)));
    runner.watch(*gif);
  }
  std::optional<PngEachRecorder> pngEachRecorder;
  if (pngEach) {
    // Opened only now that the driver has loaded, so a session that fails earlier leaves the
    // folder unopened.
    pngEach->open();
    pngEachRecorder.emplace(host, *pngEach, scale, intensity);
    runner.watch(*pngEachRecorder);
  }

  std::optional<ScriptError> error;
  // In a streamed session one Statement is refilled for each call, and an error ends the loop
  // before another is read.
  if (calls.next) {
    Statement statement;
    while (!error && calls.next(statement)) error = runner.run(statement);
  } else {
    error = runner.run(calls.statements);
  }
  if (error) {
    diagnostics.error(error->line, error->reason);
    return kExitFailure;
  }
  diagnostics.clearProgress();
  // A failed write of text does not stop the calls. The runner keeps the first errno, and it is
  // looked at here, before any output is gathered.
  if (runner.outputError() != 0) {
    diagnostics.error("cannot write " + textStream + ": " + std::strerror(runner.outputError()));
    return kExitFailure;
  }

  OutputSet outputs;
  if (const OutputTarget* pbm = target("--pbm")) {
    // The band is that of the last call with a band descriptor, so an earlier good band does not
    // help when a later one left no rows.
    if (!runner.lastBand()) {
      diagnostics.error("--pbm: the script made no print band (GetPrintBand with rows)");
      return kExitFailure;
    }
    outputs.add(*pbm, encodePbm(*runner.lastBand()));
  }
  // Read once after the last call, so --png and --frame show the same screen.
  const Frame frame = host.frame();
  if (const OutputTarget* png = target("--png")) {
    outputs.add(*png, encodePng(frame, scale, shownPalette(host, intensity)));
  }
  if (const OutputTarget* raw = target("--frame")) outputs.add(*raw, {frame.begin(), frame.end()});
  // The recorder exists here because a non-empty --gif path both created it and put --gif among
  // the targets.
  if (const OutputTarget* animation = target("--gif")) outputs.add(*animation, gif->finish());
  if (pngEach) outputs.addFolder(*pngEach);
  // The encoding is done by this point, so a picture that cannot be encoded throws to runSession
  // before anything is committed.
  try {
    outputs.commit();
  } catch (const OutputError& error) {
    diagnostics.error(error.what());
    return kExitFailure;
  }
  return 0;
}

}  // namespace

int runSession(const SessionOptions& o, const std::string& source, const CallReader& read) {
  const std::vector<std::pair<std::string, const std::string*>> files = {
      {"--png", &o.picture.png}, {"--frame", &o.frame}, {"--pbm", &o.pbm}, {"--gif", &o.gif}};
  // A path of "-" sends a file to standard output, so the runner's text moves to standard error to
  // stay out of its bytes. With --png - the result lines and console text go there.
  bool textToStandardError = false;
  for (const auto& [option, path] : files) textToStandardError |= *path == "-";
  std::ostream& text = textToStandardError ? std::cerr : std::cout;
  // Progress is shown only when standard error is a terminal, which keeps it out of redirected
  // messages.
  Diagnostics diagnostics(std::cerr, source, o.quiet ? Verbosity::Quiet : Verbosity::Warnings,
                          isatty(STDERR_FILENO) ? ProgressDisplay::Terminal : ProgressDisplay::Off);

  // Every output is checked before anything runs.
  std::vector<OutputTarget> targets;
  std::optional<StagedFolder> pngEach;
  try {
    for (const auto& [option, path] : files) {
      // An empty path means the option was not given, and gets no target.
      if (!path->empty()) targets.push_back(checkTarget(option, *path));
    }
    checkDistinct(targets);
    if (!o.pngEach.empty()) pngEach.emplace("--png-each", o.pngEach);
  } catch (const OutputError& error) {
    diagnostics.error(error.what());
    return kExitFailure;
  }
  const std::optional<SessionCalls> calls = read(diagnostics);
  // The reader has already reported what was wrong, so no message is added.
  if (!calls) return kExitFailure;
  warnAboutOptions(o, diagnostics);

  // Declared before the host, which is built on a reference to it, so that it is destroyed after
  // the host.
  std::unique_ptr<host::Backend> backend;
  try {
    backend =
        o.driver.empty() ? host::makeNativeBackend() : host::makeEmulatorBackendFromFile(o.driver);
  } catch (const host::HostError& error) {
    diagnostics.error(error.what());
    return kExitFailure;
  }
  host::HostConfig config;
  // Without --free-kb this falls back to 0, which stands for all free memory. The option's range
  // starts at 1, so a typed number cannot be taken for it.
  config.freeKb = static_cast<unsigned>(parseWholeNumber(o.freeKb).value_or(0));
  host::Host host(*backend, config);
  // Set before the load, so that the folder is already in place when the driver starts.
  if (!o.dosFolder.empty()) {
    try {
      host.pc().dos().files().setFolder(o.dosFolder);
    } catch (const std::runtime_error& error) {
      diagnostics.error(std::string("--dos-folder: ") + error.what());
      return kExitFailure;
    }
  }
  Runner runner(host, text);
  // In these cases the text may share a terminal with the progress line, which is cleared before
  // each piece so the two do not run together.
  if (textToStandardError || isatty(STDOUT_FILENO)) {
    runner.beforeText([&diagnostics] { diagnostics.clearProgress(); });
  }
  host::LoadOptions load;
  load.magic = calls->magic;
  try {
    host.load(load);
  } catch (const host::HostError& error) {
    diagnostics.error(std::string("cannot load the driver: ") + error.what());
    return kExitFailure;
  }
  // Printed before the fault check, so what the driver wrote while loading is shown even when the
  // session ends there.
  runner.printNewConsoleOutput();
  // Index 0 takes in every fault recorded so far, so one raised during the load ends the session
  // before the first call.
  if (std::optional<std::string> fault = describeFaults(host, 0)) {
    diagnostics.error("loading the driver: " + *fault);
    return kExitFailure;
  }

  try {
    return runLoaded(o, *calls, host, runner,
                     textToStandardError ? "standard error" : "standard output", diagnostics,
                     targets, pngEach);
  } catch (const std::exception& error) {  // a picture that cannot be encoded or staged
    diagnostics.error(error.what());
    return kExitFailure;
  }
}

void addOutputOptions(CLI::App& command, SessionOptions& o) {
  addPictureOptions(command, o.picture,
                    "write the screen as a PNG in the colours the\n"
                    "adapter shows (- for standard output)");
  command
      .add_option("--frame", o.frame,
                  "write the 16,384 bytes of video memory as they\n"
                  "are (- for standard output)")
      ->type_name("FILE")
      ->check(fileName());
  command
      .add_option("--pbm", o.pbm,
                  "write the print band of the last GetPrintBand\n"
                  "as a one-bit PBM picture (P4, 320 pixels wide,\n"
                  "one row per band row, ink black); fails when the\n"
                  "calls made no band (- for standard output)")
      ->type_name("FILE")
      ->check(fileName());
  command
      .add_option("--gif", o.gif,
                  "write an animated GIF of the drawing as it is\n"
                  "built: a picture after each call that changes\n"
                  "the screen")
      ->type_name("FILE")
      ->check(fileName());
  o.everyOption = command
                      .add_option("--every", o.every,
                                  "a GIF picture after every Nth such call only\n"
                                  "(and the last screen)")
                      ->type_name("N")
                      ->check(numberFrom(1, 1'000'000, "a whole number from 1 to 1000000"));
  command
      .add_option("--png-each", o.pngEach,
                  "write a PNG after every call into the folder\n"
                  "DIR, named by call, line and operation\n"
                  "(000001-line3-SetClipWindow.png, ...)")
      ->type_name("DIR")
      ->check(fileName());
}

void addDriverOptions(CLI::App& command, SessionOptions& o) {
  // Kept as text: the check limits it to 1 to 640 during parsing, and runSession converts it when
  // it configures the host.
  command
      .add_option("--free-kb", o.freeKb,
                  "conventional memory left free once the driver\n"
                  "is loaded, in KB, the same for both drivers\n"
                  "(default: all of it)")
      ->type_name("N")
      ->check(numberFrom(1, 640, "a number of KB from 1 to 640"));
  command
      .add_option("--driver", o.driver,
                  "make the calls on this driver file (the 16-bit\n"
                  "DOS executable, such as build/release/cgadrv.exe)\n"
                  "in the x86 emulator, instead of the native driver")
      ->type_name("FILE")
      ->check(fileName());
  command
      .add_option("--dos-folder", o.dosFolder,
                  "the folder that DOS serves the driver as its\n"
                  "current directory, for the files a driver file\n"
                  "makes (cgatrace.exe its trace); by default it\n"
                  "can make none")
      ->type_name("DIR")
      ->check(fileName());
  command.add_flag("--quiet", o.quiet, std::string("no warnings"));
}

}  // namespace cgahost
