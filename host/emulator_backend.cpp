#include "host/emulator_backend.hpp"

#include <unicorn/unicorn.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <utility>

#include "host/host_error.hpp"
#include "host/mz.hpp"

namespace host {

namespace {

constexpr uint8_t kCli = 0xFA;
constexpr uint8_t kSti = 0xFB;
// Longest write the emulator reports in one piece, less one.
constexpr uint32_t kWriteReach = 7;

std::string Hex(uint32_t value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, static_cast<unsigned>(value));
  return buf;
}

std::string Address(uint16_t segment, uint16_t offset) {
  return Hex(segment, 4) + ":" + Hex(offset, 4);
}

void Check(uc_err err, const char* what) {
  if (err != UC_ERR_OK) throw HostError(std::string("emulator: ") + what + ": " + uc_strerror(err));
}

struct RegisterPair {
  int id;
  uint16_t sim::Regs::*field;
};

// The registers a DOS or BIOS service may change.
constexpr RegisterPair kServiceRegisters[] = {
    {UC_X86_REG_AX, &sim::Regs::ax}, {UC_X86_REG_BX, &sim::Regs::bx},
    {UC_X86_REG_CX, &sim::Regs::cx}, {UC_X86_REG_DX, &sim::Regs::dx},
    {UC_X86_REG_SI, &sim::Regs::si}, {UC_X86_REG_DI, &sim::Regs::di},
    {UC_X86_REG_BP, &sim::Regs::bp}, {UC_X86_REG_DS, &sim::Regs::ds},
    {UC_X86_REG_ES, &sim::Regs::es}, {UC_X86_REG_FLAGS, &sim::Regs::flags},
};
// The rest of what sim::Regs holds.
constexpr RegisterPair kStackAndCodeRegisters[] = {
    {UC_X86_REG_SP, &sim::Regs::sp},
    {UC_X86_REG_SS, &sim::Regs::ss},
    {UC_X86_REG_CS, &sim::Regs::cs},
    {UC_X86_REG_IP, &sim::Regs::ip},
};

constexpr RegisterPair kWideRegisters[] = {
    {UC_X86_REG_EAX, &sim::Regs::ax},       {UC_X86_REG_EBX, &sim::Regs::bx},
    {UC_X86_REG_ECX, &sim::Regs::cx},       {UC_X86_REG_EDX, &sim::Regs::dx},
    {UC_X86_REG_ESI, &sim::Regs::si},       {UC_X86_REG_EDI, &sim::Regs::di},
    {UC_X86_REG_EBP, &sim::Regs::bp},       {UC_X86_REG_ESP, &sim::Regs::sp},
    {UC_X86_REG_EFLAGS, &sim::Regs::flags},
};
constexpr RegisterPair kSegmentRegisters[] = {
    {UC_X86_REG_DS, &sim::Regs::ds},
    {UC_X86_REG_ES, &sim::Regs::es},
    {UC_X86_REG_SS, &sim::Regs::ss},
    {UC_X86_REG_CS, &sim::Regs::cs},
};

void ReadRegisters(uc_engine* uc, std::span<const RegisterPair> which, sim::Regs& r) {
  for (const RegisterPair& p : which) {
    uint16_t v = 0;
    uc_reg_read(uc, p.id, &v);
    r.*p.field = v;
  }
}

void WriteRegisters(uc_engine* uc, std::span<const RegisterPair> which, const sim::Regs& r) {
  for (const RegisterPair& p : which) {
    const uint16_t v = r.*p.field;
    uc_reg_write(uc, p.id, &v);
  }
}

sim::Regs ReadRegs(uc_engine* uc) {
  sim::Regs r;
  ReadRegisters(uc, kServiceRegisters, r);
  ReadRegisters(uc, kStackAndCodeRegisters, r);
  return r;
}

// The addresses past 1 MiB that an 8086 wraps round to 0 (FFFF:FFFF is
// 10FFEFh).
constexpr uint32_t kWrapBytes = 0x10000;

// What one far call needs in the emulator's callbacks.
struct CallState {
  sim::Pc* pc = nullptr;
  std::string error;  // set by a callback that stopped the run

  struct Undo {
    uint32_t address;
    uint8_t old;
  };
  // Denied bytes, written through already; put back before anyone reads.
  std::vector<Undo> undo;

  void undoDeniedWrites() {
    uint8_t* memory = pc->memory().data();
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) memory[it->address] = it->old;
    undo.clear();
  }
};

void OnWrite(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user) {
  CallState& call = *static_cast<CallState*>(user);
  for (int i = 0; i < size; ++i) {
    const uint32_t a =
        (static_cast<uint32_t>(address) + static_cast<uint32_t>(i)) & sim::kAddressMask;
    if (call.pc->driverMayWrite(a)) continue;
    call.pc->guard().recordFault(a);
    call.undo.push_back({a, call.pc->memory().data()[a]});
  }
}

