// Every slot of the dispatch table is a far procedure that pops exactly its
// own argument words and keeps the host's BP, SI, DI and DS.
#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

// Inputs for a slot: zero for numbers, the smallest record for data.
std::vector<host::Value> QuietInputs(const host::SlotInfo& slot) {
  std::vector<host::Value> inputs;
  for (const host::ArgumentDecl& a : slot.args) {
    if (a.isOutput()) continue;
    switch (a.shown()) {
      case host::Shown::LengthPrefixedText:
      case host::Shown::NulTerminatedText:
        inputs.push_back(host::Value::record({0}));
        break;
      case host::Shown::Bytes:
        inputs.push_back(host::Value::record({0, 0}));
        break;
      case host::Shown::Words:
        inputs.push_back(host::Value::record({0, 0, 0, 0}));
        break;
      default:
        inputs.push_back(host::Value::of(0));
    }
  }
  return inputs;
}

TEST_F(DriverTest, EverySlotPopsItsWordsAndPreservesTheHostsRegisters) {
  Load();
  ASSERT_EQ(host::slots().size(), 52u);
  for (const host::SlotInfo& slot : host::slots()) {
    SCOPED_TRACE(slot.name);
    // invoke() checks the convention itself and throws when it is broken.
    EXPECT_NO_THROW(h().invoke(slot.slot, QuietInputs(slot)));
  }
}

TEST_F(DriverTest, RawCallsReturnWithTheStackBalancedAndDirectionFlagClear) {
  Load();
  const sim::Regs before = host::Host::defaultRegs();
  // Reserved takes three words and does nothing.
  const uint16_t words[] = {0x1111, 0x2222, 0x3333};
  const sim::Regs after = h().callSlot(18, words);
  EXPECT_EQ(after.sp, host::kStackTop);
  EXPECT_EQ(after.bp, before.bp);
  EXPECT_EQ(after.si, before.si);
  EXPECT_EQ(after.di, before.di);
  EXPECT_EQ(after.ds, before.ds);
  EXPECT_EQ(after.flags & sim::kDirectionFlag, 0);
}

TEST_F(DriverTest, ResultsComeBackInAxAlAndDxAx) {
  Load();
  EXPECT_EQ(h().invoke("GetColour", {}).value("AL"), 15u);
  EXPECT_EQ(h().invoke("GetScale", {}).value("AX"), 1u);
  EXPECT_EQ(h().invoke("GetSaveBuffer", {}).value("DX:AX"), 0u);  // nothing allocated yet
  const host::Outcome open = Open(1);
  EXPECT_EQ(open.value("AX"), 0u);
  const uint32_t segment = open.value("segment");
  EXPECT_EQ(h().invoke("GetSaveBuffer", {}).value("DX:AX"), segment << 16);
}

TEST_F(DriverTest, GetScreenLimitsWritesMaximumXThenMaximumYOpenOrNot) {
  Load();
  for (int open = 0; open < 2; ++open) {
    const host::Outcome out = h().invoke("GetScreenLimits", {});
    EXPECT_EQ(out.value("maxx"), 319u);
    EXPECT_EQ(out.value("maxy"), 199u);
    EXPECT_EQ(out.line("GetScreenLimits"), "GetScreenLimits maxx=319 maxy=199");
    if (open == 0) Open();
  }
}

}  // namespace
}  // namespace cgatest
