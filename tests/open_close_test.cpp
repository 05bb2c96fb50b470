// Opening and closing the display: the BIOS video mode, the two DOS blocks
// and the StatusByte outcomes.
#include <algorithm>
#include <vector>

#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

using Kind = sim::ServiceCall::Kind;

// The video requests in the log, as "AH" or "AH:detail" strings.
std::vector<std::string> VideoRequests(const sim::Pc& pc) {
  std::vector<std::string> out;
  char buf[32];
  for (const sim::ServiceCall& c : pc.log()) {
    if (c.kind != Kind::Int10) continue;
    std::snprintf(buf, sizeof buf, "%02X:%04X:%04X:%04X", c.in.ah(), c.in.ax, c.in.bx, c.in.dx);
    out.push_back(buf);
  }
  return out;
}

uint16_t BlockSize(const sim::Pc& pc, uint16_t segment) {
  return pc.memory().read16(static_cast<uint16_t>(segment - 1), 3);
}

// Segments of the driver's blocks by size: the table (if any) and SaveBuffer.
std::vector<uint16_t> DriverBlockSizes(const sim::Pc& pc) {
  std::vector<uint16_t> sizes;
  for (uint16_t s : pc.driverBlocks()) sizes.push_back(BlockSize(pc, s));
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

TEST_F(DriverTest, OpenDisplaySetsModeFourPaletteZeroAndAllocatesBothBlocksAtTheTop) {
  Load();
  const uint16_t largestBefore = pc().dos().largestFree();
  pc().clearLog();
  const host::Outcome out = Open(4);

  EXPECT_EQ(pc().bios().mode(), 4);
  EXPECT_EQ(pc().bios().palette(), 0);
  EXPECT_EQ(VideoRequests(pc()), (std::vector<std::string>{"0F:0F00:0000:0000", "00:0004:0000:0000",
                                                           "0B:0B00:0100:0000"}));

  // The table for factor 4: 1,280 entries in 161 paragraphs, at the top;
  // SaveBuffer right below it; the space below both stays free. Above each
  // block DOS leaves the header of an empty block: the filler leaves n + 1
  // paragraphs and DOS splits off the one it does not need.
  ASSERT_EQ(pc().driverBlocks().size(), 2u);
  const uint16_t table = pc().driverBlocks()[0];
  const uint16_t save = pc().driverBlocks()[1];
  EXPECT_EQ(BlockSize(pc(), table), 161);
  EXPECT_EQ(table + 161 + 1, sim::kTopOfConventional);
  EXPECT_EQ(BlockSize(pc(), save), 1024);
  EXPECT_EQ(save + 1024 + 1, table - 1);
  char line[64];
  std::snprintf(line, sizeof line, "OpenDisplay AX=0 status=0 segment=0x%04X", save);
  EXPECT_EQ(out.line("OpenDisplay"), line);
  EXPECT_EQ(pc().dos().largestFree(), largestBefore - (161 + 2) - (1024 + 2));

  for (uint16_t i = 0; i < 161 * 8; ++i) {
    ASSERT_EQ(pc().memory().read16(table, static_cast<uint16_t>(2 * i)), i) << "entry " << i;
  }
  EXPECT_EQ(h().invoke("GetScale", {}).value("AX"), 1u);

  // DeviceInfo, as the host reads it through the image start, now names
  // SaveBuffer and its upper half.
  const uint16_t image = h().imageSegment();
  const uint16_t info = static_cast<uint16_t>(pc().memory().read16(image, 3) - 16);
  EXPECT_EQ(pc().memory().read16(image, info + 8), 0);
  EXPECT_EQ(pc().memory().read16(image, info + 10), save);
  EXPECT_EQ(pc().memory().read16(image, info + 12), 0x2000);
  EXPECT_EQ(pc().memory().read16(image, info + 14), save);
}

struct TableCase {
  int factor;
  std::vector<uint16_t> blockSizes;  // sorted, SaveBuffer included
};

class TableSizes : public DriverTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableSizes, FollowTheLargestFactor) {
  Load();
  Open(GetParam().factor);
  EXPECT_EQ(DriverBlockSizes(pc()), GetParam().blockSizes);
}

