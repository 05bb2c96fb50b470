// Runs a parsed script on a loaded driver: one call per statement, the
// result lines and the driver's console text on the output stream, and a
// stop at the first call that breaks the rules.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "cgahost/script.hpp"
#include "host/host.hpp"

namespace cgahost {

// The one-bit rows that GetPrintBand left in SaveBuffer: rowBytes bytes a
// row, bit 7 of byte 0 the leftmost pixel, 1 where the pixel is not 0.
struct PrintBand {
  int rows = 0;
  int rowBytes = 0;
  std::vector<uint8_t> bytes;
};

// The band as a binary PBM picture (P4), rowBytes * 8 pixels wide, ink
// black.
std::vector<uint8_t> encodePbm(const PrintBand& band);

// Told about each call as the runner makes it: warnings, recorders of
// the drawing, progress.
class CallObserver {
 public:
  virtual ~CallObserver() = default;
  virtual void beforeCall(const Statement& statement) { (void)statement; }
  // After a call that ran cleanly; `outcome` is null for a raw call.
  virtual void afterCall(const Statement& statement, const host::Outcome* outcome) = 0;
};

class Runner {
 public:
  Runner(host::Host& host, std::ostream& out) : host_(host), out_(out) {}

  void watch(CallObserver& observer) { observers_.push_back(&observer); }
  // Called before each piece of text goes to the output stream (so that a
  // progress line on the same terminal can make room).
  void beforeText(std::function<void()> hook) { beforeText_ = std::move(hook); }

  // Prints what the driver wrote to the console since the last time, with
  // DOS line ends (CR LF) turned into plain ones.
  void printNewConsoleOutput();

  // Runs the statements in order. Stops at the first call that raises a
  // write-guard fault or a host error and returns that as the error of the
  // statement's line.
  std::optional<ScriptError> run(std::span<const Statement> statements);
  // The same for one statement, for calls given one at a time.
  std::optional<ScriptError> run(const Statement& statement) { return runOne(statement); }

  // The errno of the first write to the output stream that failed; 0 when
  // none did.
  int outputError() const { return outputError_; }

  // The band of the last call handed a band descriptor (GetPrintBand);
  // nullopt when there was none or it left no rows (no SaveBuffer, or a
  // row count below 1).
  const std::optional<PrintBand>& lastBand() const { return lastBand_; }

 private:
  std::optional<ScriptError> runOne(const Statement& statement);
  // Reads the band a call described and prints it, one line "band ROW HEX"
  // a row.
  void takeBand(const host::Band& descriptor);

  void write(const std::string& text);

  host::Host& host_;
  std::ostream& out_;
  std::vector<CallObserver*> observers_;
  std::function<void()> beforeText_;
  size_t consolePrinted_ = 0;
  int outputError_ = 0;
  std::optional<PrintBand> lastBand_;
};

// The first write-guard fault recorded from index `first` on, as one
// message (with a count of the others); nullopt when there is none.
std::optional<std::string> describeFaults(const host::Host& host, size_t first);

}  // namespace cgahost
