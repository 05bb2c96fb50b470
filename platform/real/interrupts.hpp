// DOS and BIOS requests of the real driver: software interrupts with the
// registers they take and give back.
#pragma once

#include <cstdint>

#include "platform/real/real_platform.hpp"

namespace platform::real {

// What a DOS or BIOS request gives back.
struct ServiceReply {
  uint16_t ax, bx;
  bool carry;
  uint8_t unused = 0;
  uint16_t unused2 = 0;  // eight bytes, returned in registers
};

// CX as it happens to be: for the requests that take no count, at no cost.
[[gnu::always_inline]] inline uint16_t anyCx() {
  uint16_t cx;
  asm("" : "=c"(cx));
  return cx;
}

// A request with AX, BX, DX and CX and the segments in DS and ES: the
// driver's own unless the request takes one. The services may change CX,
// SI, DI and BP too. Inline at each request: a few register loads, fewer
// bytes than a record handed to one routine.
template <uint8_t Vector>
[[gnu::always_inline]] inline ServiceReply interrupt(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0,
                                                     uint16_t ds = RealPlatform::codeSegment(),
                                                     uint16_t es = RealPlatform::codeSegment(),
                                                     uint16_t cx = anyCx()) {
  bool carry;
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%ds\n\t"
      "pushw %%es\n\t"
      "movw %w[ds], %%ds\n\t"
      "movw %w[es], %%es\n\t"
      "int %[vector]\n\t"
      "popw %%es\n\t"
      "popw %%ds\n\t"
      "popl %%ebp"
      : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), [ds] "+S"(ds), [es] "+D"(es), "=@ccc"(carry)
      : [vector] "i"(Vector)
      : "memory");
  return {ax, bx, carry};
}

}  // namespace platform::real
