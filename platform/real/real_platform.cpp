// The real platform's data area, its image symbols and its DOS and BIOS
// requests, made as software interrupts.
#include "platform/real/real_platform.hpp"

#include "frame/driver_data.hpp"
#include "platform/real/interrupts.hpp"

namespace platform::real {

constinit cga::DriverData cga_driver_data = cga::kInitialDriverData;

namespace {

// Placed by the entry layer and the linker script.
extern "C" const uint16_t cga_dispatch_table[];
extern "C" const char cga_image_end[];

uint16_t imageOffset(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

DosReply dos(uint16_t ax, uint16_t bx = 0, uint16_t es = RealPlatform::codeSegment()) {
  const ServiceReply r = interrupt<0x21>(ax, bx, 0, RealPlatform::codeSegment(), es);
  return {!r.carry, r.ax, r.bx};
}

ServiceReply video(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
  return interrupt<0x10>(ax, bx, dx);
}

}  // namespace

uint16_t RealPlatform::dispatchTableOffset() {
  return imageOffset(cga_dispatch_table);
}

uint16_t RealPlatform::imageSize() {
  return imageOffset(cga_image_end);
}

DosReply RealPlatform::dosAllocate(uint16_t paragraphs) {
  return dos(0x4800, paragraphs);
}

void RealPlatform::dosFree(uint16_t segment) {
  dos(0x4900, 0, segment);
}

void RealPlatform::dosResize(uint16_t segment, uint16_t paragraphs) {
  dos(0x4A00, paragraphs, segment);
}

void RealPlatform::dosPrint(cga::FarPtr text) {
  interrupt<0x21>(0x0900, 0, text.offset, text.segment);
}

VideoMode RealPlatform::biosGetVideoMode() {
  const ServiceReply out = video(0x0F00);
  return {static_cast<uint8_t>(out.ax), static_cast<uint8_t>(out.bx >> 8)};
}

void RealPlatform::biosSetVideoMode(uint8_t mode) {
  video(mode);
}

void RealPlatform::biosSetPalette(uint8_t palette) {
  video(0x0B00, static_cast<uint16_t>(0x0100 | palette));  // BH = 1: select the colour set
}

void RealPlatform::biosSelectPage(uint8_t page) {
  video(static_cast<uint16_t>(0x0500 | page));
}

void RealPlatform::biosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
  video(0x0200, static_cast<uint16_t>(page << 8), static_cast<uint16_t>(row << 8 | column));
}

// A word at offset FFFFh would cross the segment's end, which faults on a
// 386: it is taken as two bytes, the second from offset 0.
uint16_t RealPlatform::farRead16(cga::FarPtr p, uint16_t delta) {
  const uint32_t offset = farOffset(p, delta);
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

void RealPlatform::farWrite16(cga::FarPtr p, uint16_t delta, uint16_t value) {
  const uint32_t offset = farOffset(p, delta);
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

namespace {

// Copies of whole frame bytes, offset to offset + count - 1, to or from far
// memory from p on: string moves, which count once a repetition, four bytes
// a step and then the bytes left over, with ES pointed at the destination
// for the moves and given back. Precondition: neither run passes offset
// FFFFh.
void copyToFar(uint16_t offset, uint16_t count, cga::FarPtr p) {
  uint32_t from = offset;
  uint32_t to = p.offset;
  uint32_t fours = count >> 2;
  asm volatile(
      "pushw %%es\n\t"
      "movw %w[segment], %%es\n\t"
      "rep movsl %%gs:(%%esi), %%es:(%%edi)\n\t"
      "movl %[rest], %%ecx\n\t"
      "rep movsb %%gs:(%%esi), %%es:(%%edi)\n\t"
      "popw %%es"
      : "+S"(from), "+D"(to), "+c"(fours)
      : [segment] "r"(p.segment), [rest] "r"(static_cast<uint32_t>(count & 3u))
      : "memory");
}

void copyFromFar(uint16_t offset, uint16_t count, cga::FarPtr p) {
  uint32_t from = p.offset;
  uint32_t to = offset;
  uint32_t fours = count >> 2;
  asm volatile(
      "movw %w[segment], %%fs\n\t"
      "pushw %%es\n\t"
      "pushw %%gs\n\t"
      "popw %%es\n\t"
      "rep movsl %%fs:(%%esi), %%es:(%%edi)\n\t"
      "movl %[rest], %%ecx\n\t"
      "rep movsb %%fs:(%%esi), %%es:(%%edi)\n\t"
      "popw %%es"
      : "+S"(from), "+D"(to), "+c"(fours)
      : [segment] "r"(p.segment), [rest] "r"(static_cast<uint32_t>(count & 3u))
      : "memory");
}

}  // namespace

void copyRowsToFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p) {
  for (; rows != 0; --rows) {
    copyToFar(offset, count, p);
    p.offset = static_cast<uint16_t>(p.offset + count);
    offset = cga::StepDown(offset);
  }
}

void copyRowsFromFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p) {
  for (; rows != 0; --rows) {
    copyFromFar(offset, count, p);
    p.offset = static_cast<uint16_t>(p.offset + count);
    offset = cga::StepDown(offset);
  }
}

}  // namespace platform::real
