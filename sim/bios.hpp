// BIOS video state of the simulated PC (interrupt 10h).
#pragma once

#include <array>
#include <cstdint>

#include "sim/memory.hpp"

namespace sim {

constexpr uint32_t kCgaMemory = 0xB8000;  // linear address of B800:0000
constexpr uint32_t kCgaMemorySize = 0x4000;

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
  // fills 4,000 bytes at B000h the same way. Page 0 becomes active, every
  // cursor goes to row 0, column 0, the palette returns to 0 with background 0.
  void setMode(uint8_t mode);
  void selectPage(uint8_t page);                              // service 05h, pages 0-7
  void setPalette(uint8_t id, uint8_t value);                 // service 0Bh: BH, BL
  void setCursor(uint8_t page, uint8_t row, uint8_t column);  // service 02h

  uint8_t mode() const { return mode_; }
  uint8_t columns() const;  // 40 or 80, as service 0Fh reports in AH
  uint8_t page() const { return page_; }
  uint8_t palette() const { return palette_; }
  uint8_t background() const { return background_; }
  CursorPosition cursor(uint8_t page) const { return cursors_[page & 7]; }

  // Sets the state a machine is found in without touching memory (the
  // power-on text mode with its screen already drawn).
  void setState(uint8_t mode, uint8_t page, CursorPosition cursor);

 private:
  Memory& memory_;
  uint8_t mode_ = 3;
  uint8_t page_ = 0;
  uint8_t palette_ = 0;
  uint8_t background_ = 0;
  std::array<CursorPosition, 8> cursors_{};
};

}  // namespace sim
