#include "host/emulator_backend.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unicorn/unicorn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "host/hex.hpp"
#include "host/host_error.hpp"
#include "host/instruction_length.hpp"
#include "host/mz.hpp"
#include "host/video_traffic_counter.hpp"
#include "platform/real/image_layout.hpp"

namespace host {

namespace {

constexpr uint8_t kCli = 0xFA;
constexpr uint8_t kSti = 0xFB;
constexpr uint8_t kHlt = 0xF4;
constexpr uint8_t kPrintString = 0x09;
// Runs of cli and sti bytes watched at most; the driver file has 176.
constexpr size_t kFlagHooks = 256;
constexpr uint32_t kSegmentBytes = 0x10000;
// The addresses past 1 MiB that an 8086 wraps round to 0 (FFFF:FFFF is
// 10FFEFh).
constexpr uint32_t kWrapBytes = 0x10000;
// The engine drops what it translated at the end address of every run, so
// it is given one that no real-mode address reaches; a hook at the return
// address ends the call instead.
constexpr uint64_t kNeverReached = sim::kMemorySize + kWrapBytes - 1;

std::string Address(uint16_t segment, uint16_t offset) {
  return hex(segment, 4) + ":" + hex(offset, 4);
}

void Check(uc_err err, const char* what) {
  if (err != UC_ERR_OK) throw HostError(std::string("emulator: ") + what + ": " + uc_strerror(err));
}

// The engine's address of segment:offset, before any wrap at 1 MiB.
uint64_t EngineAddress(uint16_t segment, uint16_t offset) {
  return uint64_t{segment} * 16 + offset;
}

// Dropping the translated code of the whole address space first frees
// what the engine keeps about pages whose code the driver writes to, which
// closing alone would leak. (A full flush would do it too, but touches the
// engine's whole code buffer: a gigabyte.)
struct CloseEngine {
  void operator()(uc_engine* uc) const {
    uc_ctl_remove_cache(uc, 0, uint64_t{sim::kMemorySize} + kWrapBytes);
    uc_close(uc);
  }
};
using Engine = std::unique_ptr<uc_engine, CloseEngine>;

// ---- Registers ------------------------------------------------------------

// The registers of sim::Regs in one order, the first ten those a DOS or
// BIOS service may change.
constexpr int kRegisterIds[] = {
    UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
    UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_FLAGS,
    UC_X86_REG_SP, UC_X86_REG_SS, UC_X86_REG_CS, UC_X86_REG_IP,
};
constexpr uint16_t sim::Regs::*kRegisterFields[] = {
    &sim::Regs::ax, &sim::Regs::bx, &sim::Regs::cx, &sim::Regs::dx, &sim::Regs::si,
    &sim::Regs::di, &sim::Regs::bp, &sim::Regs::ds, &sim::Regs::es, &sim::Regs::flags,
    &sim::Regs::sp, &sim::Regs::ss, &sim::Regs::cs, &sim::Regs::ip,
};
constexpr int kServiceRegisterCount = 10;
constexpr int kRegisterCount = std::size(kRegisterIds);

// What a call starts with: the general registers zero-extended, so that no
// upper half lingers from an earlier call, and the segments.
constexpr int kCallRegisterIds[] = {
    UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX,    UC_X86_REG_EDX, UC_X86_REG_ESI,
    UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_EFLAGS, UC_X86_REG_ESP, UC_X86_REG_DS,
    UC_X86_REG_ES,  UC_X86_REG_SS,  UC_X86_REG_CS,
};
constexpr uint16_t sim::Regs::*kCallRegisterFields[] = {
    &sim::Regs::ax, &sim::Regs::bx, &sim::Regs::cx,    &sim::Regs::dx, &sim::Regs::si,
    &sim::Regs::di, &sim::Regs::bp, &sim::Regs::flags, &sim::Regs::sp, &sim::Regs::ds,
    &sim::Regs::es, &sim::Regs::ss, &sim::Regs::cs,
};
static_assert(std::size(kCallRegisterIds) <= std::size(kRegisterIds));

void Transfer(uc_engine* uc, std::span<const int> ids, std::span<uint16_t sim::Regs::*const> fields,
              sim::Regs& r, bool write) {
  uint32_t values[kRegisterCount] = {};
  void* pointers[kRegisterCount];
  for (size_t i = 0; i < ids.size(); ++i) {
    values[i] = r.*fields[i];
    pointers[i] = &values[i];
  }
  int* idList = const_cast<int*>(ids.data());
  const int count = static_cast<int>(ids.size());
  if (write) {
    uc_reg_write_batch(uc, idList, pointers, count);
    return;
  }
  uc_reg_read_batch(uc, idList, pointers, count);
  for (size_t i = 0; i < ids.size(); ++i) r.*fields[i] = static_cast<uint16_t>(values[i]);
}

sim::Regs ReadRegs(uc_engine* uc) {
  sim::Regs r;
  Transfer(uc, kRegisterIds, kRegisterFields, r, false);
  return r;
}

void WriteServiceRegs(uc_engine* uc, sim::Regs r) {
  Transfer(uc, std::span(kRegisterIds).first(kServiceRegisterCount),
           std::span(kRegisterFields).first(kServiceRegisterCount), r, true);
}

void WriteCallRegs(uc_engine* uc, sim::Regs r) {
  Transfer(uc, kCallRegisterIds, kCallRegisterFields, r, true);
}

// FS, GS and the 32-bit general registers: their upper words from
// `upper`, the lower ones from `r`.
constexpr int kUpperRegisterIds[] = {
    UC_X86_REG_FS,  UC_X86_REG_GS,  UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX,
    UC_X86_REG_EDX, UC_X86_REG_ESI, UC_X86_REG_EDI, UC_X86_REG_EBP,
};
constexpr uint16_t EmulatorBackend::UpperRegisters::*kUpperFields[] = {
    &EmulatorBackend::UpperRegisters::fs,  &EmulatorBackend::UpperRegisters::gs,
    &EmulatorBackend::UpperRegisters::eax, &EmulatorBackend::UpperRegisters::ebx,
    &EmulatorBackend::UpperRegisters::ecx, &EmulatorBackend::UpperRegisters::edx,
    &EmulatorBackend::UpperRegisters::esi, &EmulatorBackend::UpperRegisters::edi,
    &EmulatorBackend::UpperRegisters::ebp,
};
constexpr int kUpperCount = std::size(kUpperRegisterIds);
constexpr int kUpperSegments = 2;  // FS and GS come first

void WriteUpperRegs(uc_engine* uc, const sim::Regs& r, const EmulatorBackend::UpperRegisters& u) {
  const uint16_t lower[] = {0, 0, r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.bp};
  uint32_t values[kUpperCount];
  void* pointers[kUpperCount];
  for (int i = 0; i < kUpperCount; ++i) {
    const uint32_t high = u.*kUpperFields[i];
    values[i] = i < kUpperSegments ? high : high << 16 | lower[i];
    pointers[i] = &values[i];
  }
  uc_reg_write_batch(uc, const_cast<int*>(kUpperRegisterIds), pointers, kUpperCount);
}

EmulatorBackend::UpperRegisters ReadUpperRegs(uc_engine* uc) {
  uint32_t values[kUpperCount] = {};
  void* pointers[kUpperCount];
  for (int i = 0; i < kUpperCount; ++i) pointers[i] = &values[i];
  uc_reg_read_batch(uc, const_cast<int*>(kUpperRegisterIds), pointers, kUpperCount);
  EmulatorBackend::UpperRegisters u;
  for (int i = 0; i < kUpperCount; ++i) {
    u.*kUpperFields[i] = static_cast<uint16_t>(i < kUpperSegments ? values[i] : values[i] >> 16);
  }
  return u;
}

// Where the CPU is, from inside a hook. In a hook the engine holds the
// linear address of the instruction in EIP rather than its offset (a
// quirk of its 16-bit mode); an EIP that cannot be an offset in CS is taken
// as linear.
struct Place {
  uint16_t cs = 0;
  uint32_t ip = 0;  // above FFFFh only where 32-bit code jumped there
  std::string text() const { return hex(cs, 4) + ":" + hex(ip, ip > 0xFFFF ? 8 : 4); }
};
Place CurrentPlace(uc_engine* uc) {
  uint32_t eip = 0;
  uint16_t cs = 0;
  uc_reg_read(uc, UC_X86_REG_EIP, &eip);
  uc_reg_read(uc, UC_X86_REG_CS, &cs);
  const uint32_t base = uint32_t{cs} * 16;
  const bool linear = eip >= base && eip - base <= 0xFFFF && (eip > 0xFFFF || base > 0xFFFF);
  return {cs, linear ? eip - base : eip};
}

// The start of the block that runs, where a hook has no more exact place:
// the engine brings EIP up to date only at the start of a block.
Place BlockPlace(uc_engine* uc, uint64_t blockAt) {
  uint16_t cs = 0;
  uc_reg_read(uc, UC_X86_REG_CS, &cs);
  return {cs, static_cast<uint32_t>(blockAt - uint64_t{cs} * 16)};
}

// ---- One call -------------------------------------------------------------

// Why a call ended.
enum class Stop : uint8_t {
  None,
  Returned,
  Budget,
  Time,
  Faults,
  CodeWrites,
  Outside,
  Requests,
  Console,
  Interrupt,
  Failure
};

// What one far call needs in the emulator's callbacks. The callbacks never
// throw: the engine is C code that cannot pass an exception on.
struct CallState {
  sim::Pc* pc = nullptr;
  uint64_t returnAt = 0;  // engine address of the return address
  uint64_t budget = 0;    // instructions, or blocks when not counting; 0: none
  bool counting = false;
  uint64_t imageBegin = 0;  // engine addresses of the load module
  uint64_t imageEnd = 0;
  const std::function<void(uint32_t)>* onBlock = nullptr;

