/*
 * Drives the simulated PC as a program would, by loading registers, raising an interrupt and
 * checking what comes back. SimPc lays out DOS memory and wraps the memory services; its tests
 * look at both the returned registers and the state behind them. SimPcGuard adds a driver image
 * and opens guarded calls, during which the driver's writes, frees and resizes are limited to its
 * own areas. Whether a block counts as the driver's depends on when it was allocated, so the order
 * of allocate, beginCall and endCall matters in those tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/pc.hpp"

namespace sim {
namespace {

// Segments count 16-byte paragraphs. The first control block sits one paragraph below the host's
// PSP, as each block's header sits just below its memory.
constexpr uint16_t kFirstMcb = 0x00FF;
constexpr uint16_t kHostPsp = 0x0100;
constexpr uint16_t kHostParagraphs = 0x1000;
// 0x0100 + 0x1000 = 0x1100 holds the free block's header, so the memory itself starts at 0x1101.
constexpr uint16_t kArena = kHostPsp + kHostParagraphs + 1;  // first free segment
constexpr uint16_t kArenaParagraphs = 0x4000;

Regs withAx(uint16_t ax) {
  Regs regs;
  regs.ax = ax;
  return regs;
}

class SimPc : public testing::Test {
 protected:
  SimPc() { pc.dos().layout(kFirstMcb, kHostPsp, kHostParagraphs, kArenaParagraphs); }

  // The registers come in by value and the interrupt changes this copy, so a test can still
  // compare its own input with the result.
  Regs call(uint8_t vector, Regs regs) {
    pc.interrupt(vector, regs);
    return regs;
  }
  Regs allocate(uint16_t paragraphs) {
    Regs regs = withAx(0x4800);
    regs.bx = paragraphs;
    return call(0x21, regs);
  }
  Regs release(uint16_t segment) {
    Regs regs = withAx(0x4900);
    regs.es = segment;
    return call(0x21, regs);
  }
  Regs resize(uint16_t segment, uint16_t paragraphs) {
    Regs regs = withAx(0x4A00);
    regs.es = segment;
    regs.bx = paragraphs;
    return call(0x21, regs);
  }

  Pc pc;
};

// DOS memory services through interrupt 21h.

TEST_F(SimPc, AllocateReturnsTheSegmentWithCarryClear) {
  Regs in = withAx(0x4800);
  in.bx = 0x10;
  // Carry is set beforehand so that the test proves success clears it, rather than leaving it as
  // it was.
  in.flags |= kCarryFlag;
  const Regs out = call(0x21, in);
  EXPECT_FALSE(out.carry());
  EXPECT_EQ(out.ax, kArena);
  EXPECT_EQ(out.bx, 0x10);
  EXPECT_EQ(out.flags & kInterruptFlag, kInterruptFlag);
}

TEST_F(SimPc, FailedAllocateSetsCarryWithErrorAndLargestBlock) {
  const Regs out = allocate(0xFF00);
  EXPECT_TRUE(out.carry());
  EXPECT_EQ(out.ax, kDosErrorNoMemory);
  EXPECT_EQ(out.bx, kArenaParagraphs);
}

TEST_F(SimPc, ReleaseTakesTheSegmentFromEs) {
  const uint16_t segment = allocate(0x10).ax;
  EXPECT_FALSE(release(segment).carry());
  EXPECT_EQ(pc.dos().largestFree(), kArenaParagraphs);

  Regs bad = withAx(0x4900);
  // Three paragraphs into the freed range is no block's start, so DOS refuses it. BX must survive,
  // since a failed release has no size to report.
  bad.es = static_cast<uint16_t>(segment + 3);
  bad.bx = 0x1234;
  const Regs out = call(0x21, bad);
  EXPECT_TRUE(out.carry());
  EXPECT_EQ(out.ax, kDosErrorBadBlock);
  EXPECT_EQ(out.bx, 0x1234);
}

TEST_F(SimPc, ResizeReportsTheLargestPossibleSizeOnFailure) {
  const uint16_t segment = allocate(0x10).ax;
  // This second block stands right after the first and stops its growth; without it the first
  // could expand into the rest of the arena and the resize to 0x20 would succeed.
  allocate(0x10);
  EXPECT_FALSE(resize(segment, 8).carry());
  const Regs out = resize(segment, 0x20);
  EXPECT_TRUE(out.carry());
  EXPECT_EQ(out.ax, kDosErrorNoMemory);
  EXPECT_EQ(out.bx, 0x10);  // its 8 paragraphs, the freed 7 and a header
}

TEST_F(SimPc, DamagedChainIsError7) {
  // The paragraph below the arena is the free block's header, and its first byte is the signature
  // that DOS checks when it walks the chain.
  pc.memory().write8(kArena - 1, 0, 'X');
  const Regs out = allocate(1);
  EXPECT_TRUE(out.carry());
  EXPECT_EQ(out.ax, kDosErrorDamagedChain);
}

TEST_F(SimPc, PrintStringReadsDsDx) {
  const std::string text = "CGA driver\r\n$";
  // The text starts at offset 7 so that ignoring DX would be noticed. The '$' ends the string and
  // is not printed.
  for (size_t i = 0; i < text.size(); ++i) {
    pc.memory().write8(0x2000, static_cast<uint16_t>(0x0007 + i), static_cast<uint8_t>(text[i]));
  }
  Regs in = withAx(0x0900);
  in.ds = 0x2000;
  in.dx = 0x0007;
  call(0x21, in);
  EXPECT_EQ(pc.dos().console(), "CGA driver\r\n");
}

// BIOS video services through interrupt 10h.

TEST_F(SimPc, SetModeThenGetModeReportsModeColumnsAndPage) {
  // Video memory is filled first so that the zero read below can only come from the mode set
  // clearing it.
  pc.memory().fill(kCgaMemory, kCgaMemorySize, 0x55);
  call(0x10, withAx(0x0004));
  EXPECT_EQ(pc.bios().mode(), 4);
  EXPECT_EQ(pc.memory().read8(kCgaMemory + 0x1234), 0);

  Regs query = withAx(0x0F00);
  // With BX all ones, BH has to be overwritten by the page number while BL has to stay 0xFF.
  query.bx = 0xFFFF;
  Regs out = call(0x10, query);
  EXPECT_EQ(out.al(), 4);
  EXPECT_EQ(out.ah(), 40);
  EXPECT_EQ(out.bh(), 0);
  EXPECT_EQ(out.bl(), 0xFF);  // untouched

  call(0x10, withAx(0x0003));
  // The page is chosen after the mode is set, and the query must return it in BH beside the 80
  // columns of mode 3.
  call(0x10, withAx(0x0502));
  out = call(0x10, withAx(0x0F00));
  EXPECT_EQ(out.al(), 3);
  EXPECT_EQ(out.ah(), 80);
  EXPECT_EQ(out.bh(), 2);
}

TEST_F(SimPc, PaletteServiceUsesBhToPickTheForm) {
  Regs in = withAx(0x0B00);
  // BH = 1 sends BL = 1 to the palette; the next call's BH = 0 sends BL = 6 to the background.
  // Both values must hold afterwards, so neither form may disturb the other.
  in.bx = 0x0101;
  call(0x10, in);
  in.bx = 0x0006;
  call(0x10, in);
  EXPECT_EQ(pc.bios().palette(), 1);
  EXPECT_EQ(pc.bios().background(), 6);
}

TEST_F(SimPc, SetCursorTakesPageRowAndColumn) {
  Regs in = withAx(0x0200);
  in.bx = 0x0300;
  // DH is the row and DL the column: 0x0A14 gives row 10, column 20. BH = 3 names the page, and
  // page 0 must keep its default cursor.
  in.dx = 0x0A14;
  call(0x10, in);
  EXPECT_EQ(pc.bios().cursor(3), (CursorPosition{10, 20}));
  EXPECT_EQ(pc.bios().cursor(0), CursorPosition{});
}

TEST_F(SimPc, UnknownFunctionsAndVectorsChangeNothing) {
  struct Case {
    uint8_t vector;
    uint16_t ax;
  };
  const Case cases[] = {{0x10, 0x0E41}, {0x10, 0x1000}, {0x21, 0x3000},
                        {0x21, 0x4C00}, {0x16, 0x0000}, {0x33, 0x0000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.vector} << " ax=" << c.ax);
    Regs in = withAx(c.ax);
    in.bx = 0x1111;
    in.dx = 0x2222;
    const Regs out = call(c.vector, in);
    EXPECT_EQ(out.ax, in.ax);
    EXPECT_EQ(out.bx, in.bx);
    EXPECT_EQ(out.dx, in.dx);
    EXPECT_EQ(out.flags, in.flags);
    EXPECT_EQ(pc.bios().mode(), 3);
    EXPECT_EQ(pc.dos().largestFree(), kArenaParagraphs);
  }
}

// The log of service requests.

TEST_F(SimPc, LogKeepsEveryRequestInOrderWithRegistersInAndOut) {
  call(0x10, withAx(0x0F00));
  pc.setInterruptsEnabled(false);
  EXPECT_FALSE(pc.interruptsEnabled());
  pc.setInterruptsEnabled(true);
  EXPECT_TRUE(pc.interruptsEnabled());
  allocate(0x10);
  call(0x33, withAx(0));  // not a service of this machine

  const std::vector<ServiceCall>& log = pc.log();
  // Five actions are requested but vector 0x33 leaves no entry. Switching interrupts off and on is
  // logged in line with the services.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].kind, ServiceCall::Kind::Int10);
  EXPECT_EQ(log[0].in.ax, 0x0F00);
  // AH holds the 80 columns (0x50) and AL holds mode 3, which together make 0x5003.
  EXPECT_EQ(log[0].out.ax, 0x5003);
  EXPECT_EQ(log[1].kind, ServiceCall::Kind::Cli);
  EXPECT_EQ(log[2].kind, ServiceCall::Kind::Sti);
  EXPECT_EQ(log[3].kind, ServiceCall::Kind::Int21);
  EXPECT_EQ(log[3].in.ax, 0x4800);
  EXPECT_EQ(log[3].in.bx, 0x10);
  EXPECT_EQ(log[3].out.ax, kArena);

  pc.clearLog();
  EXPECT_TRUE(pc.log().empty());
}

// The write guard.

constexpr uint16_t kImageParagraphs = 0x100;

class SimPcGuard : public SimPc {
 protected:
  SimPcGuard() {
    // The image is allocated before any guarded call, so it is writable through setDriverImage
    // alone and does not appear in driverBlocks().
    image = allocate(kImageParagraphs).ax;
    pc.setDriverImage(image);
  }

  void beginCall(std::vector<AddressRange> records = {}) {
    // The ranges move into the fixture first because the parameter is gone when this function
    // returns, while the guard still needs them.
    callRecords = std::move(records);
    pc.guard().beginCall("DrawLine", callRecords);
  }

  uint16_t image = 0;
  std::vector<AddressRange> callRecords;  // the guard watches them until the call ends
};

struct AccessCase {
  const char* what;
  uint32_t address;
  bool allowed;
};

TEST_F(SimPcGuard, AllowsOnlyTheDriversAreasDuringACall) {
  const uint32_t imageStart = linear(image, 0);
  const uint32_t imageEnd = imageStart + kImageParagraphs * 16;
  // The second record crosses the top of memory: its four bytes are 0xFFFFE, 0xFFFFF, 0 and 1, so
  // address 2 is the first one refused.
  beginCall({AddressRange{0x01234, 4}, AddressRange{0xFFFFE, 4}});
  const AccessCase cases[] = {
      {"frame start", 0xB8000, true},
      {"frame end", 0xBBFFF, true},
      {"after the frame", 0xBC000, false},
      {"before the frame", 0xB7FFF, false},
      {"image start", imageStart, true},
      {"image end", imageEnd - 1, true},
      {"image control block", imageStart - 16, false},
      {"after the image", imageEnd, false},
      {"record start", 0x01234, true},
      {"record end", 0x01237, true},
      {"after the record", 0x01238, false},
      {"record before the wrap", 0xFFFFF, true},
      {"record after the wrap", 0x00001, true},
      {"past the wrapped record", 0x00002, false},
      {"host memory", linear(kHostPsp, 0x0100), false},
      {"interrupt table", 0x00084, false},
  };
  for (const AccessCase& c : cases) {
    EXPECT_EQ(pc.driverMayWrite(c.address), c.allowed) << c.what;
  }
}

TEST_F(SimPcGuard, AllowsEverythingOutsideAGuardedCall) {
  EXPECT_TRUE(pc.driverMayWrite(0x00084));
  pc.guard().setEnabled(false);
  // The call is opened while the guard is off, yet switching the guard on in the middle of it
  // applies the limits at once.
  beginCall();
  EXPECT_TRUE(pc.driverMayWrite(0x00084));
  pc.guard().setEnabled(true);
  EXPECT_FALSE(pc.driverMayWrite(0x00084));
  pc.guard().endCall();
  EXPECT_TRUE(pc.driverMayWrite(0x00084));
  EXPECT_TRUE(pc.guard().records().empty());
}

TEST_F(SimPcGuard, DeniedWriteIsDroppedAndRecordedWithTheOperation) {
  beginCall();
  pc.driverWrite8(0x1A2B3, 0x99);
  pc.driverWrite8(0xB8010, 0x42);
  pc.guard().endCall();
  pc.driverWrite8(0x1A2B4, 0x77);  // outside a call: not the guard's business

  EXPECT_EQ(pc.memory().read8(0x1A2B3u), 0);
  EXPECT_EQ(pc.memory().read8(0xB8010u), 0x42);
  EXPECT_EQ(pc.memory().read8(0x1A2B4u), 0x77);
  ASSERT_EQ(pc.guard().faults().size(), 1u);
  const GuardFault& fault = pc.guard().faults()[0];
  EXPECT_EQ(fault.address, 0x1A2B3u);
  EXPECT_EQ(fault.operation, "DrawLine");
  // The segment in the message is the address without its last hex digit and the offset is that
  // digit: 0x1A2B3 becomes 1A2B:0003.
  EXPECT_EQ(fault.describe(), "write to 0x1A2B3 (1A2B:0003) outside the areas DrawLine may write");

  pc.guard().clearFaults();
  EXPECT_TRUE(pc.guard().faults().empty());
}

TEST_F(SimPcGuard, ImageAreaFollowsItsControlBlock) {
  const uint32_t lastParagraph = linear(image, (kImageParagraphs - 1) * 16);
  // Halving the block to 0x80 paragraphs leaves offsets 0 to 0x7FF writable. The guard must follow
  // the new size, not the one in force when the image was set.
  EXPECT_FALSE(resize(image, kImageParagraphs / 2).carry());
  beginCall();
  EXPECT_FALSE(pc.driverMayWrite(lastParagraph));
  EXPECT_TRUE(pc.driverMayWrite(linear(image, kImageParagraphs / 2 * 16 - 1)));
}

TEST_F(SimPcGuard, BlocksAllocatedInACallAreTheDriversUntilFreed) {
  const uint16_t before = allocate(0x10).ax;  // outside a call: not the driver's
  beginCall();
  // 0x20 paragraphs are 0x200 bytes, so offset 0x1FF is the last one the driver may write.
  const uint16_t mine = allocate(0x20).ax;
  Regs failed = allocate(0xFF00);
  EXPECT_TRUE(failed.carry());
  EXPECT_EQ(pc.driverBlocks(), std::vector<uint16_t>{mine});
  EXPECT_TRUE(pc.driverMayWrite(linear(mine, 0)));
  EXPECT_TRUE(pc.driverMayWrite(linear(mine, 0x1FF)));
  EXPECT_FALSE(pc.driverMayWrite(linear(mine, 0x200)));
  EXPECT_FALSE(pc.driverMayWrite(linear(before, 0)));
  pc.guard().endCall();

  // A failed release forgets nothing; the host's release of the block does.
  EXPECT_TRUE(release(static_cast<uint16_t>(mine + 1)).carry());
  EXPECT_EQ(pc.driverBlocks().size(), 1u);
  EXPECT_FALSE(release(mine).carry());
  EXPECT_TRUE(pc.driverBlocks().empty());
  beginCall();
  EXPECT_FALSE(pc.driverMayWrite(linear(mine, 0)));
}

// During a guarded call DOS frees and resizes the driver's blocks only:
// any other block is refused as a segment that starts no block is, and the
// chain stays as it was.
TEST_F(SimPcGuard, DosFreesAndResizesOnlyTheDriversBlocksDuringACall) {
  const uint16_t hosts = allocate(0x10).ax;  // outside a call: the host's
  beginCall();
  const uint16_t mine = allocate(0x20).ax;
  // The snapshot is taken after the last successful allocation. The four requests run in order as
  // the array below is built, so one comparison afterwards covers them all.
  const std::vector<MemoryBlock> before = pc.dos().blocks();
  struct Request {
    const char* what;
    Regs out;
  };
  const Request refused[] = {
      {"free the host program's block", release(kHostPsp)},
      {"resize the host program's block", resize(kHostPsp, 1)},
      {"free a block the host took", release(hosts)},
      {"resize a block the host took", resize(hosts, 0x20)},
  };
  for (const Request& r : refused) {
    EXPECT_TRUE(r.out.carry()) << r.what;
    EXPECT_EQ(r.out.ax, kDosErrorBadBlock) << r.what;
  }
  EXPECT_EQ(pc.dos().blocks(), before);
  EXPECT_FALSE(resize(mine, 0x10).carry());
  // The image was allocated outside the call but still counts as the driver's, so it may be
  // resized here.
  EXPECT_FALSE(resize(image, kImageParagraphs / 2).carry());
  EXPECT_FALSE(release(mine).carry());
  pc.guard().endCall();
  EXPECT_FALSE(release(hosts).carry()) << "outside a call the host frees its own";
}

TEST_F(SimPc, LogKeepsTheFirstRequestsAndCountsTheRest) {
  const size_t requests = Pc::kLogKept + 1000;
  // Odd requests switch interrupts on. The last entry kept has index kLogKept - 1 and is expected
  // to be Sti, which holds only while kLogKept is even.
  for (size_t i = 0; i < requests; ++i) pc.setInterruptsEnabled(i % 2 == 1);
  EXPECT_EQ(pc.log().size(), Pc::kLogKept);
  EXPECT_EQ(pc.logDropped(), 1000u);
  EXPECT_EQ(pc.log().back().kind, ServiceCall::Kind::Sti);  // request kLogKept - 1
  pc.clearLog();
  EXPECT_TRUE(pc.log().empty());
  EXPECT_EQ(pc.logDropped(), 0u);
}

TEST_F(SimPcGuard, BlocksAllocatedWithTheGuardOffAreNotRemembered) {
  pc.guard().setEnabled(false);
  beginCall();
  // A call is open at this point, but an allocation is credited to the driver only when the guard
  // is on as well.
  allocate(0x20);
  EXPECT_TRUE(pc.driverBlocks().empty());
}

}  // namespace
}  // namespace sim
