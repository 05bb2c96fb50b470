// Register file of the simulated 8086-style CPU, as seen by interrupt
// services and far calls.
#pragma once

#include <cstdint>

namespace sim {

constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kInterruptFlag = 0x0200;
constexpr uint16_t kDirectionFlag = 0x0400;

struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint16_t si = 0, di = 0, bp = 0, sp = 0;
  uint16_t cs = 0, ds = 0, es = 0, ss = 0;
  uint16_t ip = 0;
  uint16_t flags = kInterruptFlag;

  uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
  uint8_t al() const { return static_cast<uint8_t>(ax); }
  uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
  uint8_t bl() const { return static_cast<uint8_t>(bx); }
  uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
  uint8_t dl() const { return static_cast<uint8_t>(dx); }
  bool carry() const { return (flags & kCarryFlag) != 0; }
};

}  // namespace sim
