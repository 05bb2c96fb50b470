// Benchmarks of the operations built so far, through the dispatch table,
// and of the pixel routines directly. Each reports "vs_memset": its time
// per iteration over the time of a memset of the 16,000 frame bytes,
// measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_common.hpp"
#include "platform/native/native_context.hpp"
#include "raster/pixel.hpp"

namespace {

using bench::AgainstMemset;
using bench::Driver;
using bench::kFrameBytes;

void BM_MemsetFrame(benchmark::State& state) {
  std::vector<uint8_t> frame(kFrameBytes);
  const AgainstMemset timer(state);
  for (auto _ : state) {
    std::memset(frame.data(), 0x55, frame.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetFrame);

// A far call through the dispatch table that does almost nothing.
void BM_SetColourCall(benchmark::State& state) {
  Driver d;
  const uint16_t words[] = {3};
  const AgainstMemset timer(state);
  for (auto _ : state) d.h.callSlot(8, words);
}
BENCHMARK(BM_SetColourCall);

void BM_WriteModeCall(benchmark::State& state) {
  Driver d;
  const AgainstMemset timer(state);
  for (auto _ : state) {
    d.h.callSlot(state.range(0) == 0 ? 47 : 48, {});
    d.h.pc().clearLog();  // the log would grow without end
  }
}
BENCHMARK(BM_WriteModeCall)->Arg(0)->Arg(1);

// Open and close with a table for factor 4: two DOS blocks, the identity
// fill and the BIOS mode changes.
void BM_OpenCloseDisplay(benchmark::State& state) {
  Driver d;
  d.h.invoke("CloseDisplay", {});
  const AgainstMemset timer(state);
  for (auto _ : state) {
    d.h.invoke("OpenDisplay", {static_cast<int32_t>(state.range(0))});
    d.h.invoke("CloseDisplay", {});
    d.h.pc().clearLog();
  }
}
BENCHMARK(BM_OpenCloseDisplay)->Arg(1)->Arg(4)->Arg(103);

// Every pixel of the screen through PlotPixel; items are pixels.
void BM_PlotPixelFullScreen(benchmark::State& state) {
  Driver d;
  platform::native::attach(d.h.pc(), d.h.imageSegment());
  if (state.range(0) == 1) d.h.invoke("SetXorMode", {});
  const AgainstMemset timer(state);
  for (auto _ : state) {
    for (int16_t y = 0; y < 200; ++y) {
      for (int16_t x = 0; x < 320; ++x) cga::PlotPixel(x, y);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 320 * 200);
}
BENCHMARK(BM_PlotPixelFullScreen)->Arg(0)->Arg(1);

}  // namespace
