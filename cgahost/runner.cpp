/*
 * Makes driver calls one statement at a time and turns their effects into text, errors and a kept
 * print band. runOne tells the observers, makes the call, prints new console text and checks for
 * faults; only a clean call gets its result line, its band and the second round of observers. Text
 * passes through write, which remembers the first stream failure and carries on.
 */
#include "cgahost/runner.hpp"

#include <cerrno>
#include <exception>
#include <string>
#include <vector>

#include "frame/device_info.hpp"
#include "host/hex.hpp"

namespace cgahost {

void Runner::printNewConsoleOutput() {
  const std::string& console = host_.console();
  if (consolePrinted_ >= console.size()) return;
  std::string text = console.substr(consolePrinted_);
  consolePrinted_ = console.size();
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  write(plain);
}

void Runner::write(const std::string& text) {
  if (text.empty()) return;
  if (beforeText_) beforeText_();
  // Cleared first so that an older error is not blamed. A failure that sets no errno is kept as
  // EIO, so outputError_ is never 0 after one.
  errno = 0;
  out_ << text << std::flush;
  if (!out_ && outputError_ == 0) outputError_ = errno != 0 ? errno : EIO;
}

std::optional<ScriptError> Runner::run(std::span<const Statement> statements) {
  for (const Statement& statement : statements) {
    if (std::optional<ScriptError> error = runOne(statement)) return error;
  }
  return std::nullopt;
}

std::vector<uint8_t> encodePbm(const PrintBand& band) {
  // Rows of 40 bytes give a width of 320. P4 draws a 1 bit black, so the band's bytes follow
  // unchanged.
  const std::string header =
      "P4\n" + std::to_string(band.rowBytes * 8) + " " + std::to_string(band.rows) + "\n";
  std::vector<uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), band.bytes.begin(), band.bytes.end());
  return bytes;
}

void Runner::takeBand(const host::Band& descriptor) {
  // Cleared first, so a descriptor without usable rows leaves no band instead of an older one.
  lastBand_.reset();
  const int rowBytes = descriptor.rowBytes;
  // The driver takes the row count as a signed word and converts at most
  // what SaveBuffer holds.
  int rows = descriptor.rows;
  // The division rounds down to whole rows, and testing rowBytes first keeps the divisor from
  // being zero.
  if (rowBytes > 0 && rows > static_cast<int>(cga::kSaveBufferBytes) / rowBytes) {
    rows = static_cast<int>(cga::kSaveBufferBytes) / rowBytes;
  }
  if (descriptor.segment == 0 || rowBytes <= 0 || rows < 1) return;
  PrintBand band{rows, rowBytes, {}};
  const sim::Memory& memory = host_.pc().memory();
  std::string lines;
  for (int r = 0; r < rows; ++r) {
    std::string line = "band " + std::to_string(r) + " ";
    for (int i = 0; i < rowBytes; ++i) {
      // The cast wraps the offset within the segment: 0xFFF0 plus a 40-byte row is read at 0x0018.
      const uint8_t byte = memory.read8(
          descriptor.segment, static_cast<uint16_t>(descriptor.offset + r * rowBytes + i));
      band.bytes.push_back(byte);
      line += host::hex(byte, 2);
    }
    lines += line + '\n';
  }
  write(lines);
  lastBand_ = std::move(band);
}

std::optional<ScriptError> Runner::runOne(const Statement& statement) {
  for (CallObserver* observer : observers_) observer->beforeCall(statement);
  // The fault list grows from call to call, so its size now marks where this call's own faults
  // begin.
  const size_t faultsBefore = host_.pc().guard().faults().size();
  const std::string& name = host::slots()[statement.slot].name;
  std::string resultLine;
  std::optional<host::Outcome> outcome;
  try {
    if (statement.raw) {
      host_.callSlot(statement.slot, statement.words);
    } else {
      outcome = host_.invoke(statement.slot, statement.inputs);
      resultLine = outcome->line(name);
    }
  } catch (const std::exception& error) {  // HostError, or anything else the host throws
    printNewConsoleOutput();
    return ScriptError{statement.line, error.what()};
  }
  printNewConsoleOutput();
  if (std::optional<std::string> fault = describeFaults(host_, faultsBefore)) {
    return ScriptError{statement.line, *fault};
  }
  if (!resultLine.empty()) write(resultLine + '\n');
  if (outcome && outcome->band) takeBand(*outcome->band);
  for (CallObserver* observer : observers_) {
    observer->afterCall(statement, outcome ? &*outcome : nullptr);
  }
  return std::nullopt;
}

std::optional<std::string> describeFaults(const host::Host& host, size_t first) {
  const std::vector<sim::GuardFault>& faults = host.pc().guard().faults();
  if (faults.size() <= first) return std::nullopt;
  std::string message = faults[first].describe();
  // With 5 faults and first = 2, faults[2] is described and 5 - 2 - 1 = 2 are counted as others.
  size_t others = faults.size() - first - 1;
  if (others > 0) {
    message += " (and " + std::to_string(others) + " more in this call)";
  }
  return message;
}

}  // namespace cgahost
