// The native driver beside memset and memcpy of the 16,000 visible frame
// bytes, timed in one run: a full-screen rectangle in each colour and write
// mode, a full-screen SaveRect and RestoreRect, and an empty call. Each
// runs through the dispatch table (the host library's call included) and
// as a direct call of the core.
// Counters: ns per call of each, and driver_vs_<limit> and core_vs_<limit>.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "bench/bench_common.hpp"
#include "bench/side_by_side.hpp"
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "platform/native/native_context.hpp"

namespace {

using bench::Contender;
using bench::kFrameBytes;

struct ScreenDriver : bench::Driver {
  ScreenDriver() {
    const std::array<uint16_t, 4> window = {0, 0, 319, 199};
    h.callSlot(bench::slot::SetClipWindow, window);
    platform::native::attach(h.pc(), h.imageSegment());
  }
};

constexpr std::array<uint16_t, 4> kScreen = {0, 0, 319, 199};

void Compare(benchmark::State& state, Contender driver, Contender core, Contender limit) {
  bench::SideBySide(state, {std::move(driver), std::move(core), std::move(limit)}, 1, "call",
                    {{0, 2}, {1, 2}});
}

Contender Memset(std::vector<uint8_t>& frame) {
  return {"memset", [&frame] { std::memset(frame.data(), 0x55, kFrameBytes); }};
}

Contender Memcpy(std::vector<uint8_t>& from, std::vector<uint8_t>& to) {
  return {"memcpy", [&from, &to] { std::memcpy(to.data(), from.data(), kFrameBytes); }};
}

// The screen's rectangle in each colour and write mode (bench_common.hpp):
// paint with fill bytes 0x55 and 0xAA is an OR of every frame byte, 0xFF
// and erase plain stores, XOR and invert an XOR.
void BM_Native_FullScreenRect(benchmark::State& state, const bench::RectMode mode) {
  ScreenDriver d;
  bench::SetCoreMode(mode);
  const int slot = bench::RectSlot(mode);
  std::vector<uint8_t> frame(kFrameBytes);
  Compare(state, {"driver", [&] { d.h.callSlot(slot, kScreen); }},
          {"core", [mode] { bench::CoreRect(mode, 0, 0, 319, 199); }}, Memset(frame));
}
BENCHMARK_CAPTURE(BM_Native_FullScreenRect, paint_55, bench::rect_mode::kPaint55)->Iterations(1);
BENCHMARK_CAPTURE(BM_Native_FullScreenRect, paint_aa, bench::rect_mode::kPaintAA)->Iterations(1);
BENCHMARK_CAPTURE(BM_Native_FullScreenRect, paint_ff, bench::rect_mode::kPaintFF)->Iterations(1);
BENCHMARK_CAPTURE(BM_Native_FullScreenRect, xor_ff, bench::rect_mode::kXorFF)->Iterations(1);
BENCHMARK_CAPTURE(BM_Native_FullScreenRect, erase, bench::rect_mode::kErase)->Iterations(1);
BENCHMARK_CAPTURE(BM_Native_FullScreenRect, invert, bench::rect_mode::kInvert)->Iterations(1);

void BM_Native_FullScreenSaveRect(benchmark::State& state) {
  ScreenDriver d;
  std::vector<uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes);
  Compare(state, {"driver", [&] { d.h.callSlot(bench::slot::SaveRect, kScreen); }},
          {"core", [] { cga::SaveRect(0, 0, 319, 199); }}, Memcpy(from, to));
}
BENCHMARK(BM_Native_FullScreenSaveRect)->Iterations(1);

// Each restore is made possible again by marking the saved rectangle valid.
void BM_Native_FullScreenRestoreRect(benchmark::State& state) {
  ScreenDriver d;
  cga::SaveRect(0, 0, 319, 199);
  std::vector<uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes);
  Compare(state,
          {"driver",
           [&] {
             cga::Data().savedRect.valid = cga::kSavedRectValid;
             d.h.callSlot(bench::slot::RestoreRect, {});
           }},
          {"core",
           [] {
             cga::Data().savedRect.valid = cga::kSavedRectValid;
             cga::RestoreRect();
           }},
          Memcpy(from, to));
}
BENCHMARK(BM_Native_FullScreenRestoreRect)->Iterations(1);

void BM_Native_EmptyCall(benchmark::State& state) {
  ScreenDriver d;
  const std::array<uint16_t, 1> colour = {3};
  std::vector<uint8_t> frame(kFrameBytes);
  Compare(state, {"driver", [&] { d.h.callSlot(bench::slot::SetColour, colour); }},
          {"core", [] { cga::SetColour(3); }}, Memset(frame));
}
BENCHMARK(BM_Native_EmptyCall)->Iterations(1);

}  // namespace
