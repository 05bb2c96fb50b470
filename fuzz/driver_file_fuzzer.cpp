// libFuzzer entry for the driver file: each input is a call sequence
// (call_sequence.hpp), the same as the native fuzzer's, played on the real
// 16-bit driver file in the emulator with the write guard on and the
// instruction budget, so that faults only the 16-bit code has (an address
// wrap, a segment overrun, its own stack running over) are found too. A
// guard fault, a broken calling convention, a runaway call or a call that
// runs more instructions than its work allows is a finding.
//
// The driver file is named by CGA_DRIVER_FILE. Coverage is that of the
// driver file itself: the edges between the blocks the emulator runs,
// counted where libFuzzer reads extra counters.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "fuzz/call_sequence.hpp"
#include "host/host_error.hpp"

namespace {

constexpr size_t kEdgeCounters = 1 << 14;
__attribute__((used, section("__libfuzzer_extra_counters"))) uint8_t edges[kEdgeCounters];

// Where the last block was, for the edge to the next.
uint32_t previousBlock = 0;

void CountEdge(uint32_t address) {
  const uint32_t block = (address * 2654435761u) >> 16;
  ++edges[(block ^ previousBlock) % kEdgeCounters];
  previousBlock = block >> 1;
}

std::string DriverFilePath() {
  const char* path = std::getenv("CGA_DRIVER_FILE");
  if (path == nullptr || *path == '\0') {
    std::fprintf(stderr, "driver_file_fuzzer: set CGA_DRIVER_FILE to the driver file\n");
    std::exit(2);
  }
  return path;
}

struct Backends {
  std::unique_ptr<host::EmulatorBackend> fast;      // blocks against the bound
  std::unique_ptr<host::EmulatorBackend> counting;  // every instruction counted
};

Backends MakeBackends() {
  const std::string path = DriverFilePath();
  try {
    host::EmulatorOptions options;
    options.instructionBudget = fuzz::kInstructionBound + 1;
    options.onBlock = CountEdge;
    return {host::makeEmulatorBackendFromFile(path, options), fuzz::MakeCountingEmulator(path)};
  } catch (const host::HostError& e) {
    std::fprintf(stderr, "driver_file_fuzzer: %s\n", e.what());
    std::exit(2);
  }
}

[[noreturn]] void Report(const fuzz::Case& c, const fuzz::Finding& f) {
  std::fprintf(stderr, "finding at call %zu on the driver file: %s\n%s", f.call, f.what.c_str(),
               fuzz::Describe(c).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Backends backends = MakeBackends();
  const fuzz::Case c = fuzz::Decode({data, size});
  previousBlock = 0;
  bool costly = false;
  auto noteCost = [&](const fuzz::Call&) -> std::optional<std::string> {
    // The instructions of the blocks entered, never fewer than those run;
    // only a call over the bound by that count is played again, counted
    // one by one.
    costly = costly || backends.fast->lastCallInstructions() > fuzz::kInstructionBound;
    return std::nullopt;
  };
  if (std::optional<fuzz::Finding> f = fuzz::Run(c, *backends.fast, noteCost)) Report(c, *f);
  if (costly) {
    auto exact = [&](const fuzz::Call&) {
      return fuzz::CheckWork(backends.counting->lastCallInstructions());
    };
    if (std::optional<fuzz::Finding> f = fuzz::Run(c, *backends.counting, exact)) Report(c, *f);
  }
  return 0;
}