  uint64_t instructions = 0;
  std::chrono::steady_clock::time_point started;
  uint64_t blockAt = 0;  // engine address of the block running
  uint64_t blocks = 0;
  uint64_t blockBytes = 0;
  uint64_t requests = 0;
  bool ranOutsideImage = false;
  Stop stop = Stop::None;
  uint64_t stopAt = 0;  // engine address of the instruction or block it stopped at
  bool stopAtKnown = false;
  uint8_t vector = 0;
  uint32_t firstFault = 0;  // linear address of the call's first write outside its areas
  Place firstFaultAt;
  Place invalidAt;  // where the engine met an access or instruction it cannot do
  bool invalidAtKnown = false;
  bool invalidAtBlock = false;  // invalidAt is the start of the block it lies in
  char failure[160] = "";       // what the host could not do in a callback

  // The bytes of code that has run, and the first bytes of its blocks,
  // one bit a byte, kept from call to call: a write to them is a driver
  // rewriting its own code, which the engine must translate anew at every
  // turn. Data beside the code is not.
  std::vector<uint64_t> codeBytes = std::vector<uint64_t>(sim::kMemorySize / 64);
  std::vector<uint64_t> blockStarts = std::vector<uint64_t>(sim::kMemorySize / 64);
  std::array<bool, sim::WriteMap::kPages> codePages{};  // pages holding any of those bytes
  uint64_t codeWrites = 0;
  Place firstCodeWriteAt;

