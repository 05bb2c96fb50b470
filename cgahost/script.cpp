#include "cgahost/script.hpp"

#include <algorithm>
#include <cctype>

#include "cgahost/suggestions.hpp"
#include "host/hex.hpp"
#include "host/host.hpp"
#include "host/inputs.hpp"
#include "host/slots.hpp"

namespace cgahost {
namespace {

// A bad line: thrown while reading one line, caught by parseScript and
// turned into that line's ScriptError.
struct LineError {
  std::string reason;
};

[[noreturn]] void fail(std::string reason) {
  throw LineError{std::move(reason)};
}

enum class TokenKind { Word, String, Bytes, List };

struct Token {
  TokenKind kind = TokenKind::Word;
  std::string text;                // Word: as written; String: decoded
  std::vector<uint8_t> bytes;      // Bytes: decoded
  std::vector<std::string> items;  // List: the items as written
};

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

std::string describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::Word:
      return "'" + token.text + "'";
    case TokenKind::String:
      return "a string literal";
    case TokenKind::Bytes:
      return "a bytes literal";
    case TokenKind::List:
      return "a word list";
  }
  return {};
}

// ---- Literals -------------------------------------------------------------

char readEscape(std::string_view line, size_t& pos) {
  if (pos == line.size()) fail("unterminated string literal (missing closing \")");
  char escape = line[pos++];
  switch (escape) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case '\\':
    case '"':
    case '\'':
      return escape;
    case 'x': {
      int high = pos < line.size() ? digitValue(line[pos], 16) : -1;
      int low = pos + 1 < line.size() ? digitValue(line[pos + 1], 16) : -1;
      if (high < 0 || low < 0) fail("\\x in a string literal needs two hex digits");
      pos += 2;
      return static_cast<char>(high * 16 + low);
    }
    default:
      break;
  }
  if (digitValue(escape, 8) < 0) {
    fail(std::string("unknown escape '\\") + escape + "' in a string literal");
  }
  // Octal: up to three digits, the first one already read.
  int value = digitValue(escape, 8);
  for (int digits = 1; digits < 3 && pos < line.size() && digitValue(line[pos], 8) >= 0; ++digits) {
    value = value * 8 + digitValue(line[pos++], 8);
  }
  if (value > 0xFF) fail("octal escape in a string literal is over \\377");
  return static_cast<char>(value);
}

Token readString(std::string_view line, size_t& pos) {
  Token token{TokenKind::String, {}, {}, {}};
  ++pos;  // the opening quote
  while (true) {
    if (pos == line.size()) fail("unterminated string literal (missing closing \")");
    char c = line[pos++];
    if (c == '"') return token;
    token.text += c == '\\' ? readEscape(line, pos) : c;
  }
}