INSTANTIATE_TEST_SUITE_P(Factors, TableSizes,
                         ::testing::Values(TableCase{1, {1024}}, TableCase{4, {161, 1024}},
                                           TableCase{102, {1024, 4081}},
                                           TableCase{103, {1024, 4097}},
                                           TableCase{500, {1024, 4097}},
                                           TableCase{0, {1024, 4097}}));

TEST_F(DriverTest, FullTableHoldsTheIdentityUpToTheLastEntryOfItsSegment) {
  Load();
  Open(103);
  uint16_t table = 0;
  for (uint16_t s : pc().driverBlocks()) {
    if (BlockSize(pc(), s) == 4097) table = s;
  }
  ASSERT_NE(table, 0);
  for (uint32_t i = 0; i < 32768; i += 97) {
    ASSERT_EQ(pc().memory().read16(table, static_cast<uint16_t>(2 * i)), i);
  }
  EXPECT_EQ(pc().memory().read16(table, 0xFFFE), 32767);
}

TEST_F(DriverTest, AllocBuffersKeepsATableItAlreadyHolds) {
  Load();
  Open(2);
  EXPECT_EQ(DriverBlockSizes(pc()), (std::vector<uint16_t>{81, 1024}));
  const host::Outcome again = h().invoke("AllocBuffers", {8});
  EXPECT_EQ(again.value("status"), 0u);
  EXPECT_EQ(again.value("segment"), h().invoke("GetSaveBuffer", {}).value("DX:AX") >> 16);
  EXPECT_EQ(DriverBlockSizes(pc()), (std::vector<uint16_t>{81, 1024}));
}

TEST_F(DriverTest, CloseRestoresTheModeFromBeforeTheFirstOpenAndFreesEverything) {
  Load();
  pc().bios().selectPage(2);
  const uint32_t freeBefore = pc().dos().freeParagraphs();
  Open(4);
  pc().clearLog();
  Open(4);  // already open: the mode is not asked again
  EXPECT_TRUE(VideoRequests(pc()).empty());
  EXPECT_EQ(DriverBlockSizes(pc()), (std::vector<uint16_t>{161, 1024}));

  pc().clearLog();
  h().invoke("CloseDisplay", {});
  EXPECT_EQ(VideoRequests(pc()), (std::vector<std::string>{"00:0003:0000:0000", "05:0502:0000:0000",
                                                           "02:0200:0200:0000"}));
  EXPECT_EQ(pc().bios().mode(), 3);
  EXPECT_EQ(pc().bios().page(), 2);
  EXPECT_EQ(pc().bios().cursor(2), (sim::CursorPosition{0, 0}));
  EXPECT_TRUE(pc().driverBlocks().empty());
  EXPECT_EQ(pc().dos().freeParagraphs(), freeBefore);
  EXPECT_EQ(h().invoke("GetSaveBuffer", {}).value("DX:AX"), 0u);
}

TEST_F(DriverTest, CloseOnAClosedDisplayWithNoBuffersAsksNothing) {
  Load();
  pc().clearLog();
  h().invoke("CloseDisplay", {});
  h().invoke("FreeBuffers", {});
  EXPECT_TRUE(pc().log().empty());
  EXPECT_EQ(pc().bios().mode(), 3);
}

TEST_F(DriverTest, FreeBuffersKeepsTheDisplayOpenAndAllocBuffersTakesThemBack) {
  Load();
  Open(4);
  h().invoke("FreeBuffers", {});
  EXPECT_TRUE(pc().driverBlocks().empty());
  EXPECT_EQ(pc().bios().mode(), 4);
  const host::Outcome out = h().invoke("AllocBuffers", {4});
  EXPECT_EQ(out.value("status"), 0u);
  EXPECT_EQ(DriverBlockSizes(pc()), (std::vector<uint16_t>{161, 1024}));
}