  // The instructions of each block, decoded from its bytes the first time
  // it runs: a direct-mapped table by the block's address.
  struct BlockCount {
    uint32_t address = ~0u;
    uint32_t size = 0;
    uint32_t count = 0;
  };
  static constexpr size_t kBlockCounts = 1 << 16;
  std::vector<BlockCount> blockCounts = std::vector<BlockCount>(kBlockCounts);

  BlockCount last;  // the block run last, which a loop runs again

  uint32_t instructionsOf(uint32_t at, uint32_t size) {
    if (last.address == at && last.size == size) return last.count;
    BlockCount& entry = blockCounts[(at * 2654435761u) >> 16];
    if (entry.address == at && entry.size == size) [[likely]] {
      last = entry;
      return entry.count;
    }
    const uint8_t* memory = pc->memory().data();
    uint32_t count = 0;
    if (at + size <= sim::kMemorySize) {
      count = CountInstructions({memory + at, size});
    } else {
      std::vector<uint8_t> bytes(size);
      for (uint32_t i = 0; i < size; ++i) bytes[i] = memory[(at + i) & sim::kAddressMask];
      count = CountInstructions(bytes);
    }
    entry = {at, size, count};
    last = entry;
    return count;
  }

  void begin(sim::Pc& machine, uint64_t returnAddress, uint64_t image, uint64_t imageBytes) {
    pc = &machine;
    returnAt = returnAddress;
    imageBegin = image;
    imageEnd = image + imageBytes;
    instructions = blocks = blockBytes = requests = codeWrites = 0;
    started = std::chrono::steady_clock::now();
    ranOutsideImage = false;
    stop = Stop::None;
    stopAtKnown = false;
    invalidAtKnown = false;
    failure[0] = '\0';
  }

  void halt(uc_engine* uc, Stop why) {
    if (stop == Stop::None) stop = why;
    uc_emu_stop(uc);
  }
  void haltAt(uc_engine* uc, Stop why, uint64_t address) {
    if (stop == Stop::None) {
      stopAt = address;
      stopAtKnown = true;
    }
    halt(uc, why);
  }

