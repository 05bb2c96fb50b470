// The real platform's data area, its image symbols and its DOS and BIOS
// requests, made as software interrupts.
#include "platform/real/real_platform.hpp"

#include <cstddef>

#include "frame/driver_data.hpp"
#include "platform/real/image_layout.hpp"
#include "raster/frame_layout.hpp"

namespace platform {

namespace real {

constinit cga::DriverData cga_driver_data = cga::kInitialDriverData;

static_assert(CGA_FRAME_BASE_SEGMENT == cga::kFrameBaseSegment);
static_assert(offsetof(cga::DriverData, device.name) == CGA_DEVICE_NAME_OFFSET,
              "the far pointer at image offset 3 must reach the device name");

}  // namespace real

namespace {

// Placed by the entry layer and the linker script.
extern "C" const uint16_t cga_dispatch_table[];
extern "C" const char cga_image_end[];

uint16_t ImageOffset(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// The registers a DOS or BIOS request takes and gives back. DS and ES are
// the driver's unless the request takes a segment in them.
struct ServiceRegs {
  uint16_t ax, bx, cx, dx, ds, es;
};

ServiceRegs Request(uint16_t ax) {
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

DosReply Dos(ServiceRegs r) {
  const bool failed = Interrupt<0x21>(r);
  return {!failed, r.ax, r.bx};
}

ServiceRegs Video(ServiceRegs r) {
  Interrupt<0x10>(r);
  return r;
}

}  // namespace

uint16_t dispatchTableOffset() {
  return ImageOffset(cga_dispatch_table);
}

uint16_t imageSize() {
  return ImageOffset(cga_image_end);
}

DosReply dosAllocate(uint16_t paragraphs) {
  ServiceRegs r = Request(0x4800);
  r.bx = paragraphs;
  return Dos(r);
}

void dosFree(uint16_t segment) {
  ServiceRegs r = Request(0x4900);
  r.es = segment;
  Dos(r);
}

void dosResize(uint16_t segment, uint16_t paragraphs) {
  ServiceRegs r = Request(0x4A00);
  r.es = segment;
  r.bx = paragraphs;
  Dos(r);
}

void dosPrint(cga::FarPtr text) {
  ServiceRegs r = Request(0x0900);
  r.ds = text.segment;
  r.dx = text.offset;
  Dos(r);
}

VideoMode biosGetVideoMode() {
  const ServiceRegs out = Video(Request(0x0F00));
  return {static_cast<uint8_t>(out.ax), static_cast<uint8_t>(out.bx >> 8)};
}

void biosSetVideoMode(uint8_t mode) {
  Video(Request(mode));
}

void biosSetPalette(uint8_t palette) {
  ServiceRegs r = Request(0x0B00);
  r.bx = 0x0100 | palette;  // BH = 1: select the colour set
  Video(r);
}

void biosSelectPage(uint8_t page) {
  Video(Request(0x0500 | page));
}

void biosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
  ServiceRegs r = Request(0x0200);
  r.bx = static_cast<uint16_t>(page << 8);
  r.dx = static_cast<uint16_t>(row << 8 | column);
  Video(r);
}

// A word at offset FFFFh would cross the segment's end, which faults on a
// 386: it is taken as two bytes, the second from offset 0.
uint16_t farRead16(cga::FarPtr p, uint16_t delta) {
  const uint32_t offset = real::FarOffset(p, delta);
  if (offset == 0xFFFF) [[unlikely]] {
    const uint8_t low = farRead8(p, delta);
    const uint8_t high = farRead8(p, static_cast<uint16_t>(delta + 1));
    return static_cast<uint16_t>(high << 8 | low);
  }
  uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
               : "=r"(value)
               : "r"(p.segment), "r"(offset)
               : "memory");
  return value;
}

void farWrite16(cga::FarPtr p, uint16_t delta, uint16_t value) {
  const uint32_t offset = real::FarOffset(p, delta);
  if (offset == 0xFFFF) [[unlikely]] {
    farWrite8(p, delta, static_cast<uint8_t>(value));
    farWrite8(p, static_cast<uint16_t>(delta + 1), static_cast<uint8_t>(value >> 8));
    return;
  }
  asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%1)"
               :
               : "r"(p.segment), "r"(offset), "r"(value)
               : "memory");
}

}  // namespace platform
