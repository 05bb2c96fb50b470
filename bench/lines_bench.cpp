// Benchmarks of lines, rectangles and zoom-table rebuilds through the
// dispatch table, each beside the memset of the 16,000 frame bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/bench_common.hpp"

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

// Random lines with both ends on the screen, and the pixels they cover.
struct LineSet {
  std::vector<Words> lines;
  int64_t pixels = 0;
};

LineSet RandomLines(int count) {
  std::mt19937 random(1);
  std::uniform_int_distribution<int> x(0, 319), y(0, 199);
  LineSet set;
  for (int i = 0; i < count; ++i) {
    const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    set.lines.push_back({static_cast<uint16_t>(x1), static_cast<uint16_t>(y1),
                         static_cast<uint16_t>(x2), static_cast<uint16_t>(y2)});
    set.pixels += std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
  }
  return set;
}

// Random rectangles whose sides run from 1 to maxSide pixels, on the screen.
LineSet RandomRects(int count, int maxSide) {
  std::mt19937 random(2);
  std::uniform_int_distribution<int> side(1, maxSide);
  LineSet set;
  for (int i = 0; i < count; ++i) {
    const int w = std::min(side(random), 320), h = std::min(side(random), 200);
    const int x1 = std::uniform_int_distribution<int>(0, 320 - w)(random);
    const int y1 = std::uniform_int_distribution<int>(0, 200 - h)(random);
    set.lines.push_back({static_cast<uint16_t>(x1), static_cast<uint16_t>(y1),
                         static_cast<uint16_t>(x1 + w - 1), static_cast<uint16_t>(y1 + h - 1)});
    set.pixels += static_cast<int64_t>(w) * h;
  }
  return set;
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
  const LineSet set = RandomLines(256);
  const AgainstMemset timer(state, set.pixels, static_cast<int64_t>(set.lines.size()));
  for (auto _ : state) {
    for (const Words& line : set.lines) d.h.callSlot(slot, line);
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
  const LineSet set = RandomRects(256, static_cast<int>(state.range(0)));
  const AgainstMemset timer(state, set.pixels, static_cast<int64_t>(set.lines.size()));
  for (auto _ : state) {
    for (const Words& rect : set.lines) d.h.callSlot(bench::slot::FillRect, rect);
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