  static bool bit(const std::vector<uint64_t>& bits, uint32_t at) {
    return (bits[at / 64] >> (at % 64) & 1) != 0;
  }
  // Marks the bytes of a block the first time it runs.
  void noteBlock(uint32_t at, uint32_t size) {
    if (bit(blockStarts, at)) return;
    blockStarts[at / 64] |= uint64_t{1} << (at % 64);
    for (uint32_t i = 0; i < size; ++i) {
      const uint32_t a = (at + i) & sim::kAddressMask;
      codeBytes[a / 64] |= uint64_t{1} << (a % 64);
      codePages[a / sim::WriteMap::kPageBytes] = true;
    }
  }
  void forgetCodeRun() {
    std::fill(codeBytes.begin(), codeBytes.end(), 0);
    std::fill(blockStarts.begin(), blockStarts.end(), 0);
    codePages.fill(false);
    std::fill(blockCounts.begin(), blockCounts.end(), BlockCount{});
    last = {};
  }
};

// Runs a callback's work, turning anything it throws into a stop.
template <class Work>
void Guarded(uc_engine* uc, CallState& call, Work&& work) noexcept {
  try {
    work();
  } catch (const std::exception& e) {
    std::snprintf(call.failure, sizeof call.failure, "%s", e.what());
    call.halt(uc, Stop::Failure);
  } catch (...) {
    std::snprintf(call.failure, sizeof call.failure, "an unknown error");
    call.halt(uc, Stop::Failure);
  }
}

// Every page of the simulated memory is read-only to the engine, so that
// each store of the driver comes here: the write guard's map says in a few
// operations whether the byte is the call's to write, and an allowed byte
// is stored here (the engine drops the store itself). In this engine a
// store to a writable page costs more than this: its check for changed
// code takes a lock and a tree on every store.
bool OnWrite(uc_engine* uc, uc_mem_type, uint64_t address, int size, int64_t value, void* user) {
  CallState& call = *static_cast<CallState*>(user);
  sim::Pc& pc = *call.pc;
  uint8_t* memory = pc.memory().data();
  // Most stores lie in one page, all of their bytes the call's to write
  // and none of them code that ran.
  const uint32_t first = static_cast<uint32_t>(address) & sim::kAddressMask;
  const auto count = static_cast<uint32_t>(size);
  const uint32_t page = first / sim::WriteMap::kPageBytes;
  if (count - 1 < 8 && (first + count - 1) / sim::WriteMap::kPageBytes == page &&
      pc.driverMayWriteRun(first, count) &&
      (!call.codePages[page] || !sim::WriteMap::AnySet(call.codeBytes.data(), first, count)))
      [[likely]] {
    __builtin_memcpy(memory + first, &value, count);  // little-endian, as the PC
    if (pc.videoWrites().tracking()) {
      for (uint32_t i = 0; i < count; ++i) pc.videoWrites().record(first + i);
    }
    return true;
  }
  for (int i = 0; i < size && i < 8; ++i) {
    const uint64_t engineAddress = address + static_cast<uint64_t>(i);
    const uint32_t a = static_cast<uint32_t>(engineAddress) & sim::kAddressMask;
    const auto byte = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    if (!pc.driverMayWrite(a)) [[unlikely]] {
      sim::WriteGuard& guard = pc.guard();
      if (guard.faultsInCall() == 0) {
        call.firstFault = a;
        call.firstFaultAt = BlockPlace(uc, call.blockAt);
      }
      guard.recordFault(a);
      if (guard.faultsInCall() >= kFaultsBeforeStop) call.halt(uc, Stop::Faults);
      continue;
    }
    if (CallState::bit(call.codeBytes, a)) [[unlikely]] {
      if (call.codeWrites++ == 0) call.firstCodeWriteAt = BlockPlace(uc, call.blockAt);
      if (call.codeWrites >= kCodeWritesBeforeStop) call.halt(uc, Stop::CodeWrites);
      if (memory[a] != byte) {
        memory[a] = byte;
        std::fill(call.blockCounts.begin(), call.blockCounts.end(), CallState::BlockCount{});
        call.last = {};
        // The engine did not see this store: the code translated from the
        // byte is dropped here (at both of its engine addresses).
        uc_ctl_remove_cache(uc, a, a + 1);
        if (a < kWrapBytes) uc_ctl_remove_cache(uc, a + sim::kMemorySize, a + sim::kMemorySize + 1);
      }
      continue;
    }
    memory[a] = byte;
    pc.videoWrites().record(a);
  }
  return true;
}

// An access to an address the engine has no memory for (only 32-bit
// addressing reaches one): the call fails, and where it was is kept: the
// instruction of a fetch, the start of the block of a read or write.
bool OnUnmapped(uc_engine* uc, uc_mem_type type, uint64_t, int, int64_t, void* user) {
  CallState& call = *static_cast<CallState*>(user);
  call.invalidAtBlock = type != UC_MEM_FETCH_UNMAPPED;
  call.invalidAt = call.invalidAtBlock ? BlockPlace(uc, call.blockAt) : CurrentPlace(uc);
  call.invalidAtKnown = true;
  return false;
}

void OnInterrupt(uc_engine* uc, uint32_t vector, void* user) {
  CallState& call = *static_cast<CallState*>(user);
  Guarded(uc, call, [&] {
    if (vector != sim::kVideoInterrupt && vector != sim::kDosInterrupt) {
      call.vector = static_cast<uint8_t>(vector);
      call.halt(uc, Stop::Interrupt);
      return;
    }
    if (++call.requests > kRequestsPerCall) {
      call.halt(uc, Stop::Requests);
      return;
    }
    sim::Regs r = ReadRegs(uc);
    if (vector == sim::kDosInterrupt && r.ah() == kPrintString &&
        call.pc->dos().console().size() >= sim::Pc::kConsoleBytes) {
      call.halt(uc, Stop::Console);
      return;
    }
    call.pc->interrupt(static_cast<uint8_t>(vector), r);
    WriteServiceRegs(uc, r);  // CF in FLAGS
  });
}

void OnBlock(uc_engine* uc, uint64_t address, uint32_t size, void* user) {
  CallState& call = *static_cast<CallState*>(user);
  call.blockAt = address;
  ++call.blocks;
  call.blockBytes += size;
  if (address == call.returnAt) return;  // the host's return stub
  if (!call.counting) {
    call.instructions +=
        call.instructionsOf(static_cast<uint32_t>(address) & sim::kAddressMask, size);
    if (call.budget != 0 && call.instructions > call.budget) {
      call.haltAt(uc, Stop::Budget, address);
      return;
    }
  }
  // A wall-clock bound beside the count, should anything else make a call slow.
  if ((call.blocks & (kBlocksBetweenClockReads - 1)) == 0 &&
      std::chrono::steady_clock::now() - call.started > kCallTimeBound) [[unlikely]] {
    call.haltAt(uc, Stop::Time, address);
    return;
  }
  if (address < call.imageBegin || address >= call.imageEnd) {
    call.ranOutsideImage = true;
    call.haltAt(uc, Stop::Outside, address);
    return;
  }
  call.noteBlock(static_cast<uint32_t>(address) & sim::kAddressMask, size);
  if (call.onBlock != nullptr) {
    Guarded(uc, call, [&] { (*call.onBlock)(static_cast<uint32_t>(address)); });
  }
}

void OnInstruction(uc_engine* uc, uint64_t address, uint32_t, void* user) {
  CallState& call = *static_cast<CallState*>(user);
  if (address == call.returnAt) return;  // the host's, not the driver's
  if (++call.instructions > call.budget && call.budget != 0) {
    call.haltAt(uc, Stop::Budget, address);
  }
}

void OnReturn(uc_engine* uc, uint64_t address, uint32_t, void* user) {
  CallState& call = *static_cast<CallState*>(user);
  call.haltAt(uc, Stop::Returned, address);
}

// Runs at each cli or sti of the image, before it executes.
void OnInterruptFlag(uc_engine* uc, uint64_t address, uint32_t, void* user) {
  CallState& call = *static_cast<CallState*>(user);
  Guarded(uc, call, [&] {
    if (++call.requests > kRequestsPerCall) {
      call.haltAt(uc, Stop::Requests, address);
      return;
    }
    const uint8_t opcode = call.pc->memory().read8(static_cast<uint32_t>(address));
    call.pc->setInterruptsEnabled(opcode == kSti);
  });
}

class UnicornBackend final : public EmulatorBackend {
 public:
  UnicornBackend(std::vector<uint8_t> file, EmulatorOptions options)
      : file_(std::move(file)), options_(std::move(options)) {
    const MzModule module = parseMz(file_);
    moduleBytes_ = static_cast<uint32_t>(module.loadModule.size());
    memoryBytes_ = ((moduleBytes_ + 15) / 16 + module.minExtraParagraphs) * 16u;
    if (const char* report = std::getenv("CGA_STACK_REPORT"); report && !options_.stackWatch) {
      watchDriverStack(report);
    }
    // An instruction that starts on a cli or sti byte is cli or sti; the
    // other such bytes (operands, data) never run, so their hooks never
    // fire. A run of them takes one hook. Every hook costs the engine a
    // look at each instruction it translates, so a file made of such bytes
    // gets its first kFlagHooks runs watched and no more, and one larger
    // than a segment (no driver file is) none.
    const auto isFlag = [&](uint32_t at) {
      return at < moduleBytes_ && (module.loadModule[at] == kCli || module.loadModule[at] == kSti);
    };
    const uint32_t watched = moduleBytes_ <= kSegmentBytes ? moduleBytes_ : 0;
    for (uint32_t i = 0; i < watched && flagRuns_.size() < kFlagHooks; ++i) {
      if (!isFlag(i)) continue;
      uint32_t last = i;
      while (isFlag(last + 1)) ++last;
      flagRuns_.push_back({i, last});
      i = last;
    }
  }

