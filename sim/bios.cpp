#include "sim/bios.hpp"

namespace sim {

namespace {

constexpr uint32_t kMonochromeMemory = 0xB0000;  // B000:0000
constexpr size_t kMonochromeScreenBytes = 4000;  // 80 x 25 cells
constexpr uint8_t kBlankCharacter = 0x20;
constexpr uint8_t kBlankAttribute = 0x07;
constexpr uint8_t kLastMode = 7;
constexpr uint8_t kPageCount = 8;

constexpr uint8_t kColourSelectAtModeSet = 0x30;  // palette 1, intensified, background 0
constexpr uint8_t kColourSelectMode6 = 0x3F;      // white on black, as mode 6 has it
constexpr uint8_t kBackgroundServiceBits = 0x1F;  // service 0Bh with BH = 0 sets bits 0-4

bool isCgaGraphicsMode(uint8_t mode) {
  return mode >= 4 && mode <= 6;
}

// What setting the mode writes to the colour-select register; mode 7
// leaves it as it was.
uint8_t colourSelectAfter(uint8_t mode, uint8_t before) {
  if (mode == 6) return kColourSelectMode6;
  return mode == 7 ? before : kColourSelectAtModeSet;
}

void fillBlankCells(Memory& memory, uint32_t address, size_t bytes) {
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    memory.write8(static_cast<uint32_t>(address + i), kBlankCharacter);
    memory.write8(static_cast<uint32_t>(address + i + 1), kBlankAttribute);
  }
}

}  // namespace

// Modes above 7 are not modes of this adapter and are ignored.
void Bios::setMode(uint8_t mode) {
  if (mode > kLastMode) {
    return;
  }
  if (isCgaGraphicsMode(mode)) {
    memory_.fill(kCgaMemory, kCgaMemorySize, 0);
  } else if (mode == 7) {
    fillBlankCells(memory_, kMonochromeMemory, kMonochromeScreenBytes);
  } else {
    fillBlankCells(memory_, kCgaMemory, kCgaMemorySize);
  }
  mode_ = mode;
  page_ = 0;
  cursors_.fill(CursorPosition{});
  colourSelect_ = colourSelectAfter(mode, colourSelect_);
}

void Bios::selectPage(uint8_t page) {
  if (page < kPageCount) {
    page_ = page;
  }
}

// BH = 0 sets the background (border) colour, BH = 1 the colour set;
// each changes only its own bits of the register.
void Bios::setPalette(uint8_t id, uint8_t value) {
  if (id == 0) {
    colourSelect_ = static_cast<uint8_t>((colourSelect_ & ~kBackgroundServiceBits) |
                                         (value & kBackgroundServiceBits));
  } else if (id == 1) {
    colourSelect_ = static_cast<uint8_t>((colourSelect_ & ~kPaletteOneBit) |
                                         ((value & 1) != 0 ? kPaletteOneBit : 0));
  }
}

void Bios::setCursor(uint8_t page, uint8_t row, uint8_t column) {
  if (page < kPageCount) {
    cursors_[page] = CursorPosition{row, column};
  }
}

uint8_t Bios::columns() const {
  const bool narrow = mode_ == 0 || mode_ == 1 || mode_ == 4 || mode_ == 5;
  return narrow ? 40 : 80;
}

void Bios::setState(uint8_t mode, uint8_t page, CursorPosition cursor) {
  mode_ = mode;
  page_ = page & 7;
  cursors_.fill(CursorPosition{});
  cursors_[page_] = cursor;
  colourSelect_ = colourSelectAfter(mode, kColourSelectAtModeSet);
}

}  // namespace sim
