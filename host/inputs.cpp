/*
 * Checks a caller's inputs against a slot's declaration and returns the first mismatch as text,
 * leaving it to the caller to throw. inputProblem() runs countProblem() first, which keeps its
 * walk over the inputs in range. encodeString() stands apart: it turns text into record bytes and
 * throws HostError itself.
 */
#include "host/inputs.hpp"

#include "host/host_error.hpp"

namespace host {

namespace {

// "a", "a and b", "a, b and c".
std::string joinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += i + 1 == names.size() ? " and " : ", ";
    joined += names[i];
  }
  return joined;
}

}  // namespace

const char* const kWordRangeMessage = "does not fit 16 bits (-32768 to 65535)";

std::optional<std::string> countProblem(const SlotInfo& slot, size_t given) {
  const int count = slot.inputCount();
  if (given == static_cast<size_t>(count)) return std::nullopt;
  std::string inputs;
  std::vector<std::string> outputs;
  for (const ArgumentDecl& arg : slot.args) {
    if (arg.isOutput()) {
      outputs.push_back(arg.name);
    } else {
      inputs += (inputs.empty() ? "" : " ") + std::string(arg.name);
    }
  }
  // With inputs x and y, an output st and one value given, the text after the slot's name reads
  // "takes 2 arguments (x y; the host supplies st), got 1".
  std::string reason = slot.name + " takes ";
  if (count == 0) {
    reason += "no arguments";
  } else {
    reason += std::to_string(count) + (count == 1 ? " argument" : " arguments");
  }
  std::string detail = inputs;
  if (!outputs.empty()) {
    detail += (detail.empty() ? "" : "; ") + std::string("the host supplies ") + joinNames(outputs);
  }
  if (!detail.empty()) reason += " (" + detail + ")";
  return reason + ", got " + std::to_string(given);
}

std::optional<std::string> inputProblem(const SlotInfo& slot, std::span<const Value> inputs) {
  if (std::optional<std::string> count = countProblem(slot, inputs.size())) return count;
  size_t next = 0;
  for (const ArgumentDecl& arg : slot.args) {
    if (arg.isOutput()) continue;
    const Value& v = inputs[next++];
    // The range test applies to numbers only; a record's `number` is not looked at.
    if (arg.isRecord() == v.isRecord && (v.isRecord || fitsWord(v.number))) continue;
    const std::string what = slot.name + " " + arg.name;
    if (arg.isRecord()) return what + " is data, not a number";
    if (v.isRecord) return what + " is a number, not data";
    // Both kind mismatches have returned by now, so only a number out of range is left.
    return what + ": " + std::to_string(v.number) + " " + kWordRangeMessage;
  }
  return std::nullopt;
}

std::vector<uint8_t> encodeString(ArgKind kind, std::string_view text) {
  switch (cga::InfoOf(kind).shown) {
    case Shown::LengthPrefixedText: {
      // The length has to fit the single byte in front of the text.
      if (text.size() > 255) {
        throw HostError("a length-prefixed string holds at most 255 bytes, this one has " +
                        std::to_string(text.size()));
      }
      std::vector<uint8_t> bytes(text.size() + 1);
      bytes[0] = static_cast<uint8_t>(text.size());
      for (size_t i = 0; i < text.size(); ++i) bytes[i + 1] = static_cast<uint8_t>(text[i]);
      return bytes;
    }
    case Shown::NulTerminatedText: {
      // The extra byte stays zero as the terminator, so empty text gives one zero byte.
      std::vector<uint8_t> bytes(text.size() + 1, 0);
      for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<uint8_t>(text[i]);
      return bytes;
    }
    default:
      throw HostError("only string arguments take text");
  }
}

}  // namespace host
