// The write guard's map: which bytes a call may write, byte by byte and
// for the runs of up to 8 bytes that a store covers, whatever the pages.
#include <gtest/gtest.h>

#include <vector>

#include "sim/pc.hpp"
#include "sim/write_map.hpp"

namespace sim {
namespace {

struct RunCase {
  const char* what;
  uint32_t address;
  uint32_t count;
  bool allowed;
};

TEST(SimWriteMap, AllowsExactlyTheBytesOfItsAreas) {
  WriteMap map;
  map.add({0x12345, 3});       // inside one page, across no word
  map.add({0x2003E, 4});       // across a 64-byte word
  map.add({0x30000, 0x2000});  // two whole pages
  map.add({0x40FF0, 0x20});    // across a page boundary
  map.add({0xFFFFE, 4});       // wrapping at 1 MiB
  map.add({0x50000, 0x800});   // a page made whole by two areas
  map.add({0x50800, 0x800});
  const RunCase cases[] = {
      {"first byte", 0x12345, 1, true},
      {"all three", 0x12345, 3, true},
      {"one past them", 0x12345, 4, false},
      {"one before them", 0x12344, 2, false},
      {"across a word", 0x2003E, 4, true},
      {"across a word, one past", 0x2003F, 4, false},
      {"whole pages", 0x30FFC, 8, true},
      {"after the pages", 0x32000, 1, false},
      {"before a page boundary", 0x40FF8, 8, true},
      {"after it", 0x41000, 8, true},
      {"past the area", 0x4100C, 8, false},
      {"before the wrap", 0xFFFFE, 2, true},
      {"after the wrap", 0x00000, 2, true},
      {"past the wrapped area", 0x00002, 1, false},
      {"a page of two areas", 0x507FC, 8, true},
      {"elsewhere", 0x60000, 1, false},
  };
  for (const RunCase& c : cases) {
    EXPECT_EQ(map.allowsRun(c.address, c.count), c.allowed) << c.what;
    bool each = true;
    for (uint32_t i = 0; i < c.count; ++i) each = each && map.allows(c.address + i);
    EXPECT_EQ(each, c.allowed) << c.what << ", byte by byte";
  }
  map.clear();
  for (const RunCase& c : cases) EXPECT_FALSE(map.allows(c.address)) << c.what << ", cleared";
}

// However many blocks the driver holds, each write is answered from the
// map: a thousand blocks of a paragraph, every one writable, none between.
TEST(SimWriteMap, AThousandSmallAreasAreEachTheirOwn) {
  WriteMap map;
  for (uint32_t i = 0; i < 1000; ++i) map.add({0x20000 + 32 * i, 16});
  for (uint32_t i = 0; i < 1000; ++i) {
    ASSERT_TRUE(map.allowsRun(0x20000 + 32 * i, 8)) << i;
    ASSERT_TRUE(map.allows(0x20000 + 32 * i + 15)) << i;
    ASSERT_FALSE(map.allows(0x20000 + 32 * i + 16)) << i;
  }
}

}  // namespace
}  // namespace sim
