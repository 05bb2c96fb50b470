// Benchmarks of bitmaps, screen save and print bands, calling the driver
// core directly on an opened driver: bitmap pixels at aligned and shifted
// x, a full-screen SaveRect and RestoreRect beside a memcpy of the 16,000
// frame bytes timed in the same run, and a full-screen print band.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bench_common.hpp"
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "platform/native/native_context.hpp"

namespace {

using bench::AgainstMemset;
using bench::Driver;
using bench::kFrameBytes;

// Median nanoseconds of one memcpy of the visible frame.
double MemcpyFrameNs() {
  static const double ns = [] {
    std::vector<uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes);
    return bench::MedianNs([&](int i) {
      from[static_cast<size_t>(i) % kFrameBytes] = static_cast<uint8_t>(i);
      std::memcpy(to.data(), from.data(), kFrameBytes);
    });
  }();
  return ns;
}

// The driver opened with the whole screen as the window, attached so that
// the core can be called directly; the host records stay where they are
// placed because no invoke follows.
struct CoreDriver : Driver {
  CoreDriver() {
    h.invoke("SetClipWindow", {0, 0, 319, 199});
    platform::native::attach(h.pc(), h.imageSegment());
  }
  cga::FarPtr Place(const std::vector<uint8_t>& bytes) {
    const host::FarAddress at = h.place(bytes);
    return {at.offset, at.segment};
  }
};

// A 312 x 200 image of stripes at x = 0 or x = 2; items are image pixels.
void BM_DrawBitmap(benchmark::State& state) {
  CoreDriver d;
  constexpr int kRowBytes = 39;
  constexpr int kRows = 200;
  std::vector<uint8_t> image(kRowBytes * kRows);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(0x5A ^ i);
  const cga::FarPtr at = d.Place(image);
  const int16_t x = static_cast<int16_t>(state.range(0));
  const AgainstMemset timer(state, kRowBytes * 8 * kRows);
  for (auto _ : state) {
    cga::MoveTo(x, 0);
    cga::DrawBitmapRel(at, kRows, kRowBytes, 0, 0, 0, 0, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawBitmap)->Arg(0)->Arg(2);

// A 64 x 64 image of stripes in each orientation (0 as stored); items are
// image pixels.
void BM_DrawOrientedBitmap(benchmark::State& state) {
  CoreDriver d;
  std::vector<uint8_t> image(8 * 64);
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>(i % 3 == 0 ? 0xAA : 0x5F);
  const cga::FarPtr at = d.Place(image);
  const auto orientation = static_cast<uint8_t>(state.range(0));
  const AgainstMemset timer(state, 64 * 64);
  for (auto _ : state) {
    cga::MoveTo(100, 100);
    cga::DrawBitmapRel(at, 64, 8, 0, 0, 63, 63, orientation);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawOrientedBitmap)->ArgName("orientation")->DenseRange(0, 7);

// A full-screen save and restore; "vs_memcpy" sets each beside a memcpy
// of the 16,000 bytes (the aim: at most 1.5).
void BM_SaveRestoreFullScreen(benchmark::State& state) {
  CoreDriver d;
  const bool restore = state.range(0) == 1;
  cga::SaveRect(0, 0, 319, 199);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (restore) {
      cga::Data().savedRect.valid = cga::kSavedRectValid;  // one byte: restore again
      cga::RestoreRect();
    } else {
      cga::SaveRect(0, 0, 319, 199);
    }
    benchmark::ClobberMemory();
  }
  const double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  state.counters["vs_memcpy"] =
      ns / static_cast<double>(std::max<int64_t>(state.iterations(), 1)) / MemcpyFrameNs();
}
BENCHMARK(BM_SaveRestoreFullScreen)->Arg(0)->Arg(1);

// The 200 rows of the screen as one band; items are screen pixels.
void BM_PrintBandFullScreen(benchmark::State& state) {
  CoreDriver d;
  const cga::FarPtr descriptor = d.Place(std::vector<uint8_t>(6));
  const AgainstMemset timer(state, 320 * 200);
  for (auto _ : state) {
    cga::GetPrintBand(0, 200, descriptor);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PrintBandFullScreen);

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
  state.counters["memcpy_ns"] = MemcpyFrameNs();
}
BENCHMARK(BM_MemcpyFrame);

}  // namespace
