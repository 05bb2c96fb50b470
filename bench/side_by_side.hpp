// Several ways of doing the same work timed in one run, their samples
// interleaved so that the shared machine's noise falls on all of them
// alike: the medians and their ratios are what the figures quote.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Contender {
  std::string name;
  std::function<void()> pass;  // one pass of the work
};

// Median nanoseconds of one pass of each contender, over `samples` rounds
// in which each contender runs enough passes to take about half a
// millisecond.
inline std::vector<double> InterleavedMedians(const std::vector<Contender>& contenders,
                                              int samples = 21) {
  using Clock = std::chrono::steady_clock;
  std::vector<int> passes;
  for (const Contender& c : contenders) {
    int n = 1;
    for (;;) {
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < n; ++i) c.pass();
      if (Clock::now() - start >= std::chrono::microseconds(500) || n >= (1 << 20)) break;
      n *= 2;
    }
    passes.push_back(n);
  }
  std::vector<std::vector<double>> ns(contenders.size());
  for (int s = 0; s < samples; ++s) {
    for (size_t k = 0; k < contenders.size(); ++k) {
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < passes[k]; ++i) {
        contenders[k].pass();
        benchmark::ClobberMemory();
      }
      const double spent = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
      ns[k].push_back(spent / passes[k]);
    }
  }
  std::vector<double> medians;
  for (std::vector<double>& v : ns) {
    std::sort(v.begin(), v.end());
    medians.push_back(v[v.size() / 2]);
  }
  return medians;
}

// Indexes of two contenders: their medians' quotient is reported.
struct Ratio {
  size_t numerator, denominator;
};

// Runs the contenders side by side once per benchmark iteration and sets,
// for each, "<name>_ns_per_<unit>" and, for each ratio, "<num>_vs_<den>".

inline void SideBySide(benchmark::State& state, const std::vector<Contender>& contenders,
                       int64_t units, const std::string& unit, const std::vector<Ratio>& ratios) {
  std::vector<double> medians;
  for (auto _ : state) medians = InterleavedMedians(contenders);
  for (size_t k = 0; k < contenders.size(); ++k) {
    state.counters[contenders[k].name + "_ns_per_" + unit] =
        medians[k] / static_cast<double>(std::max<int64_t>(units, 1));
  }
  for (const Ratio& r : ratios) {
    state.counters[contenders[r.numerator].name + "_vs_" + contenders[r.denominator].name] =
        medians[r.numerator] / medians[r.denominator];
  }
}

}  // namespace bench
