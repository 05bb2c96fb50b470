#include "cgahost/run_command.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "cgahost/diagnostics.hpp"
#include "cgahost/frame_recorders.hpp"
#include "cgahost/help_text.hpp"
#include "cgahost/output_files.hpp"
#include "cgahost/png_writer.hpp"
#include "cgahost/runner.hpp"
#include "cgahost/script.hpp"
#include "cgahost/script_file.hpp"
#include "cgahost/script_warnings.hpp"
#include "host/backend.hpp"
#include "host/emulator_backend.hpp"
#include "host/host.hpp"

namespace cgahost {
namespace {

constexpr size_t kErrorsShown = 20;

struct RunOptions {
  std::string script;
  PictureOptions picture;
  std::string frame;
  std::string pbm;
  std::string gif;
  std::string every = "1";
  CLI::Option* everyOption = nullptr;
  std::string pngEach;
  std::string magic = "0xA55B";
  std::string freeKb;  // empty: all free memory
  std::string driver;  // a driver file to run in the emulator
  bool quiet = false;
};

// Shows the progress of a long run.
class ProgressObserver : public CallObserver {
 public:
  ProgressObserver(Diagnostics& diagnostics, size_t total)
      : diagnostics_(diagnostics), total_(total) {}
  void afterCall(const Statement& statement, const host::Outcome*) override {
    diagnostics_.progress(++done_, total_, statement.line);
  }

 private:
  Diagnostics& diagnostics_;
  size_t total_;
  size_t done_ = 0;
};

bool anyPicture(const RunOptions& o) {
  return !o.picture.png.empty() || !o.gif.empty() || !o.pngEach.empty();
}

// Options that write nothing as given.
void warnAboutOptions(const RunOptions& o, Diagnostics& diagnostics) {
  if (o.picture.png.empty() && o.frame.empty() && o.pbm.empty() && o.gif.empty() &&
      o.pngEach.empty()) {
    diagnostics.warn(Warning::NoOutput,
                     "no output option (--png, --frame, --pbm, --gif, --png-each): the screen "
                     "is not written anywhere");
  }
  if (!anyPicture(o)) {
    for (const CLI::Option* option : {o.picture.scaleOption, o.picture.coloursOption}) {
      if (option->count() > 0) {
        diagnostics.warn(Warning::PictureOptionUnused,
                         option->get_name() +
                             " applies to pictures (--png, --gif, --png-each), and none is "
                             "written");
      }
    }
  }
  if (o.everyOption->count() > 0 && o.gif.empty()) {
    diagnostics.warn(Warning::EveryWithoutGif, "--every applies to --gif, which is not given");
  }
}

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
  if (script.errors.size() > kErrorsShown) {
    diagnostics.sourceError(std::to_string(script.errors.size()) + " bad lines; the first " +
                            std::to_string(kErrorsShown) + " are shown");
  }
  if (!script.ok()) return std::nullopt;
  return script;
}

// Runs the loaded script with its recorders and writes the outputs.
// `textStream` names where the runner's text goes, for a write error.
int runLoaded(const RunOptions& o, const ParsedScript& script, host::Host& host, Runner& runner,
              const std::string& textStream, Diagnostics& diagnostics,
              const std::vector<OutputTarget>& targets, std::optional<StagedFolder>& pngEach) {
  auto target = [&targets](const std::string& option) -> const OutputTarget* {
    for (const OutputTarget& t : targets) {
      if (t.option == option) return &t;
    }
    return nullptr;
  };
  const int scale = o.picture.scaleFactor();
  const Intensity intensity = o.picture.intensity();
  ScriptWarnings warnings(host, diagnostics);
  if (!o.quiet) runner.watch(warnings);
  ProgressObserver progress(diagnostics, script.statements.size());
  runner.watch(progress);
  std::optional<GifRecorder> gif;
  if (!o.gif.empty()) {
    gif.emplace(host, scale, intensity, static_cast<int>(parseWholeNumber(o.every).value_or(1)));
    runner.watch(*gif);
  }
  std::optional<PngEachRecorder> pngEachRecorder;
  if (pngEach) {
    pngEach->open();
    pngEachRecorder.emplace(host, *pngEach, scale, intensity);
    runner.watch(*pngEachRecorder);
  }

  if (std::optional<ScriptError> error = runner.run(script.statements)) {
    diagnostics.error(error->line, error->reason);
    return kExitFailure;
  }
  diagnostics.clearProgress();
  if (runner.outputError() != 0) {
    diagnostics.error("cannot write " + textStream + ": " + std::strerror(runner.outputError()));
    return kExitFailure;
  }

  OutputSet outputs;
  if (const OutputTarget* pbm = target("--pbm")) {
    if (!runner.lastBand()) {
      diagnostics.error("--pbm: the script made no print band (GetPrintBand with rows)");
      return kExitFailure;
    }
    outputs.add(*pbm, encodePbm(*runner.lastBand()));
  }
  const Frame frame = host.frame();
  if (const OutputTarget* png = target("--png")) {
    outputs.add(*png, encodePng(frame, scale, shownPalette(host, intensity)));
  }
  if (const OutputTarget* raw = target("--frame")) outputs.add(*raw, {frame.begin(), frame.end()});
  if (const OutputTarget* animation = target("--gif")) outputs.add(*animation, gif->finish());
  if (pngEach) outputs.addFolder(*pngEach);
  try {
    outputs.commit();
  } catch (const OutputError& error) {
    diagnostics.error(error.what());
    return kExitFailure;
  }
  return 0;
}

int runScript(const RunOptions& o) {
  const std::vector<std::pair<std::string, const std::string*>> files = {
      {"--png", &o.picture.png}, {"--frame", &o.frame}, {"--pbm", &o.pbm}, {"--gif", &o.gif}};
  bool textToStandardError = false;
  for (const auto& [option, path] : files) textToStandardError |= *path == "-";
  std::ostream& text = textToStandardError ? std::cerr : std::cout;
  Diagnostics diagnostics(std::cerr, o.script, o.quiet ? Verbosity::Quiet : Verbosity::Warnings,
                          isatty(STDERR_FILENO) ? ProgressDisplay::Terminal : ProgressDisplay::Off);

  // Every output is checked before anything runs.
  std::vector<OutputTarget> targets;
  std::optional<StagedFolder> pngEach;
  try {
    for (const auto& [option, path] : files) {
      if (!path->empty()) targets.push_back(checkTarget(option, *path));
    }
    checkDistinct(targets);
    if (!o.pngEach.empty()) pngEach.emplace("--png-each", o.pngEach);
  } catch (const OutputError& error) {
    diagnostics.error(error.what());
    return kExitFailure;
  }
  std::optional<ParsedScript> script = readScript(o.script, diagnostics);
  if (!script) return kExitFailure;
  warnAboutOptions(o, diagnostics);

  std::unique_ptr<host::Backend> backend;
  try {
    backend =
        o.driver.empty() ? host::makeNativeBackend() : host::makeEmulatorBackendFromFile(o.driver);
  } catch (const host::HostError& error) {
    diagnostics.error(error.what());
    return kExitFailure;
  }
  host::HostConfig config;
  config.freeKb = static_cast<unsigned>(parseWholeNumber(o.freeKb).value_or(0));
  host::Host host(*backend, config);
  Runner runner(host, text);
  if (textToStandardError || isatty(STDOUT_FILENO)) {
    runner.beforeText([&diagnostics] { diagnostics.clearProgress(); });
  }
  host::LoadOptions load;
  load.magic = static_cast<uint16_t>(parseWholeNumber(o.magic).value_or(0));
  try {
    host.load(load);
  } catch (const host::HostError& error) {
    diagnostics.error(std::string("cannot load the driver: ") + error.what());
    return kExitFailure;
  }
  runner.printNewConsoleOutput();
  if (std::optional<std::string> fault = describeFaults(host, 0)) {
    diagnostics.error("loading the driver: " + *fault);
    return kExitFailure;
  }

  try {
    return runLoaded(o, *script, host, runner,
                     textToStandardError ? "standard error" : "standard output", diagnostics,
                     targets, pngEach);
  } catch (const std::exception& error) {  // a picture that cannot be encoded or staged
    diagnostics.error(error.what());
    return kExitFailure;
  }
}

}  // namespace

