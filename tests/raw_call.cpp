/*
 * Turns a driver call into the stack words a host pushes, and runs it on a stack the caller
 * chooses. Encoding comes first, because it puts records into host memory and the words carry
 * their addresses; the resulting RawCall also keeps the output ranges that the memory guard is
 * given when the call runs. The scene supplies slot names with inputs in the form the encoder
 * takes.
 */
#include "tests/raw_call.hpp"

#include "host/host_error.hpp"

namespace cgatest {

// `inputs` holds one value for each argument that is not an output, in declared order. `outputs`
// is indexed by argument position instead, so entries for other arguments stay default.
RawCall EncodeCall(host::Host& h, int slot, std::span<const host::Value> inputs) {
  const host::SlotInfo& info = host::slots()[static_cast<size_t>(slot)];
  RawCall call;
  call.slot = slot;
  call.outputs.resize(info.args.size());
  size_t next = 0;
  for (size_t i = 0; i < info.args.size(); ++i) {
    const host::ArgumentDecl& arg = info.args[i];
    host::FarAddress at;
    if (arg.isOutput()) {
      at = h.reserve(arg.outputBytes());
      call.outputs[i] = at;
      call.records.push_back({at.linear(), arg.outputBytes()});
    } else if (arg.isRecord()) {
      at = h.place(inputs[next++].bytes);
    } else {
      // Keeps the low 16 bits, so -1 and 65535 push the same word, 0xFFFF.
      call.words.push_back(static_cast<uint16_t>(inputs[next++].number));
      continue;
    }
    // Segment before offset: the stack grows down, so the offset ends up at the lower address, as
    // an 8086 far pointer needs.
    call.words.push_back(at.segment);
    call.words.push_back(at.offset);
  }
  return call;
}

RawCall QuietCall(host::Host& h, int slot) {
  const host::SlotInfo& info = host::slots()[static_cast<size_t>(slot)];
  std::vector<host::Value> inputs;
  for (const host::ArgumentDecl& arg : info.args) {
    if (arg.isOutput()) continue;
    inputs.push_back(arg.isRecord() ? host::Value::record({0, 0, 0, 0}) : host::Value::of(0));
  }
  return EncodeCall(h, slot, inputs);
}

// The order matters: the display is opened first, and each SetScale holds for the drawing calls
// after it until the next one.
std::vector<SceneCall> DeepStackScene() {
  using host::Value;
  const auto n = [](std::initializer_list<int32_t> numbers) {
    std::vector<Value> v;
    for (int32_t x : numbers) v.push_back(Value::of(x));
    return v;
  };
  // The two text forms differ: this one starts with its length, 5, and the next ends with a zero
  // byte.
  const Value text = Value::record({5, 'S', 't', 'a', 'c', 'k'});
  const Value ctext = Value::record({'D', 'e', 'e', 'p', 0});
  // An 8 x 8 arrow, one byte a row.
  const Value bitmap = Value::record({0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF});
  return {
      {"OpenDisplay", n({190})},
      {"SetClipWindow", n({0, 0, 319, 199})},
      {"DrawEllipse", n({160, 100, 30, 10, 1})},
      {"MoveTo", n({90, 80})},
      {"DrawEllipseRel", n({10, 20, 30, 10, 1})},
      {"DrawEllipse", n({100, 60, 8, 40, 1})},
      {"DrawEllipse", n({160, 100, 32767, 32512, 1})},
      {"DrawWideLine", n({10, 10, 300, 150, 21, 2})},
      {"DrawWideLineRel", n({-100, 30, 15, 1})},
      {"DrawArc", n({160, 100, 190, 70, 190, 130, 20, 9})},
      {"DrawSizedTextAt", {text, Value::of(20), Value::of(190), Value::of(3)}},
      {"DrawCSizedTextRel", {Value::of(10), ctext, Value::of(0), Value::of(-40), Value::of(-2)}},
      {"DrawBitmapRel",
       {bitmap, Value::of(8), Value::of(1), Value::of(5), Value::of(5), Value::of(7), Value::of(7),
        Value::of(3)}},
      {"GetPrintBand", n({0, 50})},
      {"SetScale", n({2})},
      {"DrawEllipse", n({300, 200, 60, 20, 1})},
      {"DrawWideLine", n({0, 0, 600, 390, 31, 2})},
      {"SetScale", n({170})},  // the deepest of all: a filled stadium at a large factor
      {"DrawEllipse", n({140, 188, 79, 10, 1})},
      {"SetScale", n({1})},
  };
}

sim::Regs CallOnStack(host::Host& h, const RawCall& call, uint16_t ss, uint16_t sp) {
  sim::Memory& memory = h.pc().memory();
  for (uint16_t w : call.words) {
    sp = static_cast<uint16_t>(sp - 2);
    memory.write16(ss, sp, w);
  }
  // This equals the incoming sp, since the driver must remove the arguments itself. With sp 0x1000
  // and three words, sp falls to 0x0FFA, the return address fills 0x0FF6 to 0x0FF9, and sp must
  // come back as 0x1000.
  const uint16_t frameTop = static_cast<uint16_t>(sp + 2 * call.words.size());
  sp = static_cast<uint16_t>(sp - 4);
  memory.write16(ss, sp, host::kHostReturnOffset);
  memory.write16(ss, static_cast<uint16_t>(sp + 2), host::kHostPsp);
  sim::Regs regs = host::Host::defaultRegs();
  regs.ss = ss;
  regs.sp = sp;
  regs.cs = h.imageSegment();
  regs.ip = h.entryOffset(call.slot);
  const std::string& name = host::slots()[static_cast<size_t>(call.slot)].name;
  h.pc().guard().beginCall(name, call.records);
  try {
    h.backend().farCall(h.pc(), regs);
  } catch (...) {
    // Closes the guard's call before passing the error on, so it does not stay open.
    h.pc().guard().endCall();
    throw;
  }
  h.pc().guard().endCall();
  if (regs.cs != host::kHostPsp || regs.ip != host::kHostReturnOffset || regs.ss != ss ||
      regs.sp != frameTop) {
    throw host::HostError(name + " did not return to the host with its stack balanced");
  }
  return regs;
}

}  // namespace cgatest