Token readBytes(std::string_view line, size_t& pos) {
  Token token{TokenKind::Bytes, {}, {}, {}};
  pos += 2;  // x"
  size_t end = line.find('"', pos);
  if (end == std::string_view::npos) fail("unterminated bytes literal (missing closing \")");
  std::string_view body = line.substr(pos, end - pos);
  pos = end + 1;
  size_t i = 0;
  while (i < body.size()) {
    if (isSpace(body[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < body.size() && !isSpace(body[i])) ++i;
    std::string_view group = body.substr(start, i - start);
    for (char c : group) {
      if (digitValue(c, 16) < 0) {
        fail("'" + std::string(group) + "' in a bytes literal is not hex");
      }
    }
    if (group.size() % 2 != 0) {
      fail("'" + std::string(group) +
           "' in a bytes literal is not whole bytes (two hex digits each)");
    }
    for (size_t k = 0; k < group.size(); k += 2) {
      token.bytes.push_back(
          static_cast<uint8_t>(digitValue(group[k], 16) * 16 + digitValue(group[k + 1], 16)));
    }
  }
  return token;
}

bool endsWord(char c) {
  return isSpace(c) || c == '#' || c == '"' || c == '[' || c == ']';
}

std::string readWord(std::string_view line, size_t& pos) {
  size_t start = pos;
  while (pos < line.size() && !endsWord(line[pos])) ++pos;
  return std::string(line.substr(start, pos - start));
}

Token readList(std::string_view line, size_t& pos) {
  Token token{TokenKind::List, {}, {}, {}};
  ++pos;  // [
  while (true) {
    while (pos < line.size() && isSpace(line[pos])) ++pos;
    if (pos == line.size() || line[pos] == '#') fail("unterminated word list (missing ])");
    if (line[pos] == ']') {
      ++pos;
      return token;
    }
    if (line[pos] == '"' || line[pos] == '[') fail("a word list holds numbers only");
    token.items.push_back(readWord(line, pos));
  }
}

std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  size_t pos = 0;
  while (true) {
    while (pos < line.size() && isSpace(line[pos])) ++pos;
    if (pos == line.size() || line[pos] == '#') return tokens;
    char c = line[pos];
    Token token;
    if (c == '"') {
      token = readString(line, pos);
    } else if (c == 'x' && pos + 1 < line.size() && line[pos + 1] == '"') {
      token = readBytes(line, pos);
    } else if (c == '[') {
      token = readList(line, pos);
    } else if (c == ']') {
      fail("unexpected ] outside a word list");
    } else {
      token.text = readWord(line, pos);
    }
    if (pos < line.size() && !isSpace(line[pos]) && line[pos] != '#') {
      fail("missing space after " + describe(token));
    }
    tokens.push_back(std::move(token));
  }
}

// ---- Numbers --------------------------------------------------------------

// What a word that is no number was likely meant as.
std::string numberHint(std::string_view text) {
  if (text.find(',') != std::string_view::npos) {
    return "; arguments and list words are separated by spaces, not commas";
  }
  if (text.find_first_of("()") != std::string_view::npos) {
    return "; a script writes no parentheses: the arguments follow the name, separated by spaces";
  }
  const bool hexDigits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return digitValue(c, 16) >= 0;
  });
  if (hexDigits) {
    return "; a hex number starts with 0x, as in 0x" + std::string(text);
  }
  return "";
}

// A number as written, checked against the 16-bit range. `what` names the
// place for the message.
int32_t checkedNumber(std::string_view text, const std::string& what) {
  std::string_view digits = text;
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.remove_prefix(1);
  int base = 10;
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  bool wellFormed = !digits.empty();
  int64_t value = 0;
  for (char c : digits) {
    int digit = digitValue(c, base);
    if (digit < 0) wellFormed = false;
    // Past a million the number is out of range anyway; stop growing.
    if (digit >= 0 && value < 1'000'000) value = value * base + digit;
  }
  if (!wellFormed) {
    fail(what + ": '" + std::string(text) + "' is not a number (decimal or 0x hex)" +
         numberHint(text));
  }
  if (negative) value = -value;
  if (!host::fitsWord(value)) fail(what + ": " + std::string(text) + " " + host::kWordRangeMessage);
  return static_cast<int32_t>(value);
}

int32_t numberArgument(const Token& token, const std::string& what) {
  if (token.kind != TokenKind::Word) fail(what + ": expected a number, got " + describe(token));
  return checkedNumber(token.text, what);
}

// ---- Records --------------------------------------------------------------

std::vector<uint8_t> listWords(const Token& token, const std::string& what) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < token.items.size(); ++i) {
    int32_t value = checkedNumber(token.items[i], what + " item " + std::to_string(i + 1));
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  return bytes;
}

std::vector<uint8_t> stringRecord(const Token& token, host::ArgKind kind, const std::string& what) {
  if (token.kind == TokenKind::Bytes) return token.bytes;
  if (token.kind != TokenKind::String) {
    fail(what + ": expected a string \"...\" or bytes x\"...\", got " + describe(token));
  }
  if (cga::InfoOf(kind).shown == host::Shown::LengthPrefixedText && token.text.size() > 255) {
    fail(what + ": string of " + std::to_string(token.text.size()) +
         " bytes is too long for a length-prefixed string (at most 255)");
  }
  try {
    return host::encodeString(kind, token.text);
  } catch (const host::HostError& error) {
    fail(what + ": " + error.what());
  }
}

