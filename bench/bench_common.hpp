// What the benchmarks share: the memset-of-the-frame limit every figure is
// set beside, a timer that reports against it, and a loaded, opened driver
// with the write guard off.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/operations.hpp"
#include "host/backend.hpp"
#include "host/host.hpp"

namespace bench {

// Slot numbers by operation name, from the slot list.
namespace slot {
#define CGA_SLOT(number, name, words, result, clip, args) constexpr int name = number;
#include "frame/slot_list.def"
#undef CGA_SLOT
}  // namespace slot

constexpr size_t kFrameBytes = 16000;

// Median nanoseconds of one run of `work(i)`, over 31 samples of 2,000 runs.
template <class Work>
double MedianNs(Work work) {
  std::vector<double> samples;
  for (int run = 0; run < 31; ++run) {
    constexpr int kReps = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kReps; ++i) {
      work(i);
      benchmark::ClobberMemory();
    }
    const auto end = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::nano>(end - start).count() / kReps);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Median nanoseconds of one memset of the visible frame.
inline double MemsetFrameNs() {
  static const double ns = [] {
    std::vector<uint8_t> frame(kFrameBytes);
    return MedianNs([&](int i) { std::memset(frame.data(), i & 0xFF, frame.size()); });
  }();
  return ns;
}

// Times the benchmark loop by the wall clock and, when the loop ends, sets
// "vs_memset" (time per iteration over the memset limit) and, when given,
// "ns_per_pixel" and "ns_per_call" for that many pixels and calls per
// iteration.
class AgainstMemset {
 public:
  explicit AgainstMemset(benchmark::State& state, int64_t pixelsPerIteration = 0,
                         int64_t callsPerIteration = 0)
      : state_(state),
        pixels_(pixelsPerIteration),
        calls_(callsPerIteration),
        start_(std::chrono::steady_clock::now()) {}
  AgainstMemset(const AgainstMemset&) = delete;
  AgainstMemset& operator=(const AgainstMemset&) = delete;
  ~AgainstMemset() {
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start_).count();
    const double perIteration = ns / static_cast<double>(std::max<int64_t>(state_.iterations(), 1));
    state_.counters["vs_memset"] = perIteration / MemsetFrameNs();
    if (pixels_ > 0) {
      state_.counters["ns_per_pixel"] = perIteration / static_cast<double>(pixels_);
      state_.SetItemsProcessed(state_.iterations() * pixels_);
    }
    if (calls_ > 0) state_.counters["ns_per_call"] = perIteration / static_cast<double>(calls_);
  }

 private:
  benchmark::State& state_;
  int64_t pixels_;
  int64_t calls_;
  std::chrono::steady_clock::time_point start_;
};

// The colours and write modes a rectangle is drawn in, as users meet them:
// paint ORs the colour's fill byte into the frame (0x55 and 0xAA; 0xFF
// sets every bit, a plain store), XOR flips the fill byte's bits, erase
// clears and invert flips every bit in either mode.
enum class RectWork : uint8_t { Fill, Erase, Invert };
struct RectMode {
  uint16_t colour;  // host colour code: 1, 4, 15 give fill bytes 0x55, 0xAA, 0xFF
  bool xorMode;
  RectWork work;
};
namespace rect_mode {
constexpr RectMode kPaint55 = {1, false, RectWork::Fill};
constexpr RectMode kPaintAA = {4, false, RectWork::Fill};
constexpr RectMode kPaintFF = {15, false, RectWork::Fill};
constexpr RectMode kXorFF = {15, true, RectWork::Fill};
constexpr RectMode kErase = {15, false, RectWork::Erase};
constexpr RectMode kInvert = {15, false, RectWork::Invert};
}  // namespace rect_mode

// The mode's colour and write mode, set through the core (the driver
// attached).
inline void SetCoreMode(const RectMode& m) {
  cga::SetColour(m.colour);
  m.xorMode ? cga::SetXorMode() : cga::SetPaintMode();
}

// The slot of the mode's rectangle call, and the call of the core.
inline int RectSlot(const RectMode& m) {
  return m.work == RectWork::Fill    ? slot::FillRect
         : m.work == RectWork::Erase ? slot::EraseRect
                                     : slot::InvertRect;
}
inline void CoreRect(const RectMode& m, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (m.work == RectWork::Fill) {
    cga::FillRect(x1, y1, x2, y2);
  } else if (m.work == RectWork::Erase) {
    cga::EraseRect(x1, y1, x2, y2);
  } else {
    cga::InvertRect(x1, y1, x2, y2);
  }
}

// The driver loaded quietly and opened with a table for the largest factor.
struct Driver {
  explicit Driver(int largestFactor = 1)
      : backend(host::makeNativeBackend()), h(*backend, host::HostConfig{0, false}) {
    host::LoadOptions quiet;
    quiet.magic = 0xA55A;
    h.load(quiet);
    h.invoke("OpenDisplay", {largestFactor});
  }
  std::unique_ptr<host::Backend> backend;
  host::Host h;
};

}  // namespace bench
