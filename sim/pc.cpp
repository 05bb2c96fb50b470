#include "sim/pc.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace sim {

namespace {

constexpr uint8_t kSetMode = 0x00;
constexpr uint8_t kSetCursor = 0x02;
constexpr uint8_t kSelectPage = 0x05;
constexpr uint8_t kSetPalette = 0x0B;
constexpr uint8_t kGetMode = 0x0F;

constexpr uint8_t kPrintString = 0x09;
constexpr uint8_t kAllocate = 0x48;
constexpr uint8_t kRelease = 0x49;
constexpr uint8_t kResize = 0x4A;
constexpr uint8_t kCreateFile = 0x3C;
constexpr uint8_t kOpenFile = 0x3D;
constexpr uint8_t kCloseFile = 0x3E;
constexpr uint8_t kWriteFile = 0x40;
constexpr uint8_t kSeekFile = 0x42;

constexpr AddressRange kFrameBuffer{kCgaMemory, kCgaMemorySize};

void setHigh(uint16_t& reg, uint8_t value) {
  reg = static_cast<uint16_t>(value << 8 | (reg & 0x00FF));
}
void setLow(uint16_t& reg, uint8_t value) {
  reg = static_cast<uint16_t>((reg & 0xFF00) | value);
}

// Puts a DOS reply into the registers: CF clear on success; on failure CF
// set, the error code in AX and, for 48h and 4Ah, the largest size in BX.
void returnDosReply(Regs& regs, const DosReply& reply, bool reportsLargest) {
  if (reply.ok) {
    regs.flags &= static_cast<uint16_t>(~kCarryFlag);
    return;
  }
  regs.flags |= kCarryFlag;
  regs.ax = reply.ax;
  if (reportsLargest) {
    regs.bx = reply.bx;
  }
}

void serveVideo(Bios& bios, Regs& regs) {
  switch (regs.ah()) {
    case kSetMode:
      bios.setMode(regs.al());
      break;
    case kSetCursor:
      bios.setCursor(regs.bh(), regs.dh(), regs.dl());
      break;
    case kSelectPage:
      bios.selectPage(regs.al());
      break;
    case kSetPalette:
      bios.setPalette(regs.bh(), regs.bl());
      break;
    case kGetMode:
      setLow(regs.ax, bios.mode());
      setHigh(regs.ax, bios.columns());
      setHigh(regs.bx, bios.page());
      break;
    default:
      break;
  }
}

// Results in AX (a handle, a count, the low word of a position) and DX
// (its high word), or the error code in AX with CF set.
void serveFile(DosFiles& files, Regs& regs) {
  DosReply reply;
  switch (regs.ah()) {
    case kCreateFile:
      reply = files.create(regs.ds, regs.dx);
      break;
    case kOpenFile:
      reply = files.open(regs.ds, regs.dx, regs.al());
      break;
    case kCloseFile:
      reply = files.close(regs.bx);
      break;
    case kWriteFile:
      reply = files.write(regs.bx, regs.ds, regs.dx, regs.cx);
      break;
    default:
      reply = files.seek(regs.bx, regs.al(),
                         static_cast<int32_t>(static_cast<uint32_t>(regs.cx) << 16 | regs.dx));
      if (reply.ok) regs.dx = reply.dx;
      break;
  }
  returnDosReply(regs, reply, false);
  if (reply.ok) regs.ax = reply.ax;
}

void serveDos(Dos& dos, Regs& regs) {
  switch (regs.ah()) {
    case kPrintString:
      dos.print(regs.ds, regs.dx);
      break;
    case kAllocate: {
      const DosReply reply = dos.allocate(regs.bx);
      returnDosReply(regs, reply, true);
      if (reply.ok) {
        regs.ax = reply.ax;
      }
      break;
    }
    case kRelease:
      returnDosReply(regs, dos.release(regs.es), false);
      break;
    case kResize:
      returnDosReply(regs, dos.resize(regs.es, regs.bx), true);
      break;
    case kCreateFile:
    case kOpenFile:
    case kCloseFile:
    case kWriteFile:
    case kSeekFile:
      serveFile(dos.files(), regs);
      break;
    default:
      break;
  }
}

std::atomic<uint64_t> pcsMade{0};

}  // namespace

