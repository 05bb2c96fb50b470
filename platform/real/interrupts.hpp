// DOS and BIOS requests of the real driver: software interrupts with the
// registers they take and give back.
#pragma once

#include <cstdint>

#include "platform/real/real_platform.hpp"

namespace platform::real {

// The registers a DOS or BIOS request takes and gives back. DS and ES are
// the driver's unless the request takes a segment in them.
struct ServiceRegs {
  uint16_t ax, bx, cx, dx, ds, es;
};

inline ServiceRegs Request(uint16_t ax) {
  const uint16_t own = codeSegment();
  return {ax, 0, 0, 0, own, own};
}

// Returns the carry flag. The services may change SI, DI and BP too.
template <uint8_t Vector>
[[gnu::noinline]] bool Interrupt(ServiceRegs& r) {
  bool carry;
  uint16_t ds = r.ds;
  uint16_t es = r.es;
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
      : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), [ds] "+S"(ds), [es] "+D"(es), "=@ccc"(carry)
      : [vector] "i"(Vector)
      : "memory");
  return carry;
}

}  // namespace platform::real