  std::string name() const override { return "emulator"; }
  std::span<const uint8_t> image() const override { return file_; }
  uint64_t lastCallInstructions() const override { return call_.instructions; }
  uint64_t lastCallBlocks() const override { return call_.blocks; }
  uint64_t lastCallBlockBytes() const override { return call_.blockBytes; }
  VideoTraffic lastCallVideoTraffic() const override { return traffic_.counts(); }
  uint32_t lastCallStackBytes() const override { return lastStackBytes_; }
  void setUpperRegisters(const UpperRegisters& registers) override { upper_ = registers; }
  UpperRegisters lastCallUpperRegisters() const override { return lastUpper_; }

  ~UnicornBackend() override {
    if (stackReport_.empty() || deepestStackBytes_ == 0) return;
    std::string line = std::to_string(deepestStackBytes_) + "\t" + deepestStackCall_ + "\t";
    if (FILE* cmdline = std::fopen("/proc/self/cmdline", "rb")) {
      for (int c; (c = std::fgetc(cmdline)) != EOF;) line += c == 0 ? ' ' : static_cast<char>(c);
      std::fclose(cmdline);
    }
    line += '\n';
    // One write of the whole line: the processes of a test run share the file.
    const int fd = ::open(stackReport_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t wrote = ::write(fd, line.data(), line.size());
    ::close(fd);
  }

  void farCall(sim::Pc& pc, sim::Regs& regs) override {
    attach(pc);
    const uint16_t segment = pc.driverImage() != 0 ? pc.driverImage() : regs.cs;
    placeImageHooks(segment);
    const sim::Memory& memory = pc.memory();
    const uint16_t returnIp = memory.read16(regs.ss, regs.sp);
    const uint16_t returnCs = memory.read16(regs.ss, static_cast<uint16_t>(regs.sp + 2));
    placeReturnHook(EngineAddress(returnCs, returnIp));

    uint8_t* stack = watchedStack(pc, segment);
    if (stack != nullptr) std::memset(stack, kStackFill, options_.stackWatch->bytes);

    WriteCallRegs(uc_.get(), regs);
    if (upper_) WriteUpperRegs(uc_.get(), regs, *upper_);
    call_.begin(pc, returnAt_, EngineAddress(segment, 0), moduleBytes_);
    call_.budget = options_.instructionBudget;
    call_.counting = options_.countInstructions;
    call_.onBlock = options_.onBlock ? &options_.onBlock : nullptr;
    traffic_.reset();
    const uc_err err =
        uc_emu_start(uc_.get(), EngineAddress(regs.cs, regs.ip), kNeverReached, 0, 0);
    if (stack != nullptr) measureStack(pc, stack);
    // Code run outside the image (only a broken driver does that, and its
    // call is stopped there) may lie in memory the host rewrites without the
    // engine seeing it.
    if (call_.ranOutsideImage) forgetCode(0, uint64_t{sim::kMemorySize} + kWrapBytes);
    sim::Regs after = ReadRegs(uc_.get());
    if (upper_) lastUpper_ = ReadUpperRegs(uc_.get());
    // The engine leaves IP behind where a hook stopped it; the hook knows.
    if (call_.stopAtKnown) {
      after.ip = static_cast<uint16_t>(call_.stopAt - uint64_t{after.cs} * 16);
    }
    if (call_.stop == Stop::Returned && err == UC_ERR_OK) {
      regs = after;
      return;
    }
    throw HostError(failure(regs, after, err));
  }

 private:
  // Why the call to regs.cs:regs.ip did not return, as the host reports it.
  std::string failure(const sim::Regs& regs, const sim::Regs& after, uc_err err) const {
    const std::string call = "far call to " + Address(regs.cs, regs.ip);
    // Where a hook stopped it; the engine runs on past offset FFFFh of a
    // segment, so the offset may be wider than IP.
    const std::string at =
        call_.stopAtKnown
            ? Place{after.cs, static_cast<uint32_t>(call_.stopAt - uint64_t{after.cs} * 16)}.text()
            : Address(after.cs, after.ip);
    switch (call_.stop) {
      case Stop::Budget:
        return call + " did not return within " + std::to_string(options_.instructionBudget) +
               " instructions (stopped at " + at + ")";
      case Stop::Time:
        return call + " did not return within " +
               std::to_string(
                   std::chrono::duration_cast<std::chrono::seconds>(kCallTimeBound).count()) +
               " s (stopped at " + at + ")";
      case Stop::Faults: {
        const sim::GuardFault first{call_.firstFault, std::string(call_.pc->guard().operation())};
        return call + " was stopped after " + std::to_string(kFaultsBeforeStop) +
               " writes outside its areas, the first in the code from " +
               call_.firstFaultAt.text() + ": " + first.describe();
      }
      case Stop::CodeWrites:
        return call + " was stopped after " + std::to_string(kCodeWritesBeforeStop) +
               " writes to its own code, the first in the code from " +
               call_.firstCodeWriteAt.text();
      case Stop::Outside:
        return call + " ran code outside its image (at " + at + ")";
      case Stop::Requests:
        return call + " was stopped after " + std::to_string(kRequestsPerCall) +
               " DOS, BIOS and interrupt-flag requests (at " + at + ")";
      case Stop::Console:
        return call + " was stopped printing to a console that holds " +
               std::to_string(sim::Pc::kConsoleBytes / 1024) + " KiB already (at " + at + ")";
      case Stop::Interrupt:
        return call + " stopped at an unexpected interrupt " + hex(call_.vector, 2) + "h (at " +
               at + ")";
      case Stop::Failure:
        return call + " was stopped: the host failed: " + call_.failure;
      case Stop::Returned:
      case Stop::None:
        break;
    }
    if (err != UC_ERR_OK) {
      if (!call_.invalidAtKnown) {
        return call + " failed in the emulator at " + at + ": " + uc_strerror(err);
      }
      return call + " failed in the emulator " +
             (call_.invalidAtBlock ? "in the code from " : "at ") + call_.invalidAt.text() + ": " +
             uc_strerror(err);
    }
    const uint16_t before = static_cast<uint16_t>(after.ip - 1);
    if (call_.pc->memory().read8(after.cs, before) == kHlt) {
      return call + " halted the processor (hlt at " + Address(after.cs, before) + ")";
    }
    return call + " stopped at " + at + " without returning";
  }

  // The driver's own stack as the driver file's header and image_layout.hpp
  // give it, when it lies in the image's memory; reported to `report`.
  void watchDriverStack(const char* report) {
    constexpr size_t kHeaderSs = 0x0E, kHeaderSp = 0x10;
    if (file_.size() < kHeaderSp + 2) return;
    const uint16_t ss = static_cast<uint16_t>(file_[kHeaderSs] | file_[kHeaderSs + 1] << 8);
    const uint16_t sp = static_cast<uint16_t>(file_[kHeaderSp] | file_[kHeaderSp + 1] << 8);
    if (ss != 0 || sp < CGA_STACK_BYTES || sp > memoryBytes_) return;
    options_.stackWatch =
        EmulatorOptions::StackWatch{static_cast<uint16_t>(sp - CGA_STACK_BYTES), CGA_STACK_BYTES};
    stackReport_ = report;
  }

  // The watched stack area of the image at `segment` in the PC's memory, or
  // nullptr without a watch or where it would pass the end of memory.
  uint8_t* watchedStack(sim::Pc& pc, uint16_t segment) {
    lastStackBytes_ = 0;
    if (!options_.stackWatch) return nullptr;
    const uint32_t at = sim::linear(segment, options_.stackWatch->bottom);
    if (at + options_.stackWatch->bytes > sim::kMemorySize) return nullptr;
    return pc.memory().data() + at;
  }

  // How deep the call wrote into the filled area: from its end down to the
  // lowest byte that no longer holds the fill.
  void measureStack(const sim::Pc& pc, const uint8_t* stack) {
    const uint16_t bytes = options_.stackWatch->bytes;
    uint16_t untouched = 0;
    while (untouched < bytes && stack[untouched] == kStackFill) ++untouched;
    lastStackBytes_ = static_cast<uint32_t>(bytes - untouched);
    if (lastStackBytes_ > deepestStackBytes_) {
      deepestStackBytes_ = lastStackBytes_;
      deepestStackCall_ = std::string(pc.guard().operation());
    }
  }

  uc_hook addHook(int type, void* callback, uint64_t begin, uint64_t end, const char* what) {
    uc_hook hook;
    Check(uc_hook_add(uc_.get(), &hook, type, callback, &call_, begin, end), what);
    return hook;
  }

  // One engine per simulated PC's memory: its 1 MiB is the engine's.
  void attach(sim::Pc& pc) {
    uint8_t* memory = pc.memory().data();
    if (memory == mapped_) return;
    uc_.reset();
    mapped_ = nullptr;
    hookedSegment_ = 0;
    imageHooks_.clear();
    returnHook_.reset();
    call_.forgetCodeRun();
    checkEmulatorAddressSpace();
    uc_engine* uc = nullptr;
    Check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc), "cannot open an engine");
    uc_.reset(uc);
    Check(uc_mem_map_ptr(uc, 0, sim::kMemorySize, UC_PROT_ALL, memory),
          "cannot map the simulated memory");
    // An 8086 has 20 address lines: FFFF:0010 and above wrap to address 0.
    // The emulator computes 21-bit addresses, so the 64 KiB past 1 MiB
    // show the first 64 KiB again.
    Check(uc_mem_map_ptr(uc, sim::kMemorySize, kWrapBytes, UC_PROT_ALL, memory),
          "cannot map the wrap past 1 MiB");
    // Then read-only, so that every store goes to OnWrite and the engine
    // drops it. (Memory mapped read-only from the start would have the
    // engine make the store after the hook, the slow way.)
    Check(
        uc_mem_protect(uc, 0, uint64_t{sim::kMemorySize} + kWrapBytes, UC_PROT_READ | UC_PROT_EXEC),
        "cannot protect the simulated memory");
    // Hooked before any code is translated, so no block misses them.
    addHook(UC_HOOK_INTR, reinterpret_cast<void*>(&OnInterrupt), 1, 0, "cannot hook interrupts");
    addHook(UC_HOOK_BLOCK, reinterpret_cast<void*>(&OnBlock), 1, 0, "cannot hook blocks");
    addHook(UC_HOOK_MEM_UNMAPPED, reinterpret_cast<void*>(&OnUnmapped), 1, 0,
            "cannot hook unmapped memory");
    addHook(UC_HOOK_MEM_WRITE_PROT, reinterpret_cast<void*>(&OnWrite), 1, 0,
            "cannot hook memory writes");
    if (options_.countInstructions) {
      addHook(UC_HOOK_CODE, reinterpret_cast<void*>(&OnInstruction), 1, 0,
              "cannot hook instructions");
    }
    if (options_.countVideoTraffic) traffic_.attach(uc);
    mapped_ = memory;
  }

