// What a caller gives a slot, checked against the slot's declaration: the
// one place where the number of inputs, a number or a record for each
// argument, and the 16-bit range of numbers are checked. Host::invoke
// checks every call through it; cgahost's script parser checks each line
// through it before anything runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/slots.hpp"

namespace host {

// One argument a caller gives to Host::invoke(): a number, or the bytes of
// an input record (already encoded: a length-prefixed or NUL-terminated
// string, bitmap bytes, dot-list words).
struct Value {
  bool isRecord = false;
  int32_t number = 0;
  std::vector<uint8_t> bytes;

  static Value of(int32_t n) { return Value{false, n, {}}; }
  static Value record(std::vector<uint8_t> b) { return Value{true, 0, std::move(b)}; }
  bool operator==(const Value&) const = default;
};

// A number a word can pass: -32768 to 65535, a signed or an unsigned word.
constexpr int64_t kLowestWord = -32768;
constexpr int64_t kHighestWord = 65535;
constexpr bool fitsWord(int64_t n) {
  return n >= kLowestWord && n <= kHighestWord;
}
// "does not fit 16 bits (-32768 to 65535)", after the number.
extern const char* const kWordRangeMessage;

// "DrawLine takes 4 arguments (x1 y1 x2 y2), got 3", naming what the host
// supplies; nullopt when `given` is the number of inputs the slot takes.
std::optional<std::string> countProblem(const SlotInfo& slot, size_t given);

// Why the inputs do not fit the slot, naming the operation and the
// argument ("DrawLine x1: 70000 does not fit 16 bits (-32768 to 65535)");
// nullopt when they fit.
std::optional<std::string> inputProblem(const SlotInfo& slot, std::span<const Value> inputs);

// Turns text into the string record an argument of this kind expects:
// a length byte then the text (at most 255 bytes), or the text and a NUL.
// Throws HostError for a string that does not fit, or a kind that takes no
// text.
std::vector<uint8_t> encodeString(ArgKind kind, std::string_view text);

}  // namespace host