Command addRunCommand(CLI::App& app) {
  auto options = std::make_shared<RunOptions>();
  RunOptions& o = *options;
  CLI::App* run =
      app.add_subcommand("run",
                         "Loads the CGA 320x200 four-colour display driver into a simulated PC,\n"
                         "runs the driver operations listed in SCRIPT, one per line, and writes\n"
                         "what ends up on the screen.");
  run->add_option("SCRIPT", o.script, "the script of operations")->required()->type_name("");
  addPictureOptions(*run, o.picture,
                    "write the screen as a PNG in the colours the\n"
                    "adapter shows (- for standard output)");
  run->add_option("--frame", o.frame,
                  "write the 16,384 bytes of video memory as they\n"
                  "are (- for standard output)")
      ->type_name("FILE")
      ->check(fileName());
  run->add_option("--pbm", o.pbm,
                  "write the print band of the last GetPrintBand\n"
                  "as a one-bit PBM picture (P4, 320 pixels wide,\n"
                  "one row per band row, ink black); fails when the\n"
                  "script made no band (- for standard output)")
      ->type_name("FILE")
      ->check(fileName());
  run->add_option("--gif", o.gif,
                  "write an animated GIF of the drawing as it is\n"
                  "built: a picture after each call that changes\n"
                  "the screen")
      ->type_name("FILE")
      ->check(fileName());
  o.everyOption = run->add_option("--every", o.every,
                                  "a GIF picture after every Nth such call only\n"
                                  "(and the last screen)")
                      ->type_name("N")
                      ->check(numberFrom(1, 1'000'000, "a whole number from 1 to 1000000"));
  run->add_option("--png-each", o.pngEach,
                  "write a PNG after every call into the folder\n"
                  "DIR, named by call, line and operation\n"
                  "(000001-line3-SetClipWindow.png, ...)")
      ->type_name("DIR")
      ->check(fileName());
  run->add_option("--magic", o.magic,
                  "magic word of the load record (default 0xA55B:\n"
                  "the driver shrinks its memory block and prints\n"
                  "its notice; 0xA55A loads it silently)")
      ->type_name("WORD")
      ->check(numberFrom(0, 0xFFFF, "a word from 0 to 0xFFFF (decimal or 0x hex)"));
  run->add_option("--free-kb", o.freeKb,
                  "conventional memory left free once the driver\n"
                  "is loaded, in KB, the same for both drivers\n"
                  "(default: all of it)")
      ->type_name("N")
      ->check(numberFrom(1, 640, "a number of KB from 1 to 640"));
  run->add_option("--driver", o.driver,
                  "run the script on this driver file (the 16-bit\n"
                  "DOS executable, such as build/release/cgadrv.exe)\n"
                  "in the x86 emulator, instead of the native driver")
      ->type_name("FILE")
      ->check(fileName());
  run->add_flag("--quiet", o.quiet, std::string("no warnings"));
  run->footer(scriptReference());
  return Command{run, "cgahost run SCRIPT [options]", [options] { return runScript(*options); }};
}

}  // namespace cgahost
