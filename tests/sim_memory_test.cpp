/*
 * Checks the simulated 1 MiB memory from outside, by writing through one form of address and
 * reading back through another. Segment and offset pairs, plain linear addresses and byte ranges
 * all reach the same bytes, so a wrong mapping shows as a value in the wrong place. Each test
 * builds its own zeroed Memory, and several rely on untouched bytes reading 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "sim/memory.hpp"

namespace sim {
namespace {

TEST(SimMemory, StartsZeroedOnA4KiBBoundary) {
  Memory memory;
  EXPECT_EQ(reinterpret_cast<uintptr_t>(memory.data()) % 4096, 0u);
  EXPECT_TRUE(
      std::all_of(memory.data(), memory.data() + kMemorySize, [](uint8_t b) { return b == 0; }));
}

struct LinearCase {
  uint16_t segment;
  uint16_t offset;
  uint32_t linear;
};

TEST(SimMemory, SegmentOffsetMapsToLinearAndWrapsAt1MiB) {
  // The address is segment * 16 + offset, cut to 20 bits: 0x12340 + 0x5678 = 0x179B8, while
  // 0xFFFF0 + 0x0010 = 0x100000 comes back to 0.
  const LinearCase cases[] = {
      {0x0000, 0x0000, 0x00000}, {0x1234, 0x5678, 0x179B8}, {0xB800, 0x3FFF, 0xBBFFF},
      {0xFFFF, 0x000F, 0xFFFFF}, {0xFFFF, 0x0010, 0x00000}, {0xFFFF, 0xFFFF, 0x0FFEF},
  };
  for (const LinearCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.segment << ":" << c.offset);
    EXPECT_EQ(linear(c.segment, c.offset), c.linear);
    Memory memory;
    memory.write8(c.segment, c.offset, 0x5A);
    EXPECT_EQ(memory.read8(c.linear), 0x5A);
  }
}

TEST(SimMemory, LinearAddressesAbove1MiBWrap) {
  Memory memory;
  memory.write8(uint32_t{kMemorySize + 5}, 0x11);
  EXPECT_EQ(memory.read8(uint32_t{5}), 0x11);
}

TEST(SimMemory, WordsAreLittleEndian) {
  Memory memory;
  memory.write16(0x2000, 0x0010, 0xABCD);
  EXPECT_EQ(memory.read8(0x20010u), 0xCD);
  EXPECT_EQ(memory.read8(0x20011u), 0xAB);
  EXPECT_EQ(memory.read16(0x2000, 0x0010), 0xABCD);
}

TEST(SimMemory, WordAtOffsetFFFFWrapsWithinItsSegment) {
  Memory memory;
  // The low byte lands at 0x2FFFF and the high byte at 0x20000, because the offset wraps to 0
  // before the segment is added.
  memory.write16(0x2000, 0xFFFF, 0xABCD);
  EXPECT_EQ(memory.read8(linear(0x2000, 0xFFFF)), 0xCD);
  EXPECT_EQ(memory.read8(linear(0x2000, 0x0000)), 0xAB);
  EXPECT_EQ(memory.read8(linear(0x3000, 0x0000)), 0x00);  // the next linear byte
  EXPECT_EQ(memory.read16(0x2000, 0xFFFF), 0xABCD);
}

TEST(SimMemory, ByteRangesWrapAt1MiB) {
  Memory memory;
  const std::array<uint8_t, 4> in{1, 2, 3, 4};
  memory.writeBytes(0xFFFFE, in);
  EXPECT_EQ(memory.read8(0xFFFFEu), 1);
  EXPECT_EQ(memory.read8(0xFFFFFu), 2);
  EXPECT_EQ(memory.read8(0x00000u), 3);
  EXPECT_EQ(memory.read8(0x00001u), 4);

  std::array<uint8_t, 4> out{};
  memory.readBytes(0xFFFFE, out);
  EXPECT_EQ(out, in);

  // Three bytes from 0xFFFFF cover 0xFFFFF, 0 and 1; the neighbours 0xFFFFE and 2 must keep their
  // values.
  memory.fill(0xFFFFF, 3, 0x77);
  EXPECT_EQ(memory.read8(0xFFFFEu), 1);
  EXPECT_EQ(memory.read8(0xFFFFFu), 0x77);
  EXPECT_EQ(memory.read8(0x00000u), 0x77);
  EXPECT_EQ(memory.read8(0x00001u), 0x77);
  EXPECT_EQ(memory.read8(0x00002u), 0);
}

}  // namespace
}  // namespace sim
