/*
 * Exercises the simulated DOS memory manager and its text output. Blocks form a chain in simulated
 * memory: a one-paragraph header holds a signature, an owner and a size, and the next header
 * follows the block's last paragraph. The fixture lays out a host block, a free arena and a system
 * block; tests then allocate, release and resize, and compare the whole chain with an expected
 * list. Others damage a header directly in memory and check how far a walk gets. Sizes and
 * segments are in paragraphs, and each split costs one paragraph for the new header, which
 * explains most of the sums.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sim/dos.hpp"
#include "sim/memory.hpp"

namespace sim {
namespace {

constexpr uint16_t kFirstMcb = 0x1000;
constexpr uint16_t kHostPsp = 0x1001;
constexpr uint16_t kHostParagraphs = 0x0100;
constexpr uint16_t kArenaParagraphs = 0x1000;
// The next header lies at header + 1 + size: 1000h + 1 + 100h = 1101h.
constexpr uint16_t kArenaMcb = kFirstMcb + 1 + kHostParagraphs;  // 0x1101
constexpr uint16_t kArena = kArenaMcb + 1;                       // 0x1102
constexpr uint16_t kSystemMcb = kArena + kArenaParagraphs;       // 0x2102
constexpr uint16_t kSystemOwner = 8;

MemoryBlock block(uint16_t mcb, uint16_t owner, uint16_t size, bool last = false) {
  // The usable segment starts one paragraph after its header, and that segment is what allocate
  // returns and release takes.
  return MemoryBlock{mcb, static_cast<uint16_t>(mcb + 1), owner, size, last};
}

const MemoryBlock kHostBlock = block(kFirstMcb, kHostPsp, kHostParagraphs);
// The size that makes the block end exactly at the top: the header itself accounts for the - 1.
const MemoryBlock kSystemBlock =
    block(kSystemMcb, kSystemOwner, kTopOfConventional - kSystemMcb - 1, true);

// A host program at 1001h, a free arena of 1000h paragraphs after it, and the
// system's block up to A000h.
class SimDos : public testing::Test {
 protected:
  SimDos() { dos.layout(kFirstMcb, kHostPsp, kHostParagraphs, kArenaParagraphs); }

  // For requests that must succeed. On a refusal the test fails but goes on, and the value
  // returned is then an error code and not a segment.
  uint16_t allocate(uint16_t paragraphs) {
    const DosReply reply = dos.allocate(paragraphs);
    EXPECT_TRUE(reply.ok) << "allocating " << paragraphs << " paragraphs";
    return reply.ax;
  }
  void release(uint16_t segment) { EXPECT_TRUE(dos.release(segment).ok); }

  // Declared before dos, which is built from it; members are initialised in the order of
  // declaration.
  Memory memory;
  Dos dos{memory};
};

TEST_F(SimDos, LayoutBuildsHostFreeAndSystemBlocks) {
  const std::vector<MemoryBlock> expected{kHostBlock, block(kArenaMcb, 0, kArenaParagraphs),
                                          kSystemBlock};
  EXPECT_EQ(dos.blocks(), expected);
  EXPECT_FALSE(dos.damaged());
  // A header has its signature at +0, M for a block with another after it and Z for the last, its
  // owner as a word at +1 and its size as a word at +3. Owner 0 marks a free block.
  EXPECT_EQ(memory.read8(kFirstMcb, 0), 'M');
  EXPECT_EQ(memory.read8(kArenaMcb, 0), 'M');
  EXPECT_EQ(memory.read8(kSystemMcb, 0), 'Z');
  EXPECT_EQ(memory.read16(kArenaMcb, 3), kArenaParagraphs);
}

TEST_F(SimDos, LayoutCutsTheFreeBlockAtA000) {
  // FFFFh paragraphs would run past the top, so the free block is cut to end there. No room is
  // left for a system block, and the free one becomes the last.
  dos.layout(kFirstMcb, kHostPsp, kHostParagraphs, 0xFFFF);
  const std::vector<MemoryBlock> expected{kHostBlock,
                                          block(kArenaMcb, 0, kTopOfConventional - kArena, true)};
  EXPECT_EQ(dos.blocks(), expected);
  EXPECT_FALSE(dos.damaged());
}

TEST_F(SimDos, AllocationSplitsTheFreeBlockForTheCurrentOwner) {
  EXPECT_EQ(allocate(0x10), kArena);
  const std::vector<MemoryBlock> expected{kHostBlock, block(kArenaMcb, kHostPsp, 0x10),
                                          block(kArena + 0x10, 0, kArenaParagraphs - 0x11),
                                          kSystemBlock};
  EXPECT_EQ(dos.blocks(), expected);

  dos.setCurrentOwner(0x4321);
  const uint16_t second = allocate(0x20);
  EXPECT_EQ(second, kArena + 0x11);
  // The owner is read from the header just below the returned segment.
  EXPECT_EQ(memory.read16(second - 1, 1), 0x4321);
}

TEST_F(SimDos, SplittingTheLastBlockPassesOnItsZ) {
  dos.layout(kFirstMcb, kHostPsp, kHostParagraphs, 0xFFFF);
  allocate(0x10);
  // The allocated block now has a successor and must turn from Z to M, or walks would stop at it
  // and lose the free rest.
  EXPECT_EQ(memory.read8(kArenaMcb, 0), 'M');
  EXPECT_EQ(memory.read8(kArena + 0x10, 0), 'Z');
  EXPECT_EQ(dos.blocks().back(), block(kArena + 0x10, 0, kTopOfConventional - kArena - 0x11, true));
}

TEST_F(SimDos, AnExactFitTakesTheWholeBlockWithoutSplitting) {
  // Nothing is left over, so no header is made for a rest.
  EXPECT_EQ(allocate(kArenaParagraphs), kArena);
  const std::vector<MemoryBlock> expected{kHostBlock, block(kArenaMcb, kHostPsp, kArenaParagraphs),
                                          kSystemBlock};
  EXPECT_EQ(dos.blocks(), expected);
}

TEST_F(SimDos, AllocationIsFirstFitNotBestFit) {
  const uint16_t wide = allocate(0x20);
  // The one-paragraph blocks keep the two released ones from touching; otherwise they would merge
  // into one area.
  allocate(1);
  const uint16_t narrow = allocate(0x10);
  allocate(1);
  release(wide);
  release(narrow);
  // Best fit would pick the 10h block; first fit takes the earlier 20h one.
  EXPECT_EQ(allocate(0x10), wide);
  // What is left of it (Fh paragraphs) is too small now.
  EXPECT_EQ(allocate(0x10), narrow);
}

TEST_F(SimDos, AllocationMergesAdjacentFreeBlocks) {
  const uint16_t a = allocate(0x10);
  const uint16_t b = allocate(0x10);
  const uint16_t c = allocate(0x10);
  release(a);
  release(b);
  // Three blocks of 10h with a header each take 33h paragraphs: 1000h - 33h = FCDh.
  EXPECT_EQ(dos.largestFree(), kArenaParagraphs - 0x33);  // the tail is still larger
  // Two free blocks of 10h plus the control block between them.
  EXPECT_EQ(allocate(0x21), a);
  const std::vector<MemoryBlock> expected{
      kHostBlock, block(kArenaMcb, kHostPsp, 0x21), block(c - 1, kHostPsp, 0x10),
      block(c + 0x10, 0, kArenaParagraphs - 0x33), kSystemBlock};
  EXPECT_EQ(dos.blocks(), expected);
}

TEST_F(SimDos, FailedAllocationReportsTheLargestMergedFreeBlock) {
  const uint16_t a = allocate(0x10);
  const uint16_t b = allocate(0x10);
  allocate(kArenaParagraphs - 0x22);  // the rest of the arena, exactly
  release(a);
  release(b);

  // One paragraph more than the merged area holds: 10h + 1 + 10h = 21h.
  const DosReply reply = dos.allocate(0x22);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.ax, kDosErrorNoMemory);
  EXPECT_EQ(reply.bx, 0x21);
  // The walk has merged the two free blocks into one.
  EXPECT_EQ(dos.blocks()[1], block(kArenaMcb, 0, 0x21));
}

TEST_F(SimDos, TheTopOfMemoryRequestIsRefusedWithTheArenaSize) {
  // Larger than all conventional memory, so it cannot succeed; the refusal gives the largest free
  // block in BX.
  const DosReply reply = dos.allocate(0xFF00);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.ax, kDosErrorNoMemory);
  EXPECT_EQ(reply.bx, kArenaParagraphs);
}

// A filler sized from the refused request leaves n + 1 paragraphs above it;
// the block of n takes them but one, which stays behind as a zero-size free
// block with its own header.
TEST_F(SimDos, TopOfMemoryTechniqueLeavesTheBlockUnderAZeroSizeFreeBlock) {
  constexpr uint16_t n = 0x400;
  const uint16_t largest = dos.allocate(0xFF00).bx;
  // With 1000h free and n = 400h the filler takes BFEh. Its split leaves 1000h - BFEh - 1 = 401h
  // paragraphs, and the block of 400h leaves just one of these for a header.
  const uint16_t filler = allocate(static_cast<uint16_t>(largest - (n + 2)));
  const uint16_t top = allocate(n);
  release(filler);

  EXPECT_EQ(top, kArena + largest - n - 1);
  const std::vector<MemoryBlock> expected{kHostBlock, block(kArenaMcb, 0, largest - (n + 2)),
                                          block(top - 1, kHostPsp, n), block(top + n, 0, 0),
                                          kSystemBlock};
  EXPECT_EQ(dos.blocks(), expected);
  EXPECT_EQ(dos.largestFree(), largest - (n + 2));
}

TEST_F(SimDos, ZeroParagraphRequestMakesAZeroSizeBlock) {
  EXPECT_EQ(allocate(0), kArena);
  EXPECT_EQ(dos.blocks()[1], block(kArenaMcb, kHostPsp, 0));
  // With no paragraphs between them, the next header is at 1102h, the very segment that was
  // returned for the empty block.
  EXPECT_EQ(dos.blocks()[2], block(kArenaMcb + 1, 0, kArenaParagraphs - 1));
  release(kArena);
  EXPECT_EQ(dos.blocks()[1], block(kArenaMcb, 0, 0));
  // The walk merges it with the free rest and splits the same block off again.
  EXPECT_EQ(allocate(0), kArena);
  EXPECT_EQ(dos.blocks()[1], block(kArenaMcb, kHostPsp, 0));
  // Host, empty block, free rest and system: repeating the request has not added a block.
  EXPECT_EQ(dos.blocks().size(), 4u);
}

TEST_F(SimDos, ReleaseFreesOnlyTheStartOfABlock) {
  const uint16_t a = allocate(0x10);
  allocate(0x10);
  // A segment inside the block is no block start, even though it belongs to the block.
  const DosReply inside = dos.release(a + 1);
  EXPECT_FALSE(inside.ok);
  EXPECT_EQ(inside.ax, kDosErrorBadBlock);
  EXPECT_EQ(dos.release(0x0500).ax, kDosErrorBadBlock);  // below the chain
  EXPECT_EQ(dos.blocks()[1].owner, kHostPsp);

  EXPECT_TRUE(dos.release(a).ok);
  EXPECT_EQ(dos.blocks()[1], block(kArenaMcb, 0, 0x10));
}

// A block at the start of the arena resized: it keeps its place and owner,
// and whatever free space follows it ends up in one free block after it.
struct ResizeCase {
  const char* what;
  uint16_t first;      // paragraphs of the block that is resized
  uint16_t released;   // of a block allocated after it and released; 0 for none
  uint16_t size;       // asked for
  uint16_t freeAfter;  // paragraphs of the free block after it; 0 for none
};

TEST_F(SimDos, SuccessfulResizes) {
  for (const ResizeCase& c : {
           ResizeCase{"shrinks, freeing the rest with the free space after it", 0x100, 0, 0x10,
                      kArenaParagraphs - 0x11},
           ResizeCase{"grows over the free blocks after it", 0x10, 0x10, 0x30,
                      kArenaParagraphs - 0x31},
           ResizeCase{"grows to the whole free area after it exactly", 0x10, 0, kArenaParagraphs,
                      0},
       }) {
    // Each case starts from a fresh chain, so the first allocation lands at the start of the
    // arena.
    dos.layout(kFirstMcb, kHostPsp, kHostParagraphs, kArenaParagraphs);
    const uint16_t a = allocate(c.first);
    // Releasing does not merge, so this leaves a separate free block between the resized one and
    // the free rest, and growing to 30h has to cross both.
    if (c.released != 0) release(allocate(c.released));
    EXPECT_TRUE(dos.resize(a, c.size).ok) << c.what;
    std::vector<MemoryBlock> expected{kHostBlock, block(kArenaMcb, kHostPsp, c.size)};
    // The header of the free block comes right after the last paragraph of the resized one.
    if (c.freeAfter != 0) expected.push_back(block(a + c.size, 0, c.freeAfter));
    expected.push_back(kSystemBlock);
    EXPECT_EQ(dos.blocks(), expected) << c.what;
  }
}

TEST_F(SimDos, FailedResizeReportsTheRoomAndChangesNothing) {
  const uint16_t a = allocate(0x10);
  const uint16_t b = allocate(0x10);
  allocate(0x10);
  release(b);
  // Taken after the release, so the comparison also shows that a refused resize does not leave the
  // block partly grown.
  const std::vector<MemoryBlock> before = dos.blocks();

  const DosReply reply = dos.resize(a, 0x100);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.ax, kDosErrorNoMemory);
  EXPECT_EQ(reply.bx, 0x21);  // its own 10h, the free 10h and the header between
  EXPECT_EQ(dos.blocks(), before);
}

TEST_F(SimDos, ResizeOfTheHostBlockSeesItsSizeWhenNothingIsFreeAfterIt) {
  // Takes the start of the arena, so the host block has an owned block right after it and its only
  // room is its own 100h.
  allocate(0x10);
  const DosReply reply = dos.resize(kHostPsp, kHostParagraphs + 1);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.bx, kHostParagraphs);
  EXPECT_EQ(dos.resize(kHostPsp + 1, 1).ax, kDosErrorBadBlock);
}

struct DamageCase {
  const char* name;
  uint16_t mcb;
  uint16_t offset;
  uint16_t value;  // written as a byte at +0, as a word elsewhere
  // How many blocks blocks() still returns, which are those before the damaged one.
  size_t soundBlocks;
};

// GoogleTest finds this overload through the type's namespace and shows the case by name instead
// of dumping its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class SimDosDamage : public SimDos, public testing::WithParamInterface<DamageCase> {};

TEST_P(SimDosDamage, IsDetectedByEveryWalk) {
  const DamageCase& c = GetParam();
  // The chain becomes host, free 10h at 1101h, owned 10h at 1112h, free rest at 1123h and system
  // at 2102h. The cases aim at these headers.
  const uint16_t a = allocate(0x10);
  allocate(0x10);
  release(a);
  if (c.offset == 0) {
    // Written as a byte, since a word would also change the low byte of the owner at +1.
    memory.write8(c.mcb, 0, static_cast<uint8_t>(c.value));
  } else {
    memory.write16(c.mcb, c.offset, c.value);
  }

  EXPECT_TRUE(dos.damaged());
  EXPECT_EQ(dos.blocks().size(), c.soundBlocks);
  // No block can hold this, so the walk cannot stop at a fit and has to run into the damage.
  const DosReply allocation = dos.allocate(0xFF00);
  EXPECT_FALSE(allocation.ok);
  EXPECT_EQ(allocation.ax, kDosErrorDamagedChain);
  // A block past the damage cannot be found, so 7 rather than 9.
  EXPECT_EQ(dos.release(kSystemMcb + 1).ax, kDosErrorDamagedChain);
  EXPECT_EQ(dos.resize(kSystemMcb + 1, 1).ax, kDosErrorDamagedChain);
}

// An oversized last block is one paragraph too long: its size leaves out the header. A last block
// marked M fails because the next header would lie at the top of memory. In both cases the four
// blocks before it count as sound.
INSTANTIATE_TEST_SUITE_P(
    Chain, SimDosDamage,
    testing::Values(DamageCase{"BadSignature", kArenaMcb + 0x11, 0, 'X', 2},
                    DamageCase{"ZeroSignature", kSystemMcb, 0, 0, 4},
                    DamageCase{"LastBlockRunsPastA000", kSystemMcb, 3,
                               kTopOfConventional - kSystemMcb, 4},
                    DamageCase{"BlockRunsPastA000", kArenaMcb + 0x22, 3, 0xF000, 3},
                    DamageCase{"LastBlockMarkedM", kSystemMcb, 0, 'M', 4}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(SimDos, DamageBeyondTheFirstFitIsNotReachedByAllocation) {
  const uint16_t a = allocate(0x10);
  allocate(0x10);
  release(a);
  memory.write8(kSystemMcb, 0, 'X');
  // The released 10h block fits exactly and comes first, so the walk ends before the bad header.
  EXPECT_EQ(allocate(0x10), a);
}

TEST_F(SimDos, DamageInTheBlocksAfterAResizedBlockIsReported) {
  const uint16_t a = allocate(0x10);
  // This is the header of the free rest, which the resize must read to learn whether the block can
  // grow.
  memory.write8(a + 0x10, 0, 'X');
  EXPECT_EQ(dos.resize(a, 0x20).ax, kDosErrorDamagedChain);
}

TEST_F(SimDos, FreeTotalsCountMergedAreas) {
  const uint16_t a = allocate(0x10);
  const uint16_t b = allocate(0x10);
  allocate(0x40);
  release(a);
  release(b);
  // The blocks of 10h, 10h and 40h and their three headers take 63h. The released pair counts as
  // 21h, with the header between them.
  EXPECT_EQ(dos.largestFree(), kArenaParagraphs - 0x63);
  EXPECT_EQ(dos.freeParagraphs(), 0x21u + (kArenaParagraphs - 0x63));
}

TEST_F(SimDos, EverythingReturnedRestoresTheFreeTotal) {
  const uint32_t initial = dos.freeParagraphs();
  const uint16_t a = allocate(0x10);
  const uint16_t b = allocate(0x200);
  // The blocks take 10h + 200h, and the two splits add 2 for headers.
  EXPECT_EQ(dos.freeParagraphs(), initial - 0x212);
  release(b);
  release(a);
  EXPECT_EQ(dos.freeParagraphs(), initial);
  EXPECT_EQ(dos.largestFree(), kArenaParagraphs);
}

class SimDosPrint : public SimDos {
 protected:
  void put(uint16_t segment, uint16_t offset, const char* text) {
    // The closing NUL is not stored, so the text has to carry its own dollar sign. Offsets past
    // FFFFh wrap to the start of the segment.
    for (size_t i = 0; text[i] != '\0'; ++i) {
      memory.write8(segment, static_cast<uint16_t>(offset + i), static_cast<uint8_t>(text[i]));
    }
  }
};

TEST_F(SimDosPrint, AppendsTextUpToTheDollar) {
  put(0x3000, 0x0010, "Driver ready\r\n$ignored$");
  dos.print(0x3000, 0x0010);
  EXPECT_EQ(dos.console(), "Driver ready\r\n");
  // A lone dollar sign adds nothing, and the later text joins the earlier: the console gathers
  // output until it is cleared.
  put(0x3000, 0x0100, "$");
  dos.print(0x3000, 0x0100);
  put(0x3000, 0x0200, "again$");
  dos.print(0x3000, 0x0200);
  EXPECT_EQ(dos.console(), "Driver ready\r\nagain");
  dos.clearConsole();
  EXPECT_EQ(dos.console(), "");
}

TEST_F(SimDosPrint, TextWrapsWithinItsSegment) {
  put(0x3000, 0xFFFE, "ab");
  put(0x3000, 0x0000, "c$");
  memory.write8(0x40000u, '$');  // the next linear byte would stop at "ab"
  dos.print(0x3000, 0xFFFE);
  EXPECT_EQ(dos.console(), "abc");
}

TEST_F(SimDosPrint, StopsAfter65535BytesWithoutADollar) {
  // The whole segment is filled, so even a wrapped offset finds no dollar sign and only the limit
  // on the count can end the print.
  memory.fill(linear(0x3000, 0), 0x10000, 'x');
  dos.print(0x3000, 0);
  EXPECT_EQ(dos.console(), std::string(0xFFFF, 'x'));
}

}  // namespace
}  // namespace sim