// The driver loaded with only so many paragraphs of memory left free, in
// one block: the host holds the rest.
class ShortOfMemory : public DriverTest {
 protected:
  explicit ShortOfMemory(uint16_t paragraphs) : paragraphs_(paragraphs) {}
  void SetUp() override {
    Load();
    const uint16_t largest = pc().dos().largestFree();
    ASSERT_GT(largest, paragraphs_ + 1);
    ASSERT_TRUE(pc().dos().allocate(static_cast<uint16_t>(largest - paragraphs_ - 1)).ok);
    ASSERT_EQ(pc().dos().largestFree(), paragraphs_);
  }
  uint16_t paragraphs_;
};

// Room for SaveBuffer (1,024 paragraphs) but not for a table of 4,097.
class RoomForSaveBufferOnly : public ShortOfMemory {
 protected:
  RoomForSaveBufferOnly() : ShortOfMemory(2500) {}
};

TEST_F(RoomForSaveBufferOnly, OpenReportsEightYetSetsTheModeAndHoldsSaveBuffer) {
  const host::Outcome out = h().invoke("OpenDisplay", {103});
  EXPECT_EQ(out.value("status"), 8u);
  EXPECT_EQ(pc().bios().mode(), 4);
  EXPECT_EQ(DriverBlockSizes(pc()), (std::vector<uint16_t>{1024}));
  EXPECT_EQ(out.value("segment"), pc().driverBlocks()[0]);
}

TEST_F(RoomForSaveBufferOnly, AllocBuffersStopsAtTheFailedTableAndLeaksNothing) {
  const uint32_t freeBefore = pc().dos().freeParagraphs();
  const host::Outcome out = h().invoke("AllocBuffers", {103});
  EXPECT_EQ(out.value("status"), 8u);
  EXPECT_TRUE(pc().driverBlocks().empty());  // no SaveBuffer after a failed table
  EXPECT_EQ(pc().dos().freeParagraphs(), freeBefore);
}

class NoRoomForSaveBuffer : public ShortOfMemory {
 protected:
  NoRoomForSaveBuffer() : ShortOfMemory(600) {}
};

TEST_F(NoRoomForSaveBuffer, StatusIsTheDosCodeAndTheDestinationIsUnchanged) {
  const uint32_t freeBefore = pc().dos().freeParagraphs();
  const uint8_t sentinel[] = {0xEE, 0xEE, 0xEE};
  const host::FarAddress dest = h().place(sentinel);  // word, then the status byte
  const host::FarAddress status{dest.segment, static_cast<uint16_t>(dest.offset + 2)};
  const uint16_t words[] = {dest.segment, dest.offset, 1, status.segment, status.offset};
  const sim::AddressRange records[] = {{dest.linear(), 3}};
  h().callSlot(0, words, records);
  EXPECT_EQ(pc().memory().read8(status.linear()), 8);
  EXPECT_EQ(pc().memory().read16(dest.segment, dest.offset), 0xEEEE);
  EXPECT_EQ(pc().bios().mode(), 4);
  EXPECT_EQ(h().invoke("GetSaveBuffer", {}).value("DX:AX"), 0u);
  EXPECT_EQ(pc().dos().freeParagraphs(), freeBefore);
}

TEST_F(DriverTest, DamagedMemoryChainIsReportedAsSeven) {
  Load();
  // The control block after the image's block.
  const uint16_t image = h().imageSegment();
  const uint16_t next = static_cast<uint16_t>(image + BlockSize(pc(), image));
  pc().memory().write8(next, 0, 'X');
  const host::Outcome out = h().invoke("OpenDisplay", {1});
  EXPECT_EQ(out.value("status"), 7u);
  EXPECT_EQ(out.value("segment"), 0u);
  EXPECT_EQ(pc().bios().mode(), 4);
  EXPECT_EQ(h().invoke("GetSaveBuffer", {}).value("DX:AX"), 0u);
}

}  // namespace
}  // namespace cgatest
