// The native backend: a far call into the loaded native image runs the
// driver core's entry for the stub that was called, with the argument
// words read from the host's stack, and returns as a far procedure that
// pops its own arguments.
#include <algorithm>
#include <array>
#include <string>

#include "frame/dispatch.hpp"
#include "frame/operation_table.hpp"
#include "host/backend.hpp"
#include "host/hex.hpp"
#include "host/host_error.hpp"
#include "host/native_image.hpp"
#include "platform/native/native_context.hpp"
#include "platform/native/native_image_layout.hpp"

namespace host {

namespace {

using platform::native::kLoadEntryStub;
using platform::native::kStubSize;
using platform::native::kStubsOffset;

// The load entry takes one far pointer.
constexpr size_t kMostWords = std::max(cga::kMostArgumentWords, 2);

struct Entry {
  cga::SlotEntry run;
  uint16_t words;
  bool setsDx;
};

// Each slot's word count and whether it returns DX:AX, from the table of
// operations, packed for the call's path.
struct Shape {
  uint16_t words;
  bool setsDx;
};
constexpr std::array<Shape, cga::kSlotCount> kShapes = [] {
  std::array<Shape, cga::kSlotCount> shapes{};
  for (const cga::OperationDecl& op : cga::kOperations) {
    shapes[op.slot] = {op.words, op.result == cga::ResultKind::DxAx};
  }
  return shapes;
}();

[[noreturn, gnu::cold]] void noEntry(uint16_t cs, uint16_t ip) {
  throw HostError("far call to " + hex(cs, 4) + ":" + hex(ip, 4) +
                  ", where the native driver has no entry point");
}

[[noreturn, gnu::cold]] void imagePastTheEnd(uint16_t cs) {
  throw HostError("native driver image at " + hex(cs, 4) + ":0000 runs past 1 MiB");
}

// The entry behind code offset `ip` of the image: offset 0 (the jump to
// the load entry), a slot's stub, or the load entry's stub.
Entry findEntry(uint16_t cs, uint16_t ip) {
  const unsigned delta = static_cast<unsigned>(ip - kStubsOffset);  // wraps below the stubs
  const unsigned slot = delta / kStubSize;
  if (delta % kStubSize == 0 && slot < cga::kSlotCount) [[likely]] {
    return {cga::SlotEntries[slot], kShapes[slot].words, kShapes[slot].setsDx};
  }
  if (ip == 0 || ip == kLoadEntryStub) return {&cga::LoadEntryFromWords, 2, false};
  noEntry(cs, ip);
}

class NativeBackend final : public Backend {
 public:
  std::string name() const override { return "native"; }
  std::span<const uint8_t> image() const override { return nativeDriverFile(); }

  void farCall(sim::Pc& pc, sim::Regs& regs) override {
    const Entry entry = findEntry(regs.cs, regs.ip);
    if (sim::linear(regs.cs, 0) + platform::native::kImageSize > sim::kMemorySize) [[unlikely]] {
      imagePastTheEnd(regs.cs);
    }
    sim::Memory& memory = pc.memory();
    const uint16_t ss = regs.ss;
    const uint16_t sp = regs.sp;
    const unsigned frameBytes = 4 + 2u * entry.words;  // the return address, then the words
    const uint32_t frameAt = sim::linear(ss, sp);
    // Declaration order: the first argument lies farthest from the return
    // address. A frame that wraps (in its segment or at 1 MiB) is read a
    // word at a time.
    const bool wraps = sp + frameBytes > 0x10000 || frameAt + frameBytes > sim::kMemorySize;
    const auto wordAt = [&](unsigned delta) {
      if (wraps) [[unlikely]] {
        return memory.read16(ss, static_cast<uint16_t>(sp + delta));
      }
      uint16_t w;
      __builtin_memcpy(&w, memory.data() + frameAt + delta, 2);
      return w;
    };
    std::array<uint16_t, kMostWords> words;
    for (unsigned i = 0; i < entry.words; ++i) words[i] = wordAt(frameBytes - 2 - 2 * i);
    platform::native::attach(pc, regs.cs);
    const uint32_t result = entry.run(words.data());
    regs.ax = static_cast<uint16_t>(result);
    if (entry.setsDx) regs.dx = static_cast<uint16_t>(result >> 16);
    // The direction flag comes back clear, as the driver file's entry layer leaves it.
    regs.flags &= static_cast<uint16_t>(~sim::kDirectionFlag);
    // retf 2n
    regs.ip = wordAt(0);
    regs.cs = wordAt(2);
    regs.sp = static_cast<uint16_t>(sp + frameBytes);
  }
};

}  // namespace

std::unique_ptr<Backend> makeNativeBackend() {
  return std::make_unique<NativeBackend>();
}

}  // namespace host