void OnVideoWrite(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user) {
  sim::Pc& pc = *static_cast<CallState*>(user)->pc;
  for (int i = 0; i < size; ++i) pc.videoWrites().record(static_cast<uint32_t>(address) + i);
}

void OnInterrupt(uc_engine* uc, uint32_t vector, void* user) {
  CallState& call = *static_cast<CallState*>(user);
  call.undoDeniedWrites();
  sim::Regs r = ReadRegs(uc);
  if (vector != sim::kVideoInterrupt && vector != sim::kDosInterrupt) {
    call.error = "interrupt " + Hex(vector, 2) + "h near " + Address(r.cs, r.ip);
    uc_emu_stop(uc);
    return;
  }
  call.pc->interrupt(static_cast<uint8_t>(vector), r);
  WriteRegisters(uc, kServiceRegisters, r);  // CF in FLAGS
}

void OnInstruction(uc_engine*, uint64_t, uint32_t, void* user) {
  ++*static_cast<uint64_t*>(user);
}

// Runs at each cli or sti of the image, before it executes.
void OnInterruptFlag(uc_engine*, uint64_t address, uint32_t, void* user) {
  CallState& call = *static_cast<CallState*>(user);
  call.pc->setInterruptsEnabled(call.pc->memory().data()[address] == kSti);
}

class UnicornBackend final : public EmulatorBackend {
 public:
  UnicornBackend(std::vector<uint8_t> file, EmulatorOptions options)
      : file_(std::move(file)), options_(options) {
    const MzModule module = parseMz(file_);
    moduleBytes_ = static_cast<uint32_t>(module.loadModule.size());
    // An instruction that starts on one of these bytes is cli or sti; the
    // others (operands, data) never run, so their hooks never fire.
    for (uint32_t i = 0; i < moduleBytes_; ++i) {
      const uint8_t b = module.loadModule[i];
      if (b == kCli || b == kSti) flagSites_.push_back(i);
    }
  }

  ~UnicornBackend() override { close(); }
  UnicornBackend(const UnicornBackend&) = delete;
  UnicornBackend& operator=(const UnicornBackend&) = delete;

  std::string name() const override { return "emulator"; }
  std::span<const uint8_t> image() const override { return file_; }
  uint64_t lastCallInstructions() const override { return instructions_; }

  void farCall(sim::Pc& pc, sim::Regs& regs) override {
    attach(pc);
    watchVideoWrites(pc);
    placeImageHooks(pc.driverImage() != 0 ? pc.driverImage() : regs.cs);
    const sim::Memory& memory = pc.memory();
    const uint16_t returnIp = memory.read16(regs.ss, regs.sp);
    const uint16_t returnCs = memory.read16(regs.ss, static_cast<uint16_t>(regs.sp + 2));
    const uint32_t stop = sim::linear(returnCs, returnIp);
    const std::string target = Address(regs.cs, regs.ip);

    writeCallRegs(regs);
    call_.pc = &pc;
    call_.error.clear();
    instructions_ = 0;
    const uc_err err =
        uc_emu_start(uc_, StartAddress(regs.cs, regs.ip), stop, 0, options_.instructionBudget);
    call_.undoDeniedWrites();
    const sim::Regs after = ReadRegs(uc_);
    const std::string where = Address(after.cs, after.ip);
    if (!call_.error.empty()) {
      throw HostError("far call to " + target + " stopped at an unexpected " + call_.error);
    }
    if (err != UC_ERR_OK) {
      throw HostError("far call to " + target + " failed in the emulator near " + where + ": " +
                      uc_strerror(err));
    }
    if (sim::linear(after.cs, after.ip) != stop) {
      throw HostError("far call to " + target + " did not return within " +
                      std::to_string(options_.instructionBudget) + " instructions (stopped at " +
                      where + ")");
    }
    regs = after;
  }

 private:
  // [begin, end) of an area the write guard need not watch: it ends early
  // enough that a write starting in it cannot reach past it unseen.
  static std::pair<uint32_t, uint32_t> Unwatched(uint32_t begin, uint32_t size) {
    return {begin, begin + (size > kWriteReach ? size - kWriteReach : 0)};
  }

  // The emulator takes the start as a linear address and finds IP from CS.
  static uint64_t StartAddress(uint16_t cs, uint16_t ip) { return uint64_t{cs} * 16 + ip; }

  // The host's registers, the general ones zero-extended so that no upper
  // half lingers from an earlier call.
  void writeCallRegs(const sim::Regs& regs) {
    for (const RegisterPair& p : kWideRegisters) {
      const uint32_t v = regs.*p.field;
      uc_reg_write(uc_, p.id, &v);
    }
    WriteRegisters(uc_, kSegmentRegisters, regs);
  }