std::vector<uint8_t> dataRecord(const Token& token, const std::string& what) {
  if (token.kind == TokenKind::Bytes) return token.bytes;
  if (token.kind == TokenKind::List) return listWords(token, what);
  fail(what + ": expected bytes x\"...\" or words [...], got " + describe(token));
}

Argument inputArgument(const Token& token, const host::ArgumentDecl& arg, const std::string& what) {
  switch (arg.shown()) {
    case host::Shown::LengthPrefixedText:
    case host::Shown::NulTerminatedText:
      return Argument::record(stringRecord(token, arg.kind, what));
    case host::Shown::Bytes:
    case host::Shown::Words:
      return Argument::record(dataRecord(token, what));
    default:
      return Argument::of(numberArgument(token, what));
  }
}

// ---- Statements -----------------------------------------------------------

}  // namespace

const std::vector<std::string>& operationNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const host::SlotInfo& info : host::slots()) all.push_back(info.name);
    all.push_back("Call");
    return all;
  }();
  return names;
}

std::string unknownOperationMessage(const std::string& name) {
  return "unknown operation '" + printable(name) + "'" + didYouMean(name, operationNames());
}

namespace {

// The line written as a script writes it: no parentheses or commas.
std::string withoutParentheses(std::string_view line) {
  std::string words;
  bool space = true;
  for (const char c : line.substr(0, line.find('#'))) {
    const bool separator = c == '(' || c == ')' || c == ',' || c == ';' || isSpace(c);
    if (separator) {
      space = true;
      continue;
    }
    if (space && !words.empty()) words += ' ';
    words += c;
    space = false;
  }
  return words;
}

[[noreturn]] void unknownOperation(const std::string& name, std::string_view line) {
  // DrawLine(0, 0, 5, 5): a call written as in C.
  const size_t open = name.find('(');
  if (open != std::string::npos && open > 0) {
    const std::string before = name.substr(0, open);
    const host::SlotInfo* info = host::findSlot(before);
    if (info != nullptr || before == "Call") {
      fail("unknown operation '" + printable(name) +
           "': a script writes no parentheses, "
           "only the name and its arguments separated by spaces (" +
           printable(withoutParentheses(line)) + ")");
    }
  }
  fail(unknownOperationMessage(name));
}

// What is likely wrong with a line of the wrong length.
std::string countHint(const std::vector<Token>& tokens, const host::SlotInfo& info) {
  bool commas = false, parentheses = false;
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    commas |= token.text.find(',') != std::string::npos;
    parentheses |= token.text.find_first_of("()") != std::string::npos;
  }
  bool takesList = false;
  for (const host::ArgumentDecl& arg : info.args) {
    takesList |= arg.shown() == host::Shown::Words || arg.shown() == host::Shown::Bytes;
  }
  if (parentheses && takesList) {
    return "; a word list is written in brackets, [1 2 3 4], not parentheses";
  }
  if (parentheses) {
    return "; a script writes no parentheses: the arguments follow the name, separated by spaces";
  }
  if (commas) return "; arguments are separated by spaces, not commas";
  return "";
}

const std::string kLastSlot = std::to_string(host::kSlotCount - 1);

