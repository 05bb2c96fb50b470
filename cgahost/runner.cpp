#include "cgahost/runner.hpp"

#include <exception>
#include <string>
#include <vector>

namespace cgahost {

void Runner::printNewConsoleOutput() {
  const std::string& console = host_.console();
  if (consolePrinted_ >= console.size()) return;
  std::string text = console.substr(consolePrinted_);
  consolePrinted_ = console.size();
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  out_ << plain << std::flush;
}

std::optional<ScriptError> Runner::run(std::span<const Statement> statements) {
  for (const Statement& statement : statements) {
    if (std::optional<ScriptError> error = runOne(statement)) return error;
  }
  return std::nullopt;
}

std::optional<ScriptError> Runner::runOne(const Statement& statement) {
  const size_t faultsBefore = host_.pc().guard().faults().size();
  const std::string& name = host::slots()[statement.slot].name;
  std::string resultLine;
  try {
    if (statement.raw) {
      host_.callSlot(statement.slot, statement.words);
    } else {
      std::vector<host::Value> inputs;
      for (const Argument& argument : statement.inputs) {
        inputs.push_back(argument.isRecord ? host::Value::record(argument.bytes)
                                           : host::Value::of(argument.number));
      }
      resultLine = host_.invoke(statement.slot, inputs).line(name);
    }
  } catch (const std::exception& error) {  // HostError, or anything else the host throws
    printNewConsoleOutput();
    return ScriptError{statement.line, error.what()};
  }
  printNewConsoleOutput();
  if (std::optional<std::string> fault = describeFaults(host_, faultsBefore)) {
    return ScriptError{statement.line, *fault};
  }
  if (!resultLine.empty()) out_ << resultLine << '\n' << std::flush;
  return std::nullopt;
}

std::optional<std::string> describeFaults(const host::Host& host, size_t first) {
  const std::vector<sim::GuardFault>& faults = host.pc().guard().faults();
  if (faults.size() <= first) return std::nullopt;
  std::string message = faults[first].describe();
  size_t others = faults.size() - first - 1;
  if (others > 0) {
    message += " (and " + std::to_string(others) + " more in this call)";
  }
  return message;
}

}  // namespace cgahost
