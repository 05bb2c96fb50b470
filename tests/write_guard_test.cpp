// The write guard catches a driver write outside the areas a call may touch.
#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

TEST_F(DriverTest, WriteThroughAPointerTheCallWasNotHandedIsAFault) {
  Load();
  // GetScreenLimits with destinations in host memory that the host did not
  // hand over as records of the call.
  const host::FarAddress stray = h().reserve(4, 0x77);
  const uint16_t words[] = {stray.segment, stray.offset, stray.segment,
                            static_cast<uint16_t>(stray.offset + 2)};
  h().callSlot(6, words);
  ASSERT_EQ(pc().guard().faults().size(), 4u);  // four bytes
  const sim::GuardFault& first = pc().guard().faults()[0];
  EXPECT_EQ(first.address, stray.linear());
  EXPECT_EQ(first.operation, "GetScreenLimits");
  EXPECT_NE(first.describe().find("GetScreenLimits"), std::string::npos);
  EXPECT_EQ(pc().memory().read16(stray.segment, stray.offset), 0x7777);  // dropped
  pc().guard().clearFaults();
}

}  // namespace
}  // namespace cgatest