Statement rawCall(const std::vector<Token>& tokens, int line) {
  if (tokens.size() < 2) {
    fail("Call takes a slot number (0 to " + kLastSlot + ") and then that slot's words");
  }
  const Token& slotToken = tokens[1];
  int32_t slot = -1;
  if (slotToken.kind == TokenKind::Word) {
    try {
      slot = checkedNumber(slotToken.text, "Call");
    } catch (const LineError&) {
      slot = -1;
    }
  }
  if (slot < 0 || slot >= host::kSlotCount) {
    fail("Call: the slot must be a number from 0 to " + kLastSlot + ", got " + describe(slotToken));
  }
  const host::SlotInfo& info = host::slots()[slot];
  std::string what = "Call " + std::to_string(slot);
  size_t given = tokens.size() - 2;
  if (given != static_cast<size_t>(info.words)) {
    std::string count = info.words == 0   ? "no words"
                        : info.words == 1 ? "1 word"
                                          : std::to_string(info.words) + " words";
    fail(what + " (" + info.name + ") takes " + count + ", got " + std::to_string(given));
  }
  Statement statement{line, slot, true, {}, {}};
  for (size_t i = 2; i < tokens.size(); ++i) {
    int32_t value = numberArgument(tokens[i], what + " word " + std::to_string(i - 1));
    statement.words.push_back(static_cast<uint16_t>(value & 0xFFFF));
  }
  return statement;
}

Statement namedCall(const std::vector<Token>& tokens, int lineNumber, std::string_view line) {
  const std::string& name = tokens[0].text;
  const host::SlotInfo* info = host::findSlot(name);
  if (info == nullptr) unknownOperation(name, line);
  if (std::optional<std::string> count = host::countProblem(*info, tokens.size() - 1)) {
    fail(*count + countHint(tokens, *info));
  }
  Statement statement{lineNumber, info->slot, false, {}, {}};
  size_t next = 1;
  for (const host::ArgumentDecl& arg : info->args) {
    if (arg.isOutput()) continue;
    statement.inputs.push_back(inputArgument(tokens[next++], arg, info->name + " " + arg.name));
  }
  return statement;
}

// A line with at least one token.
Statement parseLine(const std::vector<Token>& tokens, int lineNumber, std::string_view line) {
  if (tokens[0].kind != TokenKind::Word) {
    fail("expected an operation name, got " + describe(tokens[0]));
  }
  if (tokens[0].text == "Call") return rawCall(tokens, lineNumber);
  return namedCall(tokens, lineNumber, line);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string printable(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      shown += "\\x" + host::hex(byte, 2);
    }
  }
  return shown;
}

std::optional<std::string> binaryProblem(std::string_view text) {
  constexpr size_t kLooked = 4096;
  const std::string_view start = text.substr(0, kLooked);
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return "it holds binary data, not a script's text (a NUL byte at offset " +
           std::to_string(nul) + ")";
  }
  size_t odd = 0;
  for (size_t i = 0; i < start.size(); ++i) {
    const auto byte = static_cast<unsigned char>(start[i]);
    if ((byte >= 0x20 && byte < 0x7F) || byte == '\n' || byte == '\r' || byte == '\t') continue;
    // A UTF-8 sequence: a lead byte and its continuation bytes.
    const size_t length = byte >= 0xF0 && byte < 0xF5   ? 4
                          : byte >= 0xE0 && byte < 0xF0 ? 3
                          : byte >= 0xC2 && byte < 0xE0 ? 2
                                                        : 0;
    bool sequence = length > 0 && i + length <= start.size();
    for (size_t k = 1; sequence && k < length; ++k) {
      sequence = (static_cast<unsigned char>(start[i + k]) & 0xC0) == 0x80;
    }
    if (sequence) {
      i += length - 1;
      continue;
    }
    ++odd;
  }
  if (odd * 3 > start.size()) {
    return "it holds binary data, not a script's text (" + std::to_string(odd) + " of its first " +
           std::to_string(start.size()) + " bytes are neither text nor UTF-8)";
  }
  return std::nullopt;
}

ParsedScript parseScript(std::string_view text) {
  ParsedScript script;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    // A line ends at LF, CR LF or a lone CR.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    start = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    try {
      std::vector<Token> tokens = tokenize(line);
      if (!tokens.empty()) script.statements.push_back(parseLine(tokens, lineNumber, line));
    } catch (const LineError& error) {
      // The reason quotes the script's own bytes; keep control bytes and
      // bytes above 7Eh off the terminal.
      script.errors.push_back({lineNumber, printable(error.reason)});
    }
  }
  return script;
}

}  // namespace cgahost
