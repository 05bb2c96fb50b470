// Benchmarks of filled circles, arcs and wide lines through the dispatch
// table, each beside the memset of the 16,000 frame bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "bench/bench_common.hpp"

namespace {

using bench::AgainstMemset;
using bench::Driver;

struct ScreenDriver : Driver {
  ScreenDriver() {
    const std::array<uint16_t, 4> window = {0, 0, 319, 199};
    h.callSlot(bench::slot::SetClipWindow, window);
  }
};

// One filled circle at the centre of the screen. Arg: the radius; pixels
// are those of the disc, about pi r^2.
void BM_FilledCircle(benchmark::State& state) {
  ScreenDriver d;
  const auto r = static_cast<uint16_t>(state.range(0));
  const std::array<uint16_t, 5> circle = {160, 100, r, r, 1};
  const auto pixels = static_cast<int64_t>(3.14159 * (r + 0.5) * (r + 0.5));
  const AgainstMemset timer(state, pixels, 1);
  for (auto _ : state) d.h.callSlot(bench::slot::DrawEllipse, circle);
}
BENCHMARK(BM_FilledCircle)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Arg(50);

// A right-half ring sector. Arg: the inner radius; the ring is 9 wide and
// covers about half the ring's area.
void BM_Arc(benchmark::State& state) {
  ScreenDriver d;
  const auto r = static_cast<uint16_t>(state.range(0));
  const std::array<uint16_t, 8> arc = {160, 100, 160, 0, 160, 200, r, 9};
  const double outer = r + 8.5, inner = r - 0.5;
  const auto pixels = static_cast<int64_t>(3.14159 / 2 * (outer * outer - inner * inner));
  const AgainstMemset timer(state, pixels, 1);
  for (auto _ : state) d.h.callSlot(bench::slot::DrawArc, arc);
}
BENCHMARK(BM_Arc)->Arg(10)->Arg(40)->Arg(80);

// One wide line of width 15, about 200 units long, filled with square ends.
// Args: the direction (0 horizontal, 1 diagonal, 2 general) and the flag.
void BM_WideLine(benchmark::State& state) {
  ScreenDriver d;
  constexpr std::array<std::array<uint16_t, 2>, 3> kEnds = {{{260, 20}, {200, 160}, {250, 120}}};
  const auto& end = kEnds[static_cast<size_t>(state.range(0))];
  const auto flag = static_cast<uint16_t>(state.range(1));
  const std::array<uint16_t, 6> line = {60, 20, end[0], end[1], 15, flag};
  const double length = std::hypot(end[0] - 60.0, end[1] - 20.0);
  const AgainstMemset timer(state, static_cast<int64_t>(length * 15), 1);
  for (auto _ : state) d.h.callSlot(bench::slot::DrawWideLine, line);
}
BENCHMARK(BM_WideLine)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Args({2, 0})
    ->Args({1, 2});

}  // namespace
