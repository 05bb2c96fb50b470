/*
 * Shows a script or trace at any step by replaying it. openScript and openTrace reduce their input
 * to statements_, and run loads a fresh driver each time, plays the statements from the first one
 * and keeps the screen before and after the wanted step in shown_. pixel, rgba, changedPixels and
 * png read only shown_, so they describe the last run and not a script opened since. gif does not
 * use shown_ but replays the statements on a driver of its own.
 */
#include "web/page_session.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "cgahost/diagnostics.hpp"
#include "cgahost/driver_state.hpp"
#include "cgahost/frame_recorders.hpp"
#include "cgahost/png_writer.hpp"
#include "cgahost/runner.hpp"
#include "cgahost/script_warnings.hpp"
#include "cgahost/trace_file.hpp"
#include "host/backend.hpp"
#include "host/host.hpp"
#include "state/mapping.hpp"

namespace cgaweb {
namespace {

using cgahost::Diagnostics;

// The lines written to a stream since it was last taken, each without
// its line end; the stream is emptied.
std::vector<std::string> takeLines(std::ostringstream& stream) {
  std::vector<std::string> lines;
  std::istringstream in(stream.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  stream.str("");
  return lines;
}

// Emptying the stream here keeps the next call's text apart from this one's.
std::string takeText(std::ostringstream& stream) {
  std::string text = stream.str();
  stream.str("");
  return text;
}

// Drains err, so call it right after the report it belongs to: all waiting lines get the same line
// number and kind. An empty stream adds nothing.
void addMessages(std::vector<Message>& messages, std::ostringstream& err, int line, bool warning) {
  for (std::string& text : takeLines(err)) messages.push_back({line, std::move(text), warning});
}

// Takes what a call printed and warned once the others watching it are done.
class CallLog : public cgahost::CallObserver {
 public:
  // A null calls means that no record of the calls is wanted.
  CallLog(std::ostringstream& out, std::ostringstream& err, std::vector<CallRecord>* calls,
          std::vector<Message>* messages)
      : out_(out), err_(err), calls_(calls), messages_(messages) {}

  void afterCall(const cgahost::Statement& statement, const host::Outcome*) override {
    record(statement);
  }
  // Also called directly by PageSession::run for the statement that stops a run, so that its
  // output is kept as well.
  void record(const cgahost::Statement& statement) {
    // The streams are emptied even when no record is kept; otherwise old output would mix with a
    // later error message.
    CallRecord call{statement.line, statement.slot, takeText(out_), takeLines(err_), {}};
    if (calls_ == nullptr) return;
    for (const std::string& warning : call.warnings) {
      messages_->push_back({statement.line, warning, true});
    }
    calls_->push_back(std::move(call));
  }

 private:
  std::ostringstream& out_;
  std::ostringstream& err_;
  std::vector<CallRecord>* calls_;
  std::vector<Message>* messages_;
};

}  // namespace

// A loaded driver and what its calls print.
struct PageSession::Machine {
  // Members are built in the order they are declared: host needs backend, diagnostics needs err,
  // and runner needs host and out. Keep that order when adding or moving one.
  explicit Machine(const std::string& source)
      : backend(host::makeNativeBackend()),
        host(*backend),
        diagnostics(err, source, cgahost::Verbosity::Warnings, cgahost::ProgressDisplay::Off),
        runner(host, out) {}
  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<host::Backend> backend;
  host::Host host;
  Diagnostics diagnostics;
  cgahost::Runner runner;
};

PageSession::PageSession() = default;
PageSession::~PageSession() = default;

Opened PageSession::openScript(const std::string& source, const std::string& text) {
  source_ = source;
  // Cleared first, so a text that fails to open leaves nothing to replay.
  statements_.clear();
  // A trace opened earlier may have left its own value here.
  magic_ = cga::kMagicColours;
  trace_ = false;
  Opened opened;
  std::ostringstream err;
  Diagnostics diagnostics(err, source, cgahost::Verbosity::Warnings, cgahost::ProgressDisplay::Off);
  if (std::optional<std::string> binary = cgahost::binaryProblem(text)) {
    diagnostics.sourceError("not a script: " + *binary);
    addMessages(opened.messages, err, 0, false);
    return opened;
  }
  cgahost::ParsedScript script = cgahost::parseScript(text);
  // Messages are collected after each error rather than at the end, so each keeps its own line
  // number.
  for (const cgahost::ScriptError& error : script.errors) {
    diagnostics.error(error.line, error.reason);
    addMessages(opened.messages, err, error.line, false);
  }
  opened.ok = script.ok();
  // One bad line is enough to keep all the statements out, so a script never runs in part because
  // of a syntax error.
  if (opened.ok) statements_ = std::move(script.statements);
  opened.calls = statements_.size();
  return opened;
}

Opened PageSession::openTrace(const std::string& name, std::span<const uint8_t> bytes) {
  source_ = name;
  statements_.clear();
  Opened opened;
  // cgahost reads traces from files: the page's file system is in memory.
  // Messages name the trace by the name the user knows.
  const std::string path = "/page-trace.bin";
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // it is opened for reading.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::ostringstream err;
  Diagnostics diagnostics(err, name, cgahost::Verbosity::Warnings, cgahost::ProgressDisplay::Off);
  // The page steps back and forth through the calls: it holds them all.
  std::optional<cgahost::Trace> trace;
  if (std::unique_ptr<cgahost::TraceFile> file = cgahost::openTraceFile(path, diagnostics)) {
    trace = file->header();
    for (cgahost::TraceCall call; file->next(call);) trace->calls.push_back(call);
  }
  // The reader was closed at the end of the if block above, so the file is no longer in use.
  std::filesystem::remove(path);
  // If a trace was read, whatever was reported is only a warning; if not, it is the reason for the
  // failure.
  addMessages(opened.messages, err, 0, trace.has_value());
  if (!trace) return opened;
  opened.ok = true;
  statements_ = cgahost::traceStatements(*trace);
  magic_ = trace->magic;
  trace_ = true;
  opened.calls = statements_.size();
  opened.script = cgahost::traceScript(*trace, name);
  const auto lines = std::count(opened.script.begin(), opened.script.end(), '\n');
  // The lines of the script that are not calls: 13 lines for 10 calls give 3.
  opened.lineOffset = static_cast<int>(lines - static_cast<long>(trace->calls.size()));
  return opened;
}

// Gives a machine with the driver loaded and no statement run, or null with the reason in
// messages.
std::unique_ptr<PageSession::Machine> PageSession::start(std::vector<Message>& messages,
                                                         std::string& loadText) {
  auto machine = std::make_unique<Machine>(source_);
  // Positions in a trace count calls, not script lines, and the messages should say so.
  if (trace_) machine->diagnostics.placeWord("call");
  host::LoadOptions load;
  load.magic = magic_;
  try {
    machine->host.load(load);
  } catch (const host::HostError& error) {
    machine->diagnostics.error(std::string("cannot load the driver: ") + error.what());
    addMessages(messages, machine->err, 0, false);
    return nullptr;
  }
  machine->runner.printNewConsoleOutput();
  // Taken now, so that what loading prints is not credited to the first call.
  loadText = takeText(machine->out);
  // Loading can return normally and still leave a fault behind, which ends the start just as an
  // exception does.
  if (std::optional<std::string> fault = cgahost::describeFaults(machine->host, 0)) {
    machine->diagnostics.error("loading the driver: " + *fault);
    addMessages(messages, machine->err, 0, false);
    return nullptr;
  }
  return machine;
}

RunResult PageSession::run(size_t step, bool all) {
  RunResult result;
  // Steps count from 1, and 0 means the driver just loaded. A step past the end becomes the last
  // one.
  step = std::min(step, statements_.size());
  std::unique_ptr<Machine> m = start(result.messages, result.loadText);
  if (!m) return result;
  host::Host& host = m->host;
  auto snapshot = [&host](cgahost::Frame& frame, uint8_t& colourSelect) {
    frame = host.frame();
    colourSelect = host.pc().bios().colourSelect();
  };

  cgahost::ScriptWarnings warnings(host, m->diagnostics);
  m->runner.watch(warnings);
  CallLog log(m->out, m->err, all ? &result.calls : nullptr, &result.messages);
  // The log must be added after the warnings: it empties err, and would otherwise miss what they
  // say about the same call.
  m->runner.watch(log);

  shown_ = Step{};
  snapshot(shown_.after, shown_.colourSelectAfter);
  // For step 0 these copies are the final state, so before and after are equal and no pixel counts
  // as changed.
  shown_.before = shown_.after;
  shown_.colourSelectBefore = shown_.colourSelectAfter;
  shown_.graphics = cgahost::driverDataOf(host).graphics;
  // With all set, the run goes on past the step, but the pictures are still taken around it. For
  // 10 statements and step 4, the copies are made before and after the pass with i at 3.
  const size_t end = all ? statements_.size() : step;
  for (size_t i = 0; i < end; ++i) {
    if (i + 1 == step) snapshot(shown_.before, shown_.colourSelectBefore);
    const std::span<const cgahost::Statement> call(&statements_[i], 1);
    if (std::optional<cgahost::ScriptError> error = m->runner.run(call)) {
      // Records what the failing call printed before its error is written, so the two do not mix.
      log.record(statements_[i]);
      m->diagnostics.error(error->line, error->reason);
      addMessages(result.messages, m->err, error->line, false);
      // The record was added just above and the error text is the newest message, so both back()
      // calls have an element.
      if (all) result.calls.back().error = result.messages.back().text;
      break;
    }
    ++result.made;
    if (i + 1 == step) {
      snapshot(shown_.after, shown_.colourSelectAfter);
      shown_.step = step;
      shown_.graphics = cgahost::driverDataOf(host).graphics;
    }
  }
  if (all) {
    // What cgahost says once the calls are made: the count of each
    // warning's repeats, and for calls that end with the display closed,
    // what the screen shows.
    m->diagnostics.reportRepeats(
        [&](int line) { addMessages(result.messages, m->err, line, true); });
    if (result.made == statements_.size()) {
      if (const int line = warnings.finish(trace_)) {
        addMessages(result.messages, m->err, line, true);
      }
    }
  }
  // The wanted step was never reached, so the last call that worked is shown instead. If the fifth
  // call fails and step 8 was asked for, made is 4 and the replay asks for step 4. That run
  // reaches its step, so the recursion ends.
  if (result.made < step) return run(result.made, all);  // stopped before the step
  result.step = step;
  return result;
}

PixelInfo PageSession::pixel(int x, int y) const {
  PixelInfo info;
  // Points off the screen get the defaults and never reach pixelAt.
  if (x < 0 || y < 0 || x >= cgahost::kScreenWidth || y >= cgahost::kScreenHeight) return info;
  const cga::GraphicsState& g = shown_.graphics;
  info.value = cgahost::pixelAt(shown_.after, x, y);
  info.factor = cga::MappingFactor(g);
  // With xmin 100, originX 10 and a factor of 4, column 13 starts at 100 + 3 * 4 = 112.
  info.worldX = g.xmin + (static_cast<int32_t>(x) - g.originX) * info.factor;
  info.worldY = g.ymin + (static_cast<int32_t>(y) - g.originY) * info.factor;
  // A pixel covers factor world units, so it counts as inside when any part of it overlaps the
  // window. One covering 112 to 115 is inside when xmax is 113.
  info.inClipWindow = info.worldX + info.factor - 1 >= g.xmin && info.worldX <= g.xmax &&
                      info.worldY + info.factor - 1 >= g.ymin && info.worldY <= g.ymax;
  return info;
}

std::vector<uint8_t> PageSession::rgba(cgahost::Intensity intensity) const {
  const cgahost::IndexedPicture picture = cgahost::pictureOf(shown_.after, 1);
  const cgahost::Palette palette = cgahost::paletteFor(shown_.colourSelectAfter, intensity);
  std::vector<uint8_t> bytes(picture.indices.size() * 4);
  for (size_t i = 0; i < picture.indices.size(); ++i) {
    const cgahost::Rgb& c = palette[picture.indices[i]];
    bytes[4 * i] = c.red;
    bytes[4 * i + 1] = c.green;
    bytes[4 * i + 2] = c.blue;
    // Each pixel is fully opaque.
    bytes[4 * i + 3] = 0xFF;
  }
  return bytes;
}

std::vector<uint8_t> PageSession::changedPixels(size_t& count) const {
  // The vector starts as zeros, so only the differing pixels need a write. There is one byte per
  // pixel, row after row.
  std::vector<uint8_t> changed(static_cast<size_t>(cgahost::kScreenWidth) * cgahost::kScreenHeight);
  count = 0;
  for (int y = 0; y < cgahost::kScreenHeight; ++y) {
    for (int x = 0; x < cgahost::kScreenWidth; ++x) {
      if (cgahost::pixelAt(shown_.before, x, y) == cgahost::pixelAt(shown_.after, x, y)) continue;
      changed[static_cast<size_t>(y) * cgahost::kScreenWidth + x] = 1;
      ++count;
    }
  }
  return changed;
}

// Uses the frame and colour selection kept by the last run, so nothing is replayed.
std::vector<uint8_t> PageSession::png(int scale, cgahost::Intensity intensity) const {
  return cgahost::encodePng(shown_.after, scale,
                            cgahost::paletteFor(shown_.colourSelectAfter, intensity));
}

// Records every statement whatever step is shown, and leaves shown_ alone. It throws if the driver
// does not load or a statement fails, so no partial file is returned.
std::vector<uint8_t> PageSession::gif(int scale, cgahost::Intensity intensity) {
  std::vector<Message> messages;
  std::string loadText;
  std::unique_ptr<Machine> m = start(messages, loadText);
  if (!m) throw std::runtime_error(messages.empty() ? "cannot load the driver" : messages[0].text);
  cgahost::GifRecorder recorder(m->host, scale, intensity, 1);
  // The recorder has to be watching before the statements run, or it would miss their frames.
  m->runner.watch(recorder);
  if (std::optional<cgahost::ScriptError> error = m->runner.run(statements_)) {
    m->diagnostics.error(error->line, error->reason);
    // The error was written just above, so there is at least one line, and the last one is the
    // newest.
    throw std::runtime_error(takeLines(m->err).back());
  }
  return recorder.finish();
}

}  // namespace cgaweb
