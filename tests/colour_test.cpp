// The drawing colour and the paint, XOR and highlight modes, seen through
// GetColour and the pixels PlotPixel writes.
#include <vector>

#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

// Checks the colour state through two results: the code GetColour returns in AL, and the byte a
// four-pixel FillRect leaves at the start of CGA memory. The fixture loads and opens the driver
// before each test. The table-driven cases replay a list of calls in order and then read both
// results, while the other tests cover read-back, the interrupt flag and reopening.
class ColourTest : public DriverTest {
 protected:
  void SetUp() override {
    Load();
    Open();
    h().invoke("SetClipWindow", {0, 0, 319, 199});
  }
  // Only SetColour receives its number; the one paired with a mode call is a placeholder and is
  // dropped.
  void Run(const std::vector<std::pair<std::string, int>>& ops) {
    for (const auto& [name, arg] : ops) {
      if (name == "SetColour") {
        h().invoke(name, {arg});
      } else {
        h().invoke(name, {});
      }
    }
  }
  // The fill byte in force: the first four pixels filled into a clear byte.
  int FillByte() {
    // Old pixels would mix into the result in XOR mode; over zero, XOR yields the fill byte
    // itself.
    pc().memory().write8(sim::kCgaMemory, 0);
    h().invoke("FillRect", {0, 0, 3, 0});
    return pc().memory().read8(sim::kCgaMemory);
  }
  int ColourCode() { return static_cast<int>(h().invoke("GetColour", {}).value("AL")); }
};

struct ColourCase {
  // Becomes the test's name suffix, so it must be unique and made of letters and digits.
  const char* what;
  std::vector<std::pair<std::string, int>> ops;
  int colourCode;
  // Four pixels of two bits each: 0x55 is value 1 four times, 0xAA value 2, 0xFF value 3.
  int fillByte;
};

class ColourRules : public ColourTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourRules, GiveTheColourCodeAndFillByte) {
  Run(GetParam().ops);
  EXPECT_EQ(ColourCode(), GetParam().colourCode);
  EXPECT_EQ(FillByte(), GetParam().fillByte);
}

// Colours 16 and 255 leave the earlier 9 in force, while 0x0103 counts as 3. A mode call alone
// never changes the code, and the highlight fill lasts until the next SetColour.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourRules,
    ::testing::Values(
        ColourCase{"AtLoad", {}, 15, 0xFF}, ColourCase{"Nine", {{"SetColour", 9}}, 2, 0x55},
        ColourCase{"Fourteen", {{"SetColour", 14}}, 6, 0xFF},
        ColourCase{"Four", {{"SetColour", 4}}, 4, 0xAA},
        ColourCase{"Sixteen", {{"SetColour", 9}, {"SetColour", 16}}, 2, 0x55},
        ColourCase{"TwoFiftyFive", {{"SetColour", 9}, {"SetColour", 255}}, 2, 0x55},
        ColourCase{"HighByteIgnored", {{"SetColour", 0x0103}}, 2, 0x55},
        ColourCase{"CodeReadBack", {{"SetColour", 15}}, 6, 0xFF},
        ColourCase{"HighlightThenFive", {{"SetHighlightMode", 0}, {"SetColour", 5}}, 6, 0xFF},
        ColourCase{"HighlightThenZero", {{"SetHighlightMode", 0}, {"SetColour", 0}}, 0, 0x00},
        ColourCase{"HighlightKeepsCode", {{"SetColour", 4}, {"SetHighlightMode", 0}}, 4, 0xFF},
        ColourCase{"XorAfterHighlightKeepsFill",
                   {{"SetColour", 4}, {"SetHighlightMode", 0}, {"SetXorMode", 0}},
                   4,
                   0xFF},
        ColourCase{"DefaultMapBackAfterXor",
                   {{"SetHighlightMode", 0}, {"SetXorMode", 0}, {"SetColour", 12}},
                   4,
                   0xAA},
        ColourCase{"PaintKeepsFill", {{"SetColour", 1}, {"SetPaintMode", 0}}, 2, 0x55}),
    [](const auto& info) { return std::string(info.param.what); });

// The code at load is 15, but setting 15 reads back as 6, so the first half compares only the
// fill.
TEST_F(ColourTest, ColourCodeReadBackSelectsTheSameColour) {
  h().invoke("SetColour", {static_cast<int>(ColourCode())});
  EXPECT_EQ(FillByte(), 0xFF);
  h().invoke("SetColour", {10});
  const int code = ColourCode();
  h().invoke("SetColour", {code});
  EXPECT_EQ(ColourCode(), code);
  EXPECT_EQ(FillByte(), 0x55);
}

TEST_F(ColourTest, ModeChangesHappenWithInterruptsOffAndLeaveThemOn) {
  for (const char* op : {"SetPaintMode", "SetXorMode", "SetHighlightMode"}) {
    SCOPED_TRACE(op);
    // Repeated in each pass because the previous call left interrupts on.
    pc().setInterruptsEnabled(false);  // a host that calls with interrupts off
    pc().clearLog();
    h().invoke(op, {});
    ASSERT_EQ(pc().log().size(), 2u);
    EXPECT_EQ(pc().log()[0].kind, sim::ServiceCall::Kind::Cli);
    EXPECT_EQ(pc().log()[1].kind, sim::ServiceCall::Kind::Sti);
    EXPECT_TRUE(pc().interruptsEnabled());
  }
}

TEST_F(ColourTest, OpenDisplayEndsInPaintModeWithTheDefaultMap) {
  h().invoke("SetHighlightMode", {});
  Open();
  // Under the highlight map a nonzero colour such as 5 reads back as 6, so 2 shows the default
  // map.
  h().invoke("SetColour", {1});
  EXPECT_EQ(ColourCode(), 2);
  // Paint: filling the same pixels twice keeps them.
  FillByte();
  // In XOR mode this second fill would turn 0x55 back into 0.
  h().invoke("FillRect", {0, 0, 3, 0});
  EXPECT_EQ(pc().memory().read8(sim::kCgaMemory), 0x55);
}

}  // namespace
}  // namespace cgatest