std::string GuardFault::describe() const {
  char where[48];
  std::snprintf(where, sizeof where, "0x%05X (%04X:%04X)", static_cast<unsigned>(address),
                static_cast<unsigned>(address >> 4), static_cast<unsigned>(address & 0xF));
  const std::string who = operation.empty() ? "the driver" : operation;
  return "write to " + std::string(where) + " outside the areas " + who + " may write";
}

void WriteGuard::recordFault(uint32_t address) {
  if (++faultsInCall_ <= kFaultsKeptPerCall) {
    faults_.push_back(GuardFault{address & kAddressMask, std::string(operation_)});
  }
}

Pc::Pc() : serial_(++pcsMade), dos_(memory_), bios_(memory_) {}

void Pc::interrupt(uint8_t vector, Regs& regs) {
  ServiceCall call;
  call.in = regs;
  if (vector == kVideoInterrupt) {
    call.kind = ServiceCall::Kind::Int10;
    serveVideo(bios_, regs);
  } else if (vector == kDosInterrupt) {
    call.kind = ServiceCall::Kind::Int21;
    const uint8_t function = regs.ah();
    // A driver call frees and resizes only the driver's own blocks.
    const bool othersBlock = (function == kRelease || function == kResize) &&
                             guardedCallRunning() && !isDriverBlock(regs.es);
    if (othersBlock) {
      returnDosReply(regs, DosReply{false, kDosErrorBadBlock, 0}, false);
    } else if (function != kPrintString || dos_.console().size() < kConsoleBytes) {
      serveDos(dos_, regs);
    }
    // Blocks taken during a call are the driver's until it frees them.
    const bool succeeded = !regs.carry();
    if (function == kAllocate && succeeded && guardedCallRunning()) {
      driverBlocks_.push_back(regs.ax);
      if (mapSerial_ == guard_.callSerial()) addDriverBlock(regs.ax);
    } else if ((function == kRelease || function == kResize) && succeeded) {
      if (function == kRelease) std::erase(driverBlocks_, call.in.es);
      mapSerial_ = 0;  // a block ended or moved its end
    }
  } else {
    return;
  }
  call.out = regs;
  logRequest(call);
}

void Pc::logRequest(const ServiceCall& call) {
  if (log_.size() < kLogKept) {
    log_.push_back(call);
  } else {
    ++logDropped_;
  }
}

void Pc::setInterruptsEnabled(bool on) {
  interruptsEnabled_ = on;
  ServiceCall call;
  call.kind = on ? ServiceCall::Kind::Sti : ServiceCall::Kind::Cli;
  logRequest(call);
}

bool Pc::isDriverBlock(uint16_t segment) const {
  return segment != 0 && (segment == driverImage_ ||
                          std::ranges::find(driverBlocks_, segment) != driverBlocks_.end());
}

void Pc::driverWrite8(uint32_t address, uint8_t value) {
  if (driverMayWrite(address)) {
    memory_.write8(address, value);
  } else {
    guard_.recordFault(address);
  }
}

// A block's extent comes from its control block as it stands; a block
// without a sound control block holds nothing.
void Pc::addDriverBlock(uint16_t segment) const {
  const uint16_t mcb = static_cast<uint16_t>(segment - 1);
  const uint8_t signature = memory_.read8(mcb, 0);
  if (signature != 'M' && signature != 'Z') return;
  const uint32_t paragraphs = memory_.read16(mcb, 3);
  map_.add({linear(segment, 0), paragraphs << 4});
}

// The map is read at the start of each call, and again after a DOS request
// that frees or resizes a block; an allocation adds its block to it.
void Pc::readDriverAreas() const {
  map_.clear();
  map_.add(kFrameBuffer);
  if (driverImage_ != 0) addDriverBlock(driverImage_);
  for (uint16_t segment : driverBlocks_) addDriverBlock(segment);
  for (const AddressRange& record : guard_.records()) map_.add(record);
  map_.add(guard_.stack());
  mapSerial_ = guard_.callSerial();
}

}  // namespace sim
