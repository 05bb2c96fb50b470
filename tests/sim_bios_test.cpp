/*
 * Checks the simulated video BIOS by calling Bios directly and then reading back its state and the
 * simulated memory. The fixture first covers 64 KB from B000:0000 with one dirt byte, so a test
 * can tell what a mode set wrote and what it left alone. A helper counts the bytes that depart
 * from a two-byte pattern, and a count of zero means that the whole range matches. The tests cover
 * mode sets, the colour select register, the cursors of the pages and the direct state setter.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "sim/bios.hpp"
#include "sim/memory.hpp"

namespace sim {
namespace {

constexpr uint32_t kMonochrome = 0xB0000;
// 80 columns by 25 rows at 2 bytes a cell, character and attribute: 80 * 25 * 2 = 4000.
constexpr uint32_t kMonochromeScreen = 4000;
// Differs from 0 and from both bytes of a blank cell (20h, 07h), so a cleared byte cannot pass for
// an untouched one.
constexpr uint8_t kDirt = 0xAA;

class SimBios : public testing::Test {
 protected:
  SimBios() {
    // The members are built before this body runs, so the dirt is laid down after the construction
    // of bios.
    memory.fill(kMonochrome, 0x10000, kDirt);  // B000:0000 up to and past the CGA memory
  }

  // Counts the bytes in [begin, begin + size) that differ from the pattern
  // `even`, `odd` (by the parity of their offset from `begin`).
  size_t mismatches(uint32_t begin, uint32_t size, uint8_t even, uint8_t odd) const {
    size_t count = 0;
    // Giving the same byte as even and odd checks a uniform range; a text screen is checked with
    // 20h, 07h.
    for (uint32_t i = 0; i < size; ++i) {
      count += memory.read8(begin + i) != (i % 2 == 0 ? even : odd);
    }
    return count;
  }

  Memory memory;
  Bios bios{memory};
};

TEST_F(SimBios, StartsInMode3OnPage0) {
  EXPECT_EQ(bios.mode(), 3);
  EXPECT_EQ(bios.page(), 0);
  EXPECT_EQ(bios.columns(), 80);
}

TEST_F(SimBios, GraphicsModesClearTheFrameToZero) {
  for (uint8_t mode : {4, 5, 6}) {
    SCOPED_TRACE(int{mode});
    // Dirtied again for each mode, or the clearing by the previous one would hide a mode that
    // clears nothing.
    memory.fill(kCgaMemory, kCgaMemorySize, kDirt);
    bios.setMode(mode);
    EXPECT_EQ(bios.mode(), mode);
    EXPECT_EQ(mismatches(kCgaMemory, kCgaMemorySize, 0, 0), 0u);
    // The bytes just outside the frame, after it and before it, must survive the clearing.
    EXPECT_EQ(memory.read8(kCgaMemory + kCgaMemorySize), kDirt);
    EXPECT_EQ(memory.read8(kCgaMemory - 1), kDirt);
  }
}

TEST_F(SimBios, ColourTextModesFillTheFrameWithBlankCells) {
  for (uint8_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(int{mode});
    memory.fill(kCgaMemory, kCgaMemorySize, kDirt);
    bios.setMode(mode);
    EXPECT_EQ(mismatches(kCgaMemory, kCgaMemorySize, 0x20, 0x07), 0u);
    EXPECT_EQ(memory.read8(kCgaMemory + kCgaMemorySize), kDirt);
  }
}

TEST_F(SimBios, MonochromeModeBlanksItsOwnScreenOnly) {
  bios.setMode(7);
  EXPECT_EQ(mismatches(kMonochrome, kMonochromeScreen, 0x20, 0x07), 0u);
  EXPECT_EQ(memory.read8(kMonochrome + kMonochromeScreen), kDirt);
  EXPECT_EQ(mismatches(kCgaMemory, kCgaMemorySize, kDirt, kDirt), 0u);
}

TEST_F(SimBios, ModesOutsideTheAdapterAreIgnored) {
  bios.setCursor(0, 3, 4);
  // A refused mode must leave the mode, the cursor and the frame as they were.
  bios.setMode(0x13);
  EXPECT_EQ(bios.mode(), 3);
  EXPECT_EQ(bios.cursor(0), (CursorPosition{3, 4}));
  EXPECT_EQ(mismatches(kCgaMemory, kCgaMemorySize, kDirt, kDirt), 0u);
}

TEST_F(SimBios, EveryModeSetResetsPageCursorsAndColourSelect) {
  bios.selectPage(3);
  bios.setCursor(0, 1, 2);
  bios.setCursor(3, 10, 20);
  bios.setCursor(7, 24, 79);
  // Background 9 and then colour set 1 make the register 29h, so the 30h expected below can only
  // come from the mode set.
  bios.setPalette(0, 9);
  bios.setPalette(1, 1);

  bios.setMode(4);
  EXPECT_EQ(bios.page(), 0);
  for (uint8_t page = 0; page < 8; ++page) {
    EXPECT_EQ(bios.cursor(page), CursorPosition{}) << "page " << int{page};
  }
  EXPECT_EQ(bios.colourSelect(), 0x30);
  EXPECT_EQ(bios.palette(), 1);
  EXPECT_EQ(bios.background(), 0);
}

// The register 3D9h that the PC BIOS writes at every mode set: palette 1,
// intensified, black background; mode 6 white on black; the monochrome mode
// leaves the colour adapter's register alone.
TEST_F(SimBios, ModeSetWritesTheColourSelectRegisterAsThePcBiosDoes) {
  const struct {
    uint8_t mode;
    uint8_t colourSelect;
  } cases[] = {{0, 0x30}, {1, 0x30}, {2, 0x30}, {3, 0x30},   {4, 0x30},
               {5, 0x30}, {6, 0x3F}, {7, 0x07}, {0x13, 0x07}};
  for (const auto& c : cases) {
    bios.setMode(3);
    bios.setPalette(0, 0x07);  // clears bit 4 and sets background 7
    // From 30h the background form gives 27h and the colour set form 07h. A mode that leaves the
    // register alone therefore shows 07h, as modes 7 and 13h do.
    bios.setPalette(1, 0);
    ASSERT_EQ(bios.colourSelect(), 0x07);
    bios.setMode(c.mode);
    EXPECT_EQ(bios.colourSelect(), c.colourSelect) << "mode " << int{c.mode};
  }
  bios.setState(3, 0, CursorPosition{});
  EXPECT_EQ(bios.colourSelect(), 0x30) << "the power-on text mode";
}

// Each form of service 0Bh changes its own bits: the colour set bit 5 alone,
// the background bits 0-4 (colour and intensity).
TEST_F(SimBios, PaletteServiceChangesOnlyItsOwnBitsOfTheRegister) {
  const struct {
    uint8_t id;
    uint8_t value;
    uint8_t after;  // from 30h
  } cases[] = {
      {1, 0, 0x10},    {1, 1, 0x30},    {1, 0xFE, 0x10}, {1, 0xFF, 0x30}, {0, 0x04, 0x24},
      {0, 0x14, 0x34}, {0, 0xFF, 0x3F}, {0, 0x00, 0x20}, {2, 0x00, 0x30}, {0xFF, 0x00, 0x30},
  };
  for (const auto& c : cases) {
    bios.setMode(4);
    bios.setPalette(c.id, c.value);
    EXPECT_EQ(bios.colourSelect(), c.after)
        << "BH " << int{c.id} << " BL " << int{c.value} << " from 30h";
  }
}

TEST_F(SimBios, ColumnsFollowTheMode) {
  const uint8_t expected[8] = {40, 40, 80, 80, 40, 40, 80, 80};
  for (uint8_t mode = 0; mode < 8; ++mode) {
    bios.setMode(mode);
    EXPECT_EQ(bios.columns(), expected[mode]) << "mode " << int{mode};
  }
}

TEST_F(SimBios, PaletteServiceHasABackgroundAndAColourSetForm) {
  bios.setPalette(1, 0);
  EXPECT_EQ(bios.palette(), 0);
  EXPECT_EQ(bios.background(), 0);
  bios.setPalette(0, 4);
  EXPECT_EQ(bios.background(), 4);
  EXPECT_EQ(bios.palette(), 0);
  bios.setPalette(1, 1);
  EXPECT_EQ(bios.palette(), 1);
  bios.setPalette(2, 7);  // no such form
  EXPECT_EQ(bios.palette(), 1);
  EXPECT_EQ(bios.background(), 4);
}

TEST_F(SimBios, EachPageKeepsItsOwnCursor) {
  bios.setCursor(2, 5, 6);
  bios.setCursor(5, 7, 8);
  EXPECT_EQ(bios.cursor(2), (CursorPosition{5, 6}));
  EXPECT_EQ(bios.cursor(5), (CursorPosition{7, 8}));
  EXPECT_EQ(bios.cursor(0), CursorPosition{});
  bios.setCursor(8, 1, 1);  // no page 8
  // Page 0 is looked at because an index cut to three bits would turn page 8 into page 0.
  EXPECT_EQ(bios.cursor(0), CursorPosition{});
}

TEST_F(SimBios, SelectPageAcceptsPages0To7) {
  bios.selectPage(7);
  EXPECT_EQ(bios.page(), 7);
  bios.selectPage(8);
  EXPECT_EQ(bios.page(), 7);
}

TEST_F(SimBios, SetStateLeavesMemoryAlone) {
  // The cursor goes to the page being selected, here page 2. Mode 7 would blank the screen at
  // B000:0000 if it were set through setMode.
  bios.setState(7, 2, CursorPosition{12, 40});
  EXPECT_EQ(bios.mode(), 7);
  EXPECT_EQ(bios.page(), 2);
  EXPECT_EQ(bios.cursor(2), (CursorPosition{12, 40}));
  EXPECT_EQ(mismatches(kMonochrome, 0x10000, kDirt, kDirt), 0u);
}

}  // namespace
}  // namespace sim
