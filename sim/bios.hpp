// BIOS video state of the simulated PC (interrupt 10h).
#pragma once

#include <array>
#include <cstdint>

#include "sim/memory.hpp"

namespace sim {

constexpr uint32_t kCgaMemory = 0xB8000;  // linear address of B800:0000
constexpr uint32_t kCgaMemorySize = 0x4000;

// The bytes of CGA video memory, as the host reads them back: the frame
// the tests, cgahost and its pictures look at.
using Frame = std::array<uint8_t, kCgaMemorySize>;

struct CursorPosition {
  uint8_t row = 0;
  uint8_t column = 0;
  bool operator==(const CursorPosition&) const = default;
};

class Bios {
 public:
  explicit Bios(Memory& memory) : memory_(memory) {}

  // Service 00h. Mode 4, 5 and 6 clear the 16 KB at B800h to 0; the text
  // modes 0 to 3 fill it with blank cells (0x20 on attribute 0x07); mode 7
  // fills 4,000 bytes at B000h the same way. Page 0 becomes active and every
  // cursor goes to row 0, column 0. Modes 0 to 5 write 30h to the colour-select
  // register (palette 1, intensified, background 0) and mode 6 writes 3Fh, as
  // the PC BIOS does; mode 7 belongs to the monochrome adapter and leaves it.
  void setMode(uint8_t mode);
  void selectPage(uint8_t page);  // service 05h, pages 0-7
  // Service 0Bh: BH = 1 selects the colour set (bit 5 of the register from
  // bit 0 of BL); BH = 0 sets the background colour and the intensity
  // (bits 0-4 from BL).
  void setPalette(uint8_t id, uint8_t value);
  void setCursor(uint8_t page, uint8_t row, uint8_t column);  // service 02h

  uint8_t mode() const { return mode_; }
  uint8_t columns() const;  // 40 or 80, as service 0Fh reports in AH
  uint8_t page() const { return page_; }
  // The CGA colour-select register (port 3D9h) as the BIOS last wrote it
  // (its copy at 0040:0066): bits 0-3 the background colour, bit 4 the
  // intensified colour set, bit 5 palette 1 instead of palette 0.
  uint8_t colourSelect() const { return colourSelect_; }
  uint8_t palette() const { return (colourSelect_ & kPaletteOneBit) != 0 ? 1 : 0; }
  uint8_t background() const { return colourSelect_ & kBackgroundColourBits; }
  CursorPosition cursor(uint8_t page) const { return cursors_[page & 7]; }

  // Sets the state a machine is found in without touching memory (the
  // power-on text mode with its screen already drawn); the colour-select
  // register holds what setting that mode writes.
  void setState(uint8_t mode, uint8_t page, CursorPosition cursor);

  static constexpr uint8_t kBackgroundColourBits = 0x0F;
  static constexpr uint8_t kIntenseBit = 0x10;
  static constexpr uint8_t kPaletteOneBit = 0x20;

 private:
  Memory& memory_;
  uint8_t mode_ = 3;
  uint8_t page_ = 0;
  uint8_t colourSelect_ = 0x30;
  std::array<CursorPosition, 8> cursors_{};
};

}  // namespace sim