  // cli and sti are hooked where the image holds their bytes.
  void placeImageHooks(uint16_t segment) {
    if (segment == hookedSegment_) return;
    for (uc_hook h : imageHooks_) uc_hook_del(uc_.get(), h);
    imageHooks_.clear();
    call_.forgetCodeRun();
    const uint32_t image = sim::linear(segment, 0);
    for (const auto& [first, last] : flagRuns_) {
      imageHooks_.push_back(addHook(UC_HOOK_CODE, reinterpret_cast<void*>(&OnInterruptFlag),
                                    image + first, image + last, "cannot hook cli and sti"));
    }
    // Code translated before these hooks existed would miss them. A full
    // flush would clear the engine's whole code buffer; dropping the
    // blocks of the old and the new image place is enough.
    if (hookedSegment_ != 0) {
      forgetCode(sim::linear(hookedSegment_, 0), moduleBytes_);
      forgetCode(image, moduleBytes_);
    }
    hookedSegment_ = segment;
  }

  // The call ends where the engine reaches the return address.
  void placeReturnHook(uint64_t address) {
    if (returnHook_ && address == returnAt_) return;
    if (returnHook_) uc_hook_del(uc_.get(), *returnHook_);
    returnHook_ = addHook(UC_HOOK_CODE, reinterpret_cast<void*>(&OnReturn), address, address,
                          "cannot hook the return address");
    returnAt_ = address;
    forgetCode(address, 1);
  }

