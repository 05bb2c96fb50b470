// libFuzzer entry for the driver file: each input is a call sequence
// (call_sequence.hpp), the same as the native fuzzer's, played on the real
// 16-bit driver file in the emulator with the write guard on and the
// instruction budget, so that faults only the 16-bit code has (an address
// wrap, a segment overrun, its own stack running over) are found too. A
// guard fault, a broken calling convention, a runaway call, a call that
// runs more instructions than its work allows or one that takes more of the
// driver's own stack than its measured depth (image_layout.hpp) is a
// finding.
//
// The driver file is named by CGA_DRIVER_FILE. Coverage is that of the
// driver file itself: the edges between the blocks the emulator runs,
// counted where libFuzzer reads extra counters.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/call_sequence.hpp"
#include "host/host_error.hpp"
#include "platform/real/image_layout.hpp"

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

// The driver's own stack: the CGA_STACK_BYTES below the stack top its MZ
// header gives DOS.
host::EmulatorOptions::StackWatch DriverStack(const std::string& path) {
  const std::vector<uint8_t> file = host::readDriverFile(path);
  const uint16_t top = file.size() < 0x12 ? 0 : static_cast<uint16_t>(file[0x10] | file[0x11] << 8);
  if (top < CGA_STACK_BYTES) throw host::HostError(path + " has no stack of the driver's size");
  return {static_cast<uint16_t>(top - CGA_STACK_BYTES), CGA_STACK_BYTES};
}

Backends MakeBackends() {
  const std::string path = DriverFilePath();
  try {
    host::EmulatorOptions options;
    options.instructionBudget = fuzz::kInstructionBound + 1;
    options.onBlock = CountEdge;
    options.stackWatch = DriverStack(path);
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
    const uint32_t stack = backends.fast->lastCallStackBytes();
    if (stack <= CGA_STACK_DEEPEST) return std::nullopt;
    return "the call took " + std::to_string(stack) + " bytes of the driver's stack, more than " +
           "the " + std::to_string(CGA_STACK_DEEPEST) + " measured (scripts/stack-depth.sh)";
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
