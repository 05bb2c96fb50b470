// The platform layer on this machine: DOS and BIOS requests become
// interrupts of the simulated PC, and the driver's writes to far memory
// pass its write guard.
#include "platform/native/native_platform.hpp"

#include "platform/native/native_context.hpp"
#include "platform/native/native_image_layout.hpp"
#include "sim/pc.hpp"

namespace platform {

namespace native {

cga::DriverData* g_driverData = nullptr;
uint8_t* g_frameBase = nullptr;
uint16_t g_codeSegment = 0;
uint8_t* g_memoryBase = nullptr;
bool g_farWritesGuarded = true;
#if defined(CGA_TRACK_FRAME_WRITES)
uint8_t* g_frameWritten = nullptr;
#endif

namespace {
sim::Pc* g_pc = nullptr;
constexpr uint32_t kFrameBaseLinear = uint32_t{cga::kFrameBaseSegment} << 4;
}  // namespace

void Attach(sim::Pc& pc, uint16_t codeSegment) {
  g_pc = &pc;
  g_codeSegment = codeSegment;
  g_frameBase = pc.memory().data() + kFrameBaseLinear;
  g_memoryBase = pc.memory().data();
  g_farWritesGuarded = pc.guard().enabled();
#if defined(CGA_TRACK_FRAME_WRITES)
  sim::VideoWrites& written = pc.videoWrites();
  g_frameWritten = written.tracking() ? written.map().data() : nullptr;
#endif
  // The data area was placed by the host's copy of the image, which
  // creates the object there; the image lies on a paragraph.
  g_driverData = reinterpret_cast<cga::DriverData*>(pc.memory().data() +
                                                    sim::linear(codeSegment, kDataOffset));
}

void frameFault(uint16_t offset) {
  g_pc->guard().recordFault(kFrameBaseLinear + offset);
}

}  // namespace native

using native::g_pc;

uint16_t dispatchTableOffset() {
  return native::kTableOffset;
}
uint16_t imageSize() {
  return native::kImageSize;
}

uint8_t farRead8(cga::FarPtr p, uint16_t delta) {
  return g_pc->memory().read8(p.segment, static_cast<uint16_t>(p.offset + delta));
}

uint16_t farRead16(cga::FarPtr p, uint16_t delta) {
  return g_pc->memory().read16(p.segment, static_cast<uint16_t>(p.offset + delta));
}

void farWrite8(cga::FarPtr p, uint16_t delta, uint8_t value) {
  const uint32_t address = sim::linear(p.segment, static_cast<uint16_t>(p.offset + delta));
  g_pc->driverWrite8(address, value);
#if defined(CGA_TRACK_FRAME_WRITES)
  g_pc->videoWrites().record(address);  // a host record placed in video memory
#endif
}

void farWrite16(cga::FarPtr p, uint16_t delta, uint16_t value) {
  farWrite8(p, delta, static_cast<uint8_t>(value));
  farWrite8(p, static_cast<uint16_t>(delta + 1), static_cast<uint8_t>(value >> 8));
}

void native::frameCopyToFarChecked(uint16_t offset, uint16_t count, cga::FarPtr p) {
  for (uint16_t i = 0; i < count; ++i) {
    farWrite8(p, i, frameRead(static_cast<uint16_t>(offset + i)));
  }
}

void native::frameCopyFromFarChecked(uint16_t offset, uint16_t count, cga::FarPtr p) {
  for (uint16_t i = 0; i < count; ++i)
    frameWrite(static_cast<uint16_t>(offset + i), farRead8(p, i));
}

namespace {

sim::Regs Interrupt(uint8_t vector, sim::Regs regs) {
  g_pc->interrupt(vector, regs);
  return regs;
}

DosReply Reply(const sim::Regs& r) {
  return {!r.carry(), r.ax, r.bx};
}

}  // namespace

DosReply dosAllocate(uint16_t paragraphs) {
  sim::Regs r;
  r.ax = 0x4800;
  r.bx = paragraphs;
  return Reply(Interrupt(sim::kDosInterrupt, r));
}

void dosFree(uint16_t segment) {
  sim::Regs r;
  r.ax = 0x4900;
  r.es = segment;
  Interrupt(sim::kDosInterrupt, r);
}

void dosResize(uint16_t segment, uint16_t paragraphs) {
  sim::Regs r;
  r.ax = 0x4A00;
  r.es = segment;
  r.bx = paragraphs;
  Interrupt(sim::kDosInterrupt, r);
}

void dosPrint(cga::FarPtr text) {
  sim::Regs r;
  r.ax = 0x0900;
  r.ds = text.segment;
  r.dx = text.offset;
  Interrupt(sim::kDosInterrupt, r);
}

VideoMode biosGetVideoMode() {
  sim::Regs r;
  r.ax = 0x0F00;
  const sim::Regs out = Interrupt(sim::kVideoInterrupt, r);
  return {out.al(), out.bh()};
}

void biosSetVideoMode(uint8_t mode) {
  sim::Regs r;
  r.ax = mode;
  Interrupt(sim::kVideoInterrupt, r);
}

void biosSetPalette(uint8_t palette) {
  sim::Regs r;
  r.ax = 0x0B00;
  r.bx = 0x0100 | palette;  // BH = 1: select the colour set
  Interrupt(sim::kVideoInterrupt, r);
}

void biosSelectPage(uint8_t page) {
  sim::Regs r;
  r.ax = 0x0500 | page;
  Interrupt(sim::kVideoInterrupt, r);
}

void biosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
  sim::Regs r;
  r.ax = 0x0200;
  r.bx = static_cast<uint16_t>(page << 8);
  r.dx = static_cast<uint16_t>(row << 8 | column);
  Interrupt(sim::kVideoInterrupt, r);
}

void disableInterrupts() {
  g_pc->setInterruptsEnabled(false);
}
void enableInterrupts() {
  g_pc->setInterruptsEnabled(true);
}

}  // namespace platform
