// The cgahost script language: one driver operation per line, with its
// arguments as numbers or as literal records. Parsing only checks and
// decodes the text; it calls nothing in the driver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.hpp"

namespace cgahost {

// One argument as the script gives it: a number, or the bytes of an input
// record exactly as the driver will find them in host memory.
using Argument = host::Value;

// One line that names an operation. A named operation carries its inputs
// (the host supplies the output records); a raw `Call` carries the words to
// push as they are.
struct Statement {
  int line = 0;
  int slot = 0;
  bool raw = false;
  std::vector<Argument> inputs;  // named operations
  std::vector<uint16_t> words;   // raw calls
  bool operator==(const Statement&) const = default;
};

struct ScriptError {
  int line = 0;
  std::string reason;
  bool operator==(const ScriptError&) const = default;
};

struct ParsedScript {
  std::vector<Statement> statements;
  std::vector<ScriptError> errors;  // one per bad line, in line order
  bool ok() const { return errors.empty(); }
};

// Parses a whole script. A UTF-8 byte-order mark at the start is skipped;
// lines end at LF, CR LF or CR. Every bad line gives one error; the
// statements are only meant to be run when there are none.
ParsedScript parseScript(std::string_view text);

// Why bytes are no script at all, or nullopt: a NUL byte, or mostly bytes
// that are neither printable ASCII, white space nor UTF-8, in the first
// 4 KB. A script with a few odd bytes is read line by line instead.
std::optional<std::string> binaryProblem(std::string_view text);

// The text with every byte outside printable ASCII (20h to 7Eh) written as
// \xNN, for messages that quote a script.
std::string printable(std::string_view text);

// The names a line may start with: every operation's, in slot order, and
// Call.
const std::vector<std::string>& operationNames();

// "unknown operation 'NAME'", with the name it most likely meant
// (cgahost/suggestions.hpp).
std::string unknownOperationMessage(const std::string& name);

}  // namespace cgahost
