// The DOS and BIOS services, the same on every platform; each platform
// defines them in its own way (software interrupts, or requests of the
// simulated PC).
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"

namespace platform {

struct DosReply {
  bool ok;
  uint16_t ax;  // segment, or the DOS error code
  uint16_t bx;  // on failure of 48h or 4Ah: largest available block
};

struct VideoMode {
  uint8_t mode;
  uint8_t page;
};

DosReply dosAllocate(uint16_t paragraphs);
void dosFree(uint16_t segment);
void dosResize(uint16_t segment, uint16_t paragraphs);
void dosPrint(cga::FarPtr text);

VideoMode biosGetVideoMode();
void biosSetVideoMode(uint8_t mode);
void biosSetPalette(uint8_t palette);
void biosSelectPage(uint8_t page);
void biosSetCursor(uint8_t page, uint8_t row, uint8_t column);

}  // namespace platform