  void forgetCode(uint64_t begin, uint64_t bytes) {
    Check(uc_ctl_remove_cache(uc_.get(), begin, begin + bytes), "cannot drop translated code");
  }

  std::vector<uint8_t> file_;
  EmulatorOptions options_;
  uint32_t moduleBytes_ = 0;
  uint32_t memoryBytes_ = 0;  // the load module and the extra paragraphs its header asks for
  std::vector<std::pair<uint32_t, uint32_t>> flagRuns_;  // first and last offsets of cli/sti bytes
  CallState call_;                                       // before the engine: its hooks point here
  VideoTrafficCounter traffic_;                          // and here
  Engine uc_;
  uint8_t* mapped_ = nullptr;
  uint16_t hookedSegment_ = 0;
  std::vector<uc_hook> imageHooks_;
  std::optional<uc_hook> returnHook_;
  uint64_t returnAt_ = 0;
  std::optional<UpperRegisters> upper_;  // set by setUpperRegisters
  UpperRegisters lastUpper_;
  uint32_t lastStackBytes_ = 0;
  uint32_t deepestStackBytes_ = 0;  // of any call, for the stack report
  std::string deepestStackCall_;
  std::string stackReport_;  // the file CGA_STACK_REPORT names, or empty
};

}  // namespace

