// Benchmarks of lines, rectangles and zoom-table rebuilds through the
// dispatch table, each beside the memset of the 16,000 frame bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/bench_common.hpp"
#include "bench/shapes.hpp"

namespace {

using bench::AgainstMemset;
using bench::Driver;

using Words = std::array<uint16_t, 4>;

// The driver with the whole screen as the window at factor 1.
struct ScreenDriver : Driver {
  explicit ScreenDriver(int largestFactor = 1) : Driver(largestFactor) {
    const Words window = {0, 0, 319, 199};
    h.callSlot(bench::slot::SetClipWindow, window);
  }
};

std::vector<Words> SlotWords(const std::vector<bench::Box>& boxes) {
  std::vector<Words> words;
  for (const bench::Box& b : boxes) {
    words.push_back({static_cast<uint16_t>(b.x1), static_cast<uint16_t>(b.y1),
                     static_cast<uint16_t>(b.x2), static_cast<uint16_t>(b.y2)});
  }
  return words;
}

// One rectangle over the whole screen. Arg: 0 paint, 1 XOR.
void BM_FillRectFullScreen(benchmark::State& state) {
  ScreenDriver d;
  if (state.range(0) == 1) d.h.callSlot(bench::slot::SetXorMode, {});
  const Words screen = {0, 0, 319, 199};
  const AgainstMemset timer(state, 320 * 200, 1);
  for (auto _ : state) d.h.callSlot(bench::slot::FillRect, screen);
}
BENCHMARK(BM_FillRectFullScreen)->Arg(0)->Arg(1);

void BM_EraseRectFullScreen(benchmark::State& state) {
  ScreenDriver d;
  const Words screen = {0, 0, 319, 199};
  const AgainstMemset timer(state, 320 * 200, 1);
  for (auto _ : state) d.h.callSlot(bench::slot::EraseRect, screen);
}
BENCHMARK(BM_EraseRectFullScreen);

void BM_InvertRectFullScreen(benchmark::State& state) {
  ScreenDriver d;
  const Words screen = {0, 0, 319, 199};
  const AgainstMemset timer(state, 320 * 200, 1);
  for (auto _ : state) d.h.callSlot(bench::slot::InvertRect, screen);
}
BENCHMARK(BM_InvertRectFullScreen);

// 256 random lines a iteration; pixels are those each line covers.
void DrawLineSet(benchmark::State& state, int slot) {
  ScreenDriver d;
  const auto set = bench::RandomLines(256);
  const std::vector<Words> lines = SlotWords(set.shapes);
  const AgainstMemset timer(state, set.pixels, static_cast<int64_t>(lines.size()));
  for (auto _ : state) {
    for (const Words& line : lines) d.h.callSlot(slot, line);
  }
}

void BM_RandomLines(benchmark::State& state) {
  DrawLineSet(state, bench::slot::DrawLine);
}
BENCHMARK(BM_RandomLines);

// Pixels walked, of which half are drawn.
void BM_RandomDashedLines(benchmark::State& state) {
  DrawLineSet(state, bench::slot::DrawDashedLine);
}
BENCHMARK(BM_RandomDashedLines);

// Three strokes a line; pixels counted for the centre line.
void BM_RandomBusLines(benchmark::State& state) {
  DrawLineSet(state, bench::slot::DrawBusLine);
}
BENCHMARK(BM_RandomBusLines);

// 256 random rectangles a iteration. Arg: the largest side.
void BM_RandomRects(benchmark::State& state) {
  ScreenDriver d;
  const auto set = bench::RandomRects(256, static_cast<int>(state.range(0)));
  const std::vector<Words> rects = SlotWords(set.shapes);
  const AgainstMemset timer(state, set.pixels, static_cast<int64_t>(rects.size()));
  for (auto _ : state) {
    for (const Words& rect : rects) d.h.callSlot(bench::slot::FillRect, rect);
  }
}
BENCHMARK(BM_RandomRects)->Arg(16)->Arg(320);

// Two factors in turn, so that every SetScale builds the table: factors
// 2 and 3 (640 and 960 entries), 102 and 103 (32,640 and 32,754).
void BM_SetScaleRebuild(benchmark::State& state) {
  const auto first = static_cast<uint16_t>(state.range(0));
  const auto second = static_cast<uint16_t>(state.range(1));
  Driver d(second);
  const std::array<uint16_t, 1> factors[2] = {{first}, {second}};
  const AgainstMemset timer(state, 0, 2);
  for (auto _ : state) {
    d.h.callSlot(bench::slot::SetScale, factors[0]);
    d.h.callSlot(bench::slot::SetScale, factors[1]);
  }
}
BENCHMARK(BM_SetScaleRebuild)->Args({2, 3})->Args({102, 103});

}  // namespace
