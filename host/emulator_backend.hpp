// The emulator backend: the real driver file, a 16-bit DOS executable, run
// in an x86 emulator that shares the simulated PC's memory. Its DOS and
// BIOS interrupts are served by the simulated PC, its writes pass the write
// guard, and its cli and sti reach the PC's interrupt flag, as with the
// native driver.
//
// A call runs at the engine's speed: one callback on every translated block
// counts its instructions against the budget, one on every store asks the
// write guard, and nothing is called back on every instruction unless
// exact counts are asked for. A call that writes outside its areas again
// and again, makes request after request or prints without end, rewrites
// its own code, runs code outside its image or runs past its budget is
// stopped, so that no driver file can take the host's time or memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/backend.hpp"
#include "host/video_traffic.hpp"

namespace host {

struct EmulatorOptions {
  // Instructions one far call may run before it counts as a runaway and
  // fails with HostError; 0 for no limit. Without countInstructions they
  // are counted a block at a time, every instruction of each block the
  // call enters (decoded from its bytes once): an instruction or two more
  // than ran where a block ends early, at an interrupt or a fault.
  // The default lies a little above the most any call of the driver can
  // need (100 instructions for each byte it can reach: 16,230,400).
  uint64_t instructionBudget = 20'000'000;
  // Count the instructions each far call runs one by one, exactly. Off by
  // default: counting calls back on every instruction.
  bool countInstructions = false;
  // Count the bytes each far call reads and writes in video memory, for
  // measuring the image's traffic on the video bus: two more hooks, called
  // back at every read and store of video memory. Off by default.
  bool countVideoTraffic = false;
  // Called with the linear address of every block the engine runs, for a
  // fuzzer's coverage; empty for none.
  std::function<void(uint32_t)> onBlock;
  // An area of the image, by offsets in its segment, filled with
  // kStackFill before every call: how far down from its end a call wrote
  // into it is that call's depth of the driver's own stack. Unset: none.
  // With CGA_STACK_REPORT=FILE in the environment, every backend whose
  // options leave this unset watches the driver's stack as image_layout.hpp
  // gives it (below the MZ header's SS:SP) and, when it ends, appends its
  // deepest call to FILE: the depth, the operation and the program's
  // command line, one line, separated by tabs.
  struct StackWatch {
    uint16_t bottom = 0;
    uint16_t bytes = 0;
  };
  std::optional<StackWatch> stackWatch;
};

// What the watched stack area holds where no call has written.
constexpr uint8_t kStackFill = 0xA5;

class EmulatorBackend : public Backend {
 public:
  // Instructions the last far call ran: exactly with countInstructions
  // set, else those of the blocks it entered.
  virtual uint64_t lastCallInstructions() const = 0;
  // Translated blocks the last far call ran (each one or more instructions).
  virtual uint64_t lastCallBlocks() const = 0;
  // The bytes of code of those blocks, counted at every run of a block: no
  // fewer than the instructions run, since an instruction is a byte or more.
  virtual uint64_t lastCallBlockBytes() const = 0;
  // The video traffic of the last far call, with countVideoTraffic set;
  // else none.
  virtual VideoTraffic lastCallVideoTraffic() const = 0;
  // Bytes of the watched stack area (EmulatorOptions::stackWatch) the last
  // call wrote, counted from its end down to the lowest byte changed; 0
  // without a watch.
  virtual uint32_t lastCallStackBytes() const = 0;

  // The registers of a 386 that sim::Regs leaves out: FS, GS and the upper
  // words of the 32-bit general registers.
  struct UpperRegisters {
    uint16_t fs = 0, gs = 0;
    uint16_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0, ebp = 0;  // upper words
    bool operator==(const UpperRegisters&) const = default;
  };
  // What every later far call starts with in them (else FS and GS keep what
  // the last call left, and the upper words are 0), and what they held when
  // the last call returned.
  virtual void setUpperRegisters(const UpperRegisters& registers) = 0;
  virtual UpperRegisters lastCallUpperRegisters() const = 0;
};

// Writes outside its areas after which a call is stopped.
constexpr uint64_t kFaultsBeforeStop = 64;
// Writes to its own code after which a call is stopped; the driver makes
// none. (A call that runs code outside its image is stopped there.)
constexpr uint64_t kCodeWritesBeforeStop = 64;
// DOS, BIOS and interrupt-flag requests one call may make; the driver's
// costliest call makes a few dozen.
constexpr uint64_t kRequestsPerCall = 4096;
// The wall-clock time after which a call is stopped whatever it counted: a
// last bound beside the instruction budget, which ends every call in about
// a second here (ten in a build with sanitizers and no optimisation); and
// how many blocks run between two looks at the clock.
constexpr std::chrono::seconds kCallTimeBound{60};
constexpr uint64_t kBlocksBetweenClockReads = 4096;  // a power of two
// The largest driver file read: an MZ load module cannot reach past 1 MiB.
constexpr size_t kMaxDriverFileBytes = 2 * 1024 * 1024;

// The engine maps a buffer of a gigabyte for the code it translates when
// it starts, and ends the process when it cannot: the address space is
// asked for first, and HostError thrown when it is not there.
constexpr size_t kEmulatorAddressSpace = size_t{1100} << 20;
void checkEmulatorAddressSpace(size_t bytes = kEmulatorAddressSpace);

// Throws HostError when the file is not a well-formed MZ executable.
std::unique_ptr<EmulatorBackend> makeEmulatorBackend(std::vector<uint8_t> driverFile,
                                                     EmulatorOptions options = {});

// Reads a driver file; throws HostError naming the path and the reason when
// it cannot, or when it is larger than kMaxDriverFileBytes.
std::vector<uint8_t> readDriverFile(const std::string& path);

// The same, for the driver file at this path; errors name the path.
std::unique_ptr<EmulatorBackend> makeEmulatorBackendFromFile(const std::string& path,
                                                             EmulatorOptions options = {});

}  // namespace host
