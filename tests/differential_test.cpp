// Random call sequences (random_calls.hpp) played on the native driver and
// on the real driver file in the emulator. After every call both must give
// the same results and records, frame, SaveBuffer, console text and DOS
// and BIOS requests, and at the end the same DeviceInfo.
//
// CGA_DIFF_SEED picks another seed (the default is fixed, so that runs
// repeat); CGA_DIFF_CASE=n plays case n of that seed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/emulator_backend.hpp"
#include "host/host.hpp"
#include "tests/backend_compare.hpp"
#include "tests/random_calls.hpp"

namespace cgatest {
namespace {

constexpr uint64_t kDefaultSeed = 20261221;
// Cases are played in shards that the test runner plays side by side.
constexpr int kShards = 6;
constexpr int kCasesPerShard = 15;
constexpr int kMaxCalls = 60;

struct Seen {
  std::string outcome;  // the outcome line, or the host's error
  bool failed = false;
  std::vector<std::string> requests;
};

Seen Play(host::Host& h, const RandomCall& call) {
  h.pc().clearLog();
  Seen seen;
  try {
    seen.outcome = h.invoke(call.name, call.inputs).line(call.name);
  } catch (const host::HostError& e) {
    seen.outcome = std::string("host error: ") + e.what();
    seen.failed = true;
  }
  seen.requests = DescribeLog(h.pc());
  return seen;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += "\n      " + l;
  return text.empty() ? "\n      (none)" : text;
}

struct Hosts {
  host::Host& native;
  host::Host& real;
};

// Empty when both drivers agree on this call.
std::string Difference(Hosts hosts, const RandomCall& call) {
  const Seen native = Play(hosts.native, call);
  const Seen real = Play(hosts.real, call);
  if (native.failed || real.failed || native.outcome != real.outcome) {
    return "outcome:\n    native:   " + native.outcome + "\n    emulator: " + real.outcome;
  }
  if (native.requests != real.requests) {
    return "DOS and BIOS requests:\n    native:" + Lines(native.requests) +
           "\n    emulator:" + Lines(real.requests);
  }
  const std::string frame = FrameDifference(FrameIn(hosts.native), FrameIn(hosts.real));
  if (!frame.empty()) return "frame: " + frame + " (expected: native)";
  const std::string saveBuffer =
      BytesDifference(SaveBufferIn(hosts.native), SaveBufferIn(hosts.real));
  if (!saveBuffer.empty()) return "SaveBuffer: " + saveBuffer;
  if (hosts.native.console() != hosts.real.console()) {
    return "console:\n    native:   " + hosts.native.console() +
           "\n    emulator: " + hosts.real.console();
  }
  for (host::Host* h : {&hosts.native, &hosts.real}) {
    const auto& faults = h->pc().guard().faults();
    if (!faults.empty()) return h->backend().name() + " write-guard fault: " + faults[0].describe();
  }
  return "";
}

std::string Replay(uint64_t seed, int index, const std::vector<RandomCall>& calls, size_t through) {
  std::string text = "\nreplay: CGA_DIFF_SEED=" + std::to_string(seed) +
                     " CGA_DIFF_CASE=" + std::to_string(index) + "; the case up to here:";
  for (size_t i = 0; i <= through && i < calls.size(); ++i) text += "\n  " + calls[i].text();
  return text;
}

// Empty when the drivers agree on the whole case.
std::string PlayCase(host::Backend& nativeBackend, host::Backend& realBackend, uint64_t seed,
                     int index) {
  const std::vector<RandomCall> calls = RandomCase(seed, index, kMaxCalls);
  host::Host native(nativeBackend);
  host::Host real(realBackend);
  LoadForComparison(native);
  LoadForComparison(real);
  const std::string where = "seed " + std::to_string(seed) + ", case " + std::to_string(index);
  for (size_t step = 0; step < calls.size(); ++step) {
    const std::string difference = Difference({native, real}, calls[step]);
    if (!difference.empty()) {
      return where + ", step " + std::to_string(step) + ", " + calls[step].text() + ": " +
             difference + Replay(seed, index, calls, step);
    }
  }
  const std::string nativeInfo = DeviceInfoText(native);
  const std::string realInfo = DeviceInfoText(real);
  if (nativeInfo != realInfo) {
    return where + ", at the end: native " + nativeInfo + ", emulator " + realInfo +
           Replay(seed, index, calls, calls.size());
  }
  return "";
}

uint64_t SeedFromEnvironment() {
  const char* text = std::getenv("CGA_DIFF_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : kDefaultSeed;
}

std::optional<int> CaseFromEnvironment() {
  const char* text = std::getenv("CGA_DIFF_CASE");
  if (text == nullptr) return std::nullopt;
  return std::atoi(text);
}

class RealAndNativeDriversOnRandomCalls : public ::testing::TestWithParam<int> {};

TEST_P(RealAndNativeDriversOnRandomCalls, Agree) {
  const uint64_t seed = SeedFromEnvironment();
  const std::optional<int> only = CaseFromEnvironment();
  int first = GetParam() * kCasesPerShard;
  int last = first + kCasesPerShard;
  if (only) {
    // Cases past the last shard's are played by the last shard.
    if (std::min(*only / kCasesPerShard, kShards - 1) != GetParam()) {
      GTEST_SKIP() << "case " << *only << " is another shard's";
    }
    first = *only;
    last = first + 1;
  }
  if (only) {
    std::printf("differential: seed %llu, case %d alone\n", static_cast<unsigned long long>(seed),
                first);
  } else {
    std::printf("differential: seed %llu, cases %d to %d of %d, of up to %d calls each\n",
                static_cast<unsigned long long>(seed), first, last - 1, kShards * kCasesPerShard,
                kMaxCalls);
  }
  std::printf("  another seed: CGA_DIFF_SEED=n; one case alone: CGA_DIFF_CASE=n\n");
  const std::unique_ptr<host::Backend> native = host::makeNativeBackend();
  const std::unique_ptr<host::Backend> real = host::makeEmulatorBackendFromFile(CGA_DRIVER_FILE);
  for (int index = first; index < last; ++index) {
    const std::string failure = PlayCase(*native, *real, seed, index);
    ASSERT_TRUE(failure.empty()) << failure;
  }
}

INSTANTIATE_TEST_SUITE_P(, RealAndNativeDriversOnRandomCalls, ::testing::Range(0, kShards),
                         [](const auto& info) { return "Shard" + std::to_string(info.param); });

}  // namespace
}  // namespace cgatest
