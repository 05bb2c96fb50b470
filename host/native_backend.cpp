// The native backend: a far call into the loaded native image runs the
// driver core's entry for the stub that was called, with the argument
// words read from the host's stack, and returns as a far procedure that
// pops its own arguments.
#include <array>
#include <string>

#include "frame/dispatch.hpp"
#include "host/backend.hpp"
#include "host/host_error.hpp"
#include "host/native_image.hpp"
#include "platform/native/native_context.hpp"
#include "platform/native/native_image_layout.hpp"

namespace host {

namespace {

using platform::native::kLoadEntryStub;
using platform::native::kStubSize;
using platform::native::kStubsOffset;

constexpr std::array<uint16_t, cga::kSlotCount> kSlotWords = {
#define CGA_SLOT(slot, name, words, result, args) words,
#include "frame/slot_list.def"
#undef CGA_SLOT
};

struct Entry {
  cga::SlotEntry run;
  uint16_t words;
  bool setsDx;
};

constexpr bool ReturnsFarPointer(const char* result) {
  return result[0] == 'D';  // DxAx
}

constexpr std::array<bool, cga::kSlotCount> kSetsDx = {
#define CGA_SLOT(slot, name, words, result, args) ReturnsFarPointer(#result),
#include "frame/slot_list.def"
#undef CGA_SLOT
};

std::string Hex(uint16_t v) {
  static const char* digits = "0123456789ABCDEF";
  std::string s(4, '0');
  for (int i = 3; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
  return s;
}

// The entry behind code offset `ip` of the image: offset 0 (the jump to
// the load entry), a slot's stub, or the load entry's stub.
Entry FindEntry(uint16_t cs, uint16_t ip) {
  if (ip == 0 || ip == kLoadEntryStub) return {&cga::LoadEntryFromWords, 2, false};
  const int delta = ip - kStubsOffset;
  if (delta >= 0 && delta % kStubSize == 0 && delta / kStubSize < cga::kSlotCount) {
    const int slot = delta / kStubSize;
    return {cga::SlotEntries[static_cast<size_t>(slot)], kSlotWords[static_cast<size_t>(slot)],
            kSetsDx[static_cast<size_t>(slot)]};
  }
  throw HostError("far call to " + Hex(cs) + ":" + Hex(ip) +
                  ", where the native driver has no entry point");
}

class NativeBackend final : public Backend {
 public:
  std::string name() const override { return "native"; }
  std::span<const uint8_t> image() const override { return nativeDriverFile(); }

  void farCall(sim::Pc& pc, sim::Regs& regs) override {
    const Entry entry = FindEntry(regs.cs, regs.ip);
    if (sim::linear(regs.cs, 0) + platform::native::kImageSize > sim::kMemorySize) {
      throw HostError("native driver image at " + Hex(regs.cs) + ":0000 runs past 1 MiB");
    }
    sim::Memory& memory = pc.memory();
    // Declaration order: the first argument lies farthest from the return
    // address.
    std::array<uint16_t, 16> words{};
    for (uint16_t i = 0; i < entry.words; ++i) {
      words[i] =
          memory.read16(regs.ss, static_cast<uint16_t>(regs.sp + 4 + 2 * (entry.words - 1 - i)));
    }
    platform::native::Attach(pc, regs.cs);
    const uint32_t result = entry.run(words.data());
    regs.ax = static_cast<uint16_t>(result);
    if (entry.setsDx) regs.dx = static_cast<uint16_t>(result >> 16);
    // retf 2n
    regs.ip = memory.read16(regs.ss, regs.sp);
    regs.cs = memory.read16(regs.ss, static_cast<uint16_t>(regs.sp + 2));
    regs.sp = static_cast<uint16_t>(regs.sp + 4 + 2 * entry.words);
  }
};

}  // namespace

std::unique_ptr<Backend> makeNativeBackend() {
  return std::make_unique<NativeBackend>();
}

}  // namespace host
