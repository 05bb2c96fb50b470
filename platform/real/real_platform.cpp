// The real platform's data area, its image symbols and its DOS and BIOS
// requests, made as software interrupts.
#include "platform/real/real_platform.hpp"

#include <cstddef>

#include "frame/driver_data.hpp"
#include "platform/real/image_layout.hpp"
#include "platform/real/interrupts.hpp"
#include "raster/frame_layout.hpp"

namespace platform {

namespace real {

constinit cga::DriverData cga_driver_data = cga::kInitialDriverData;

static_assert(CGA_FRAME_BASE_SEGMENT == cga::kFrameBaseSegment);
static_assert(offsetof(cga::DriverData, device.name) == CGA_DEVICE_NAME_OFFSET,
              "the far pointer at image offset 3 must reach the device name");

}  // namespace real

namespace {

using real::Interrupt;
using real::Request;
using real::ServiceRegs;

// Placed by the entry layer and the linker script.
extern "C" const uint16_t cga_dispatch_table[];
extern "C" const char cga_image_end[];

uint16_t ImageOffset(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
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

}  // namespace platform
