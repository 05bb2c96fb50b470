// The random calls the differential test plays are calls a host may make:
// every number word fits 16 bits, for any seed.
#include "tests/random_calls.hpp"

#include <gtest/gtest.h>

namespace cgatest {
namespace {

TEST(RandomCalls, EveryNumberFitsSixteenBits) {
  constexpr int kCases = 90;
  for (uint64_t seed = 1000; seed < 1200; ++seed) {
    for (int index = 0; index < kCases; ++index) {
      for (const RandomCall& call : RandomCase(seed, index, 60)) {
        for (const host::Value& v : call.inputs) {
          if (v.isRecord) continue;
          ASSERT_TRUE(v.number >= -32768 && v.number <= 65535)
              << "seed " << seed << ", case " << index << ": " << call.text();
        }
      }
    }
  }
}

}  // namespace
}  // namespace cgatest
