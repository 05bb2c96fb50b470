// The random calls the differential test plays are calls a host may make:
// every number word fits 16 bits, for any seed; and they reach every slot
// but those they leave out.
#include "tests/random_calls.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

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

// The generator makes a call of every slot it does not leave out, so a
// new slot's case cannot sit in the list unused.
TEST(RandomCalls, CallEverySlotTheyDoNotLeaveOut) {
  std::set<std::string> called;
  for (int index = 0; index < 400; ++index) {
    for (const RandomCall& call : RandomCase(7, index, 60)) called.insert(call.name);
  }
  const std::span<const int> leftOut = SlotsLeftOut();
  for (const host::SlotInfo& slot : host::slots()) {
    const bool left = std::find(leftOut.begin(), leftOut.end(), slot.slot) != leftOut.end();
    EXPECT_EQ(called.contains(slot.name), !left) << slot.name;
  }
}

}  // namespace
}  // namespace cgatest
