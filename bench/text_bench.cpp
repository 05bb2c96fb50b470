// Benchmarks of text through the dispatch table: bitmap text per character
// at byte-aligned and unaligned x, and stroke text per character at sizes
// 1, 4 and 16, each beside the memset of the 16,000 frame bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_common.hpp"

namespace {

using bench::AgainstMemset;
using bench::Driver;

constexpr int kSetScale = 10;
constexpr int kSetClipWindow = 11;
constexpr int kDrawTextAt = 37;
constexpr int kDrawSizedTextAt = 39;
constexpr int kSetXorMode = 48;

// Adds "ns_per_char" for that many characters an iteration, by the wall
// clock like AgainstMemset.
class PerCharacter {
 public:
  PerCharacter(benchmark::State& state, int64_t characters)
      : state_(state), characters_(characters), start_(std::chrono::steady_clock::now()) {}
  PerCharacter(const PerCharacter&) = delete;
  PerCharacter& operator=(const PerCharacter&) = delete;
  ~PerCharacter() {
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start_).count();
    const double iterations = static_cast<double>(std::max<int64_t>(state_.iterations(), 1));
    state_.counters["ns_per_char"] = ns / iterations / static_cast<double>(characters_);
  }

 private:
  benchmark::State& state_;
  int64_t characters_;
  std::chrono::steady_clock::time_point start_;
};

// A length-prefixed string placed once in host memory, as slot words.
std::array<uint16_t, 2> PlaceString(host::Host& h, const std::string& text) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  const host::FarAddress at = h.place(bytes);
  return {at.segment, at.offset};
}

std::string Letters(int count) {
  std::string s;
  for (int i = 0; i < count; ++i)
    s +=
        static_cast<char>("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"[i % 62]);
  return s;
}

// 19 lines of 38 characters, the screen nearly full. Args: x (0 aligned,
// 1 unaligned), write mode (0 paint, 1 XOR).
void BM_BitmapText(benchmark::State& state) {
  Driver d;
  const std::array<uint16_t, 4> window = {0, 0, 319, 199};
  d.h.callSlot(kSetClipWindow, window);
  if (state.range(1) == 1) d.h.callSlot(kSetXorMode, {});
  constexpr int kChars = 38, kLines = 19;
  const auto text = PlaceString(d.h, Letters(kChars));
  const auto x = static_cast<uint16_t>(state.range(0));
  const AgainstMemset timer(state, 0, kLines);
  const PerCharacter perChar(state, kChars * kLines);
  for (auto _ : state) {
    for (uint16_t y = 9; y < 9 + 10 * kLines; y += 10) {
      const std::array<uint16_t, 4> words = {text[0], text[1], x, y};
      d.h.callSlot(kDrawTextAt, words);
    }
  }
}
BENCHMARK(BM_BitmapText)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

// Stroke text filling lines of the screen. Arg: the size; size 1 is drawn
// at zoom factor 2 (size 1 at factor 1 is bitmap text).
void BM_StrokeText(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int factor = size == 1 ? 2 : 1;
  Driver d(factor);
  const std::array<uint16_t, 4> window = {0, 0, static_cast<uint16_t>(320 * factor - 1),
                                          static_cast<uint16_t>(200 * factor - 1)};
  d.h.callSlot(kSetClipWindow, window);
  const std::array<uint16_t, 1> scale = {static_cast<uint16_t>(factor)};
  d.h.callSlot(kSetScale, scale);
  const int perLine = 320 * factor / (8 * size) - 1;
  const int lines = std::min(200 * factor / (10 * size), 19);
  const auto text = PlaceString(d.h, Letters(perLine));
  const AgainstMemset timer(state, 0, lines);
  const PerCharacter perChar(state, static_cast<int64_t>(perLine) * lines);
  for (auto _ : state) {
    for (int line = 1; line <= lines; ++line) {
      const std::array<uint16_t, 5> words = {text[0], text[1], 0,
                                             static_cast<uint16_t>(line * 10 * size - 2 * size),
                                             static_cast<uint16_t>(size)};
      d.h.callSlot(kDrawSizedTextAt, words);
    }
  }
}
BENCHMARK(BM_StrokeText)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
