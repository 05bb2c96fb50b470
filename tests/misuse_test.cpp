// What the driver does with the mistakes a real host makes, one test for
// each row of the misuse table in docs/host-interface.md that no other
// test backs: calls before OpenDisplay, a failed OpenDisplay, a block of
// only the load module with the host's own block right after it, and a
// host stack with room for the call alone.
#include <algorithm>

#include "host/mz.hpp"
#include "tests/driver_fixture.hpp"
#include "tests/raw_call.hpp"

namespace cgatest {
namespace {

using Misuse = DriverTest;

// Every slot but OpenDisplay, in slot order, on a driver never opened: the
// BIOS is never asked for anything, so the text mode stays, and nothing is
// written but video memory (the text screen's) and the call's records.
TEST_F(Misuse, CallsBeforeOpenDisplayKeepTheTextModeAndWriteOnlyVideoMemory) {
  Load();
  h().invoke("SetClipWindow", {0, 0, 319, 199});
  pc().clearLog();
  for (const SceneCall& c : DeepStackScene()) {
    if (c.name != "OpenDisplay") h().invoke(c.name, c.inputs);
  }
  for (const host::SlotInfo& slot : host::slots()) {
    if (slot.slot == 0) continue;
    h().resetRecords();
    const RawCall call = QuietCall(h(), slot.slot);
    h().callSlot(slot.slot, call.words, call.records);
  }
  for (const sim::ServiceCall& request : pc().log()) {
    EXPECT_NE(request.kind, sim::ServiceCall::Kind::Int10) << "a BIOS video request";
  }
  EXPECT_EQ(pc().bios().mode(), 3);
  const Frame frame = h().frame();
  EXPECT_NE(std::count(frame.begin(), frame.end(), 0), static_cast<long>(frame.size()))
      << "the drawing calls wrote video memory";
}

// OpenDisplay with too little memory for either block: status 8, and yet
// the display is in mode 4. CloseDisplay brings the host's mode back.
TEST_F(Misuse, AFailedOpenDisplayStillSetsModeFourForCloseDisplayToUndo) {
  Load();
  const uint16_t largest = pc().dos().largestFree();
  ASSERT_TRUE(pc().dos().allocate(static_cast<uint16_t>(largest - 100)).ok);
  EXPECT_EQ(h().invoke("OpenDisplay", {4}).value("status"), 8u);
  EXPECT_EQ(pc().bios().mode(), 4);
  EXPECT_TRUE(pc().driverBlocks().empty());
  h().invoke("CloseDisplay", {});
  EXPECT_EQ(pc().bios().mode(), 3);
}

// The host's block right after an image block of exactly the load module,
// without the extra paragraphs its header asks for: no call, from the
// load entry on, changes a byte of it or of its control block, and no call
// writes outside its areas (the guard's faults fail the test).
TEST_F(Misuse, ABlockOfOnlyTheLoadModuleLeavesTheHostsBlockAfterItAlone) {
  const host::MzModule module = host::parseMz(backend_->image());
  const auto moduleParagraphs = static_cast<uint16_t>((module.loadModule.size() + 15) / 16);
  // A hole of exactly the load module at the start of free memory, and the
  // host's block after it: the image's block takes the hole.
  constexpr uint16_t kNextParagraphs = 512;
  const sim::DosReply hole = pc().dos().allocate(moduleParagraphs);
  const sim::DosReply next = pc().dos().allocate(kNextParagraphs);
  ASSERT_TRUE(hole.ok && next.ok);
  ASSERT_EQ(next.ax, hole.ax + moduleParagraphs + 1);
  ASSERT_TRUE(pc().dos().release(hole.ax).ok);
  const uint32_t nextBegin = sim::linear(static_cast<uint16_t>(next.ax - 1), 0);
  const uint32_t nextBytes = 16u * (kNextParagraphs + 1);
  for (uint32_t i = 16; i < nextBytes; ++i) {
    pc().memory().write8(nextBegin + i, static_cast<uint8_t>(i * 37 + 11));
  }
  std::vector<uint8_t> held(nextBytes);
  pc().memory().readBytes(nextBegin, held);
  const auto unchanged = [&](const std::string& after) {
    std::vector<uint8_t> now(nextBytes);
    pc().memory().readBytes(nextBegin, now);
    const auto [changed, _] = std::mismatch(now.begin(), now.end(), held.begin());
    EXPECT_EQ(changed, now.end()) << after << " changed the host's block at offset "
                                  << changed - now.begin() << " of its control block";
  };

  host::LoadOptions options;
  options.magic = cga::kMagicColours;  // the resize to the resident size is refused
  options.blockParagraphs = moduleParagraphs;
  const host::LoadOutcome load = h().load(options);
  ASSERT_EQ(load.imageSegment, hole.ax);
  EXPECT_EQ(load.blockParagraphs, moduleParagraphs);
  unchanged("the load entry");
  for (const SceneCall& c : DeepStackScene()) {
    h().invoke(c.name, c.inputs);
    unchanged(c.name);
  }
  for (const host::SlotInfo& slot : host::slots()) {
    h().resetRecords();
    const RawCall call = QuietCall(h(), slot.slot);
    h().callSlot(slot.slot, call.words, call.records);
    unchanged(slot.name);
  }
}

// A host whose stack has room for the pushed words and the return address
// and nothing below them: the bytes under its SS:SP, a control block and
// another program's block here, stay as they were through every slot.
TEST_F(Misuse, AHostStackWithRoomForTheCallAloneIsNotWrittenBelowIt) {
  Load();
  Open(4);
  h().invoke("SetClipWindow", {0, 0, 319, 199});
  const sim::DosReply below = pc().dos().allocate(16);
  const sim::DosReply stack = pc().dos().allocate(4);
  ASSERT_TRUE(below.ok && stack.ok);
  ASSERT_EQ(stack.ax, below.ax + 17);
  const uint32_t belowBegin = sim::linear(below.ax, 0);
  for (uint32_t i = 0; i < 256; ++i) pc().memory().write8(belowBegin + i, 0xC3);
  std::vector<uint8_t> held(256 + 16);  // the block below and the stack's control block
  pc().memory().readBytes(belowBegin, held);
  for (const host::SlotInfo& slot : host::slots()) {
    SCOPED_TRACE(slot.name);
    h().resetRecords();
    const RawCall call = QuietCall(h(), slot.slot);
    // SS is the block below's segment; the words and the return address
    // end at the stack block's first byte.
    const auto top = static_cast<uint16_t>(held.size() + 4 + 2 * call.words.size());
    CallOnStack(h(), call, below.ax, top);
    std::vector<uint8_t> now(held.size());
    pc().memory().readBytes(belowBegin, now);
    EXPECT_EQ(now, held);
  }
}

}  // namespace
}  // namespace cgatest