  // One engine per simulated PC: its 1 MiB is the engine's memory.
  void attach(sim::Pc& pc) {
    uint8_t* memory = pc.memory().data();
    if (memory == mapped_) return;
    close();
    Check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "cannot open an engine");
    Check(uc_mem_map_ptr(uc_, 0, sim::kMemorySize, UC_PROT_ALL, memory),
          "cannot map the simulated memory");
    // An 8086 has 20 address lines: FFFF:0010 and above wrap to address 0.
    // The emulator computes 21-bit addresses, so the 64 KiB past 1 MiB
    // show the first 64 KiB again.
    Check(uc_mem_map_ptr(uc_, sim::kMemorySize, kWrapBytes, UC_PROT_ALL, memory),
          "cannot map the wrap past 1 MiB");
    uc_hook hook;
    Check(
        uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&OnInterrupt), &call_, 1, 0),
        "cannot hook interrupts");
    // Hooked before any code is translated, so no block misses it.
    if (options_.countInstructions) {
      Check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&OnInstruction),
                        &instructions_, 1, 0),
            "cannot hook instructions");
    }
    mapped_ = memory;
  }

  // The write guard watches every address but the image's own bytes and
  // the frame, which a call may always write; cli and sti are hooked where
  // the image holds their bytes.
  void placeImageHooks(uint16_t segment) {
    if (segment == hookedSegment_) return;
    for (uc_hook h : imageHooks_) uc_hook_del(uc_, h);
    imageHooks_.clear();

    const uint32_t image = sim::linear(segment, 0);
    std::pair<uint32_t, uint32_t> skipped[] = {
        Unwatched(image, moduleBytes_),
        Unwatched(sim::kCgaMemory, sim::kCgaMemorySize),
    };
    if (skipped[1].first < skipped[0].first) std::swap(skipped[0], skipped[1]);
    uint32_t from = 0;
    for (const auto& [begin, end] : skipped) {
      if (begin > from) addWriteHook(from, begin - 1);
      from = std::max(from, end);
    }
    addWriteHook(from, sim::kMemorySize + kWrapBytes - 1);

    for (uint32_t offset : flagSites_) {
      uc_hook h;
      const uint64_t at = image + offset;
      Check(uc_hook_add(uc_, &h, UC_HOOK_CODE, reinterpret_cast<void*>(&OnInterruptFlag), &call_,
                        at, at),
            "cannot hook cli and sti");
      imageHooks_.push_back(h);
    }
    // Code translated before these hooks existed would miss them. A full
    // flush would clear the engine's whole code buffer; dropping the
    // blocks of the old and the new image place is enough.
    if (hookedSegment_ != 0) {
      forgetCode(sim::linear(hookedSegment_, 0));
      forgetCode(image);
    }
    hookedSegment_ = segment;
  }

  // While the PC tracks video writes, one hook records them (from a few
  // bytes below, so that a write reaching in is seen).
  void watchVideoWrites(const sim::Pc& pc) {
    if (videoHook_ != 0 || !pc.videoWrites().tracking()) return;
    Check(uc_hook_add(uc_, &videoHook_, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&OnVideoWrite),
                      &call_, sim::kCgaMemory - kWriteReach,
                      sim::kCgaMemory + sim::kCgaMemorySize - 1),
          "cannot hook video writes");
  }

  void forgetCode(uint32_t image) {
    Check(uc_ctl_remove_cache(uc_, uint64_t{image}, uint64_t{image} + moduleBytes_),
          "cannot drop translated code");
  }

  void addWriteHook(uint32_t first, uint32_t last) {
    if (first > last) return;  // the engine would take an empty range as all memory
    uc_hook h;
    Check(uc_hook_add(uc_, &h, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&OnWrite), &call_, first,
                      last),
          "cannot hook memory writes");
    imageHooks_.push_back(h);
  }

  void close() {
    if (uc_ != nullptr) uc_close(uc_);
    uc_ = nullptr;
    mapped_ = nullptr;
    hookedSegment_ = 0;
    imageHooks_.clear();
    videoHook_ = 0;
  }

  std::vector<uint8_t> file_;
  EmulatorOptions options_;
  uint32_t moduleBytes_ = 0;
  std::vector<uint32_t> flagSites_;  // load-module offsets of cli and sti bytes
  uc_engine* uc_ = nullptr;
  uint8_t* mapped_ = nullptr;
  uint16_t hookedSegment_ = 0;
  std::vector<uc_hook> imageHooks_;
  uc_hook videoHook_ = 0;
  CallState call_;
  uint64_t instructions_ = 0;  // of the last call, when counted
};

}  // namespace

std::unique_ptr<EmulatorBackend> makeEmulatorBackend(std::vector<uint8_t> driverFile,
                                                     EmulatorOptions options) {
  return std::make_unique<UnicornBackend>(std::move(driverFile), options);
}

std::vector<uint8_t> readDriverFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw HostError("cannot read the driver file " + path);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw HostError("cannot read the driver file " + path);
  return bytes;
}

std::unique_ptr<EmulatorBackend> makeEmulatorBackendFromFile(const std::string& path,
                                                             EmulatorOptions options) {
  return makeEmulatorBackend(readDriverFile(path), options);
}

}  // namespace host
