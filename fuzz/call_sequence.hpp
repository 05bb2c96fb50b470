// Call sequences made from arbitrary bytes, for fuzzing the dispatch table.
// Every byte string decodes to a sequence: calls to any slot with any
// argument words (small ones in one byte, any word after a prefix byte),
// and records of any content placed anywhere the host owns,
// including against the end of a segment and across the 1 MiB wrap.
// Running a sequence reports the first call that writes where it may not,
// breaks the calling convention, or fails a caller's own check.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/backend.hpp"
#include "host/emulator_backend.hpp"

namespace fuzz {

// A record handed to a call: an input the host filled with `bytes`, an
// output the call may write `size` bytes of, or (raw) a pointer to
// whatever lies at that address.
struct Record {
  uint16_t segment = 0;
  uint16_t offset = 0;
  bool output = false;
  bool raw = false;
  unsigned size = 0;  // outputs: bytes the call may write
  std::vector<uint8_t> bytes;
  bool operator==(const Record&) const = default;
};

struct Call {
  bool operator==(const Call&) const = default;
  int slot = 0;
  std::vector<uint16_t> words;  // in push order, as the slot takes them
  std::vector<Record> records;
};

struct Case {
  bool operator==(const Case&) const = default;
  unsigned freeKb = 0;  // memory left free once the driver is loaded; 0 for all of it
  std::vector<Call> calls;
};

constexpr size_t kMaxCalls = 48;
constexpr size_t kMaxRecordBytes = 4096;

Case Decode(std::span<const uint8_t> input);
// The input that decodes to this case, for a case Decode gave or one made
// the same way: records only where Decode places them, freeKb one of its
// choices, at most kMaxCalls calls.
std::vector<uint8_t> Encode(const Case& c);

// "DrawDotList 0010 F000:FFF8[12]" : the slot's name, its words in hex,
// records as segment:offset with their length.
std::string Describe(const Call& call);
std::string Describe(const Case& c);

struct Finding {
  size_t call = 0;  // index of the call
  std::string what;
  bool notLoaded = false;  // the driver could not even be loaded
};

// The most instructions one call of the driver file may run: 100 for each
// pixel of the screen, entry of the largest ScaleTable and byte of a
// segment of records, which is all a call can reach.
constexpr uint64_t kInstructionBound = 100 * (64'000 + 32'768 + 65'536);

// A failure description when a call ran more instructions than the bound.
std::optional<std::string> CheckWork(uint64_t instructions);

// The driver file in the emulator, counting every call's instructions, with
// a budget just above the bound so that a runaway call still ends.
std::unique_ptr<host::EmulatorBackend> MakeCountingEmulator(const std::string& driverFile);

// After each call: a failure description, or nothing when the call passes.
using CallCheck = std::function<std::optional<std::string>(const Call&)>;

// Loads the driver and plays the case on a fresh simulated PC. The memory a
// case leaves free is what stays free once the driver is loaded, so every
// case loads: one that does not is reported as a finding marked notLoaded.
std::optional<Finding> Run(const Case& c, host::Backend& backend, const CallCheck& check = {});

}  // namespace fuzz
