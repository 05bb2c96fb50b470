// libFuzzer entry: each input is a call sequence (call_sequence.hpp) played
// on the native driver with the write guard on. A guard fault, a broken
// calling convention, a sanitizer report or a call that runs longer than
// its work allows is a finding: the sequence is printed and the run stops,
// leaving the input for replay.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/call_sequence.hpp"

namespace {

// No call of the driver touches more than the frame, its two buffers and
// the records it is handed: even under the sanitizers, one call that takes
// this long is doing work its arguments do not justify.
double CallLimitMs() {
  const char* text = std::getenv("CGA_FUZZ_CALL_MS");
  return text != nullptr ? std::atof(text) : 250.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<host::Backend> backend = host::makeNativeBackend();
  static const double limitMs = CallLimitMs();
  const fuzz::Case c = fuzz::Decode({data, size});

  using Clock = std::chrono::steady_clock;
  Clock::time_point started = Clock::now();
  auto check = [&](const fuzz::Call&) -> std::optional<std::string> {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - started).count();
    started = now;
    if (ms > limitMs) return "the call took " + std::to_string(ms) + " ms";
    return std::nullopt;
  };
  // The first call's time includes loading the driver; that is small.
  if (std::optional<fuzz::Finding> f = fuzz::Run(c, *backend, check)) {
    std::fprintf(stderr, "finding at call %zu: %s\n%s", f->call, f->what.c_str(),
                 fuzz::Describe(c).c_str());
    std::abort();
  }
  return 0;
}
