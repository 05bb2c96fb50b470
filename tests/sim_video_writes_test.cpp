// The map of video bytes the driver wrote, which the test pictures read:
// what it records in the simulated PC.
#include <gtest/gtest.h>

#include "sim/video_writes.hpp"
#include "tests/backend_compare.hpp"

namespace cgatest {
namespace {

TEST(SimVideoWrites, RecordsOnlyVideoMemoryAndOnlyWhileTracking) {
  sim::VideoWrites writes;
  writes.record(0xB8000);  // not tracking yet
  EXPECT_EQ(writes.map(), sim::VideoWrites::Map{});
  writes.setTracking(true);
  for (uint32_t address : {0xB7FFFu, 0xB8000u, 0xB9234u, 0xBBFFFu, 0xBC000u, 0x00000u,
                           0x1B8001u}) {  // past 1 MiB: address 0xB8001 again
    writes.record(address);
  }
  sim::VideoWrites::Map expected{};
  expected[0x0000] = expected[0x0001] = expected[0x1234] = expected[0x3FFF] = 1;
  EXPECT_EQ(FrameDifference(expected, writes.map()), "");
  writes.clear();
  EXPECT_EQ(writes.map(), sim::VideoWrites::Map{});
}

}  // namespace
}  // namespace cgatest
