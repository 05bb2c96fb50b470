// The colours the adapter shows: the driver's OpenDisplay leaves the CGA
// colour-select register (3D9h) as the PC BIOS sets it for palette 0, the
// intensified set, and CloseDisplay's mode set brings back 30h.
#include <gtest/gtest.h>

#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

using ColourSelect = DriverTest;

TEST_F(ColourSelect, OpenDisplayLeavesPaletteZeroIntensifiedOnABlackBackground) {
  Load();
  EXPECT_EQ(pc().bios().colourSelect(), 0x30) << "the power-on text mode";
  Open(1);
  EXPECT_EQ(pc().bios().mode(), 4);
  EXPECT_EQ(pc().bios().colourSelect(), 0x10) << "light green, light red, yellow";
  h().invoke("CloseDisplay", {});
  EXPECT_EQ(pc().bios().mode(), 3);
  EXPECT_EQ(pc().bios().colourSelect(), 0x30);
}

}  // namespace
}  // namespace cgatest