std::unique_ptr<EmulatorBackend> makeEmulatorBackend(std::vector<uint8_t> driverFile,
                                                     EmulatorOptions options) {
  return std::make_unique<UnicornBackend>(std::move(driverFile), std::move(options));
}

void checkEmulatorAddressSpace(size_t bytes) {
  void* probe = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (probe == MAP_FAILED) {
    throw HostError("the x86 emulator needs " + std::to_string(bytes >> 20) +
                    " MiB of address space for its translated code, and this process may not "
                    "map that much more (see ulimit -v)");
  }
  munmap(probe, bytes);
}

std::vector<uint8_t> readDriverFile(const std::string& path) {
  const auto cannot = [&](int error) {
    return HostError("cannot read the driver file " + path + ": " + std::strerror(error));
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw cannot(errno);
  std::vector<uint8_t> bytes;
  uint8_t chunk[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = errno;
      ::close(fd);
      if (n < 0) throw cannot(error);
      return bytes;
    }
    if (bytes.size() + static_cast<size_t>(n) > kMaxDriverFileBytes) {
      ::close(fd);
      throw HostError("the driver file " + path + " is larger than " +
                      std::to_string(kMaxDriverFileBytes / (1024 * 1024)) +
                      " MiB, more than any DOS executable loads");
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
}

std::unique_ptr<EmulatorBackend> makeEmulatorBackendFromFile(const std::string& path,
                                                             EmulatorOptions options) {
  std::vector<uint8_t> file = readDriverFile(path);
  try {
    return makeEmulatorBackend(std::move(file), std::move(options));
  } catch (const HostError& e) {
    throw HostError(path + ": " + e.what());
  }
}

}  // namespace host
