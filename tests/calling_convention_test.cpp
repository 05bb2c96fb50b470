// Every slot of the dispatch table is a far procedure that pops exactly its
// own argument words and keeps the registers the reference lists as kept,
// whatever they and the direction flag hold on entry.
#include "host/emulator_backend.hpp"
#include "tests/driver_fixture.hpp"
#include "tests/raw_call.hpp"

namespace cgatest {
namespace {

// Inputs for a slot: zero for numbers, the smallest record for data.
std::vector<host::Value> QuietInputs(const host::SlotInfo& slot) {
  std::vector<host::Value> inputs;
  for (const host::ArgumentDecl& a : slot.args) {
    if (a.isOutput()) continue;
    switch (a.shown()) {
      case host::Shown::LengthPrefixedText:
      case host::Shown::NulTerminatedText:
        inputs.push_back(host::Value::record({0}));
        break;
      case host::Shown::Bytes:
        inputs.push_back(host::Value::record({0, 0}));
        break;
      case host::Shown::Words:
        inputs.push_back(host::Value::record({0, 0, 0, 0}));
        break;
      default:
        inputs.push_back(host::Value::of(0));
    }
  }
  return inputs;
}

TEST_F(DriverTest, EverySlotPopsItsWordsAndPreservesTheHostsRegisters) {
  Load();
  ASSERT_EQ(host::slots().size(), 52u);
  for (const host::SlotInfo& slot : host::slots()) {
    SCOPED_TRACE(slot.name);
    // invoke() checks the convention itself and throws when it is broken.
    EXPECT_NO_THROW(h().invoke(slot.slot, QuietInputs(slot)));
  }
}

TEST_F(DriverTest, RawCallsReturnWithTheStackBalancedAndDirectionFlagClear) {
  Load();
  const sim::Regs before = host::Host::defaultRegs();
  // Reserved takes three words and does nothing.
  const uint16_t words[] = {0x1111, 0x2222, 0x3333};
  const sim::Regs after = h().callSlot(18, words);
  EXPECT_EQ(after.sp, host::kStackTop);
  EXPECT_EQ(after.bp, before.bp);
  EXPECT_EQ(after.si, before.si);
  EXPECT_EQ(after.di, before.di);
  EXPECT_EQ(after.ds, before.ds);
  EXPECT_EQ(after.flags & sim::kDirectionFlag, 0);
}

TEST_F(DriverTest, ResultsComeBackInAxAlAndDxAx) {
  Load();
  EXPECT_EQ(h().invoke("GetColour", {}).value("AL"), 15u);
  EXPECT_EQ(h().invoke("GetScale", {}).value("AX"), 1u);
  EXPECT_EQ(h().invoke("GetSaveBuffer", {}).value("DX:AX"), 0u);  // nothing allocated yet
  const host::Outcome open = Open(1);
  EXPECT_EQ(open.value("AX"), 0u);
  const uint32_t segment = open.value("segment");
  EXPECT_EQ(h().invoke("GetSaveBuffer", {}).value("DX:AX"), segment << 16);
}

TEST_F(DriverTest, GetScreenLimitsWritesMaximumXThenMaximumYOpenOrNot) {
  Load();
  for (int open = 0; open < 2; ++open) {
    const host::Outcome out = h().invoke("GetScreenLimits", {});
    EXPECT_EQ(out.value("maxx"), 319u);
    EXPECT_EQ(out.value("maxy"), 199u);
    EXPECT_EQ(out.line("GetScreenLimits"), "GetScreenLimits maxx=319 maxy=199");
    if (open == 0) Open();
  }
}

// Registers no two calls share: every one a host keeps shows a change.
sim::Regs DistinctRegs(int call) {
  const auto k = static_cast<uint16_t>(call);
  sim::Regs r = host::Host::defaultRegs();
  r.ax = static_cast<uint16_t>(0xA000 + k);
  r.bx = static_cast<uint16_t>(0xB100 + k);
  r.cx = static_cast<uint16_t>(0xC100 + k);
  r.dx = static_cast<uint16_t>(0xD000 + k);
  r.si = static_cast<uint16_t>(0x5100 + k);
  r.di = static_cast<uint16_t>(0xD100 + k);
  r.bp = static_cast<uint16_t>(0xB000 + k);
  r.ds = static_cast<uint16_t>(0x0D00 + k);
  r.es = static_cast<uint16_t>(0xE000 + k);
  return r;
}

host::EmulatorBackend::UpperRegisters DistinctUpper(int call) {
  const auto k = static_cast<uint16_t>(call);
  host::EmulatorBackend::UpperRegisters u;
  u.fs = static_cast<uint16_t>(0xF500 + k);
  u.gs = static_cast<uint16_t>(0x6500 + k);
  u.eax = static_cast<uint16_t>(0x1A00 + k);
  u.ebx = static_cast<uint16_t>(0x1B00 + k);
  u.ecx = static_cast<uint16_t>(0x1C00 + k);
  u.edx = static_cast<uint16_t>(0x1D00 + k);
  u.esi = static_cast<uint16_t>(0x1E00 + k);
  u.edi = static_cast<uint16_t>(0x1F00 + k);
  u.ebp = static_cast<uint16_t>(0x2B00 + k);
  return u;
}

// The load entry and then every slot, each entered with registers of its
// own: BP, SI, DI, DS, ES and SS:SP come back as they were and, on the
// driver file, FS, GS, ESI, EDI, EBP and the upper word of EBX too.
TEST_F(DriverTest, TheLoadEntryAndEverySlotKeepTheRegistersAHostIsPromised) {
  Load();
  auto* emulator = dynamic_cast<host::EmulatorBackend*>(backend_.get());
  const auto check = [&](const std::string& what, const sim::Regs& before, const sim::Regs& after,
                         int call) {
    SCOPED_TRACE(what);
    EXPECT_EQ(after.bp, before.bp);
    EXPECT_EQ(after.si, before.si);
    EXPECT_EQ(after.di, before.di);
    EXPECT_EQ(after.ds, before.ds);
    EXPECT_EQ(after.es, before.es);
    EXPECT_EQ(after.ss, host::kHostPsp);
    EXPECT_EQ(after.sp, host::kStackTop);
    if (emulator == nullptr) return;
    const host::EmulatorBackend::UpperRegisters in = DistinctUpper(call);
    const host::EmulatorBackend::UpperRegisters out = emulator->lastCallUpperRegisters();
    EXPECT_EQ(out.fs, in.fs);
    EXPECT_EQ(out.gs, in.gs);
    EXPECT_EQ(out.esi, in.esi);
    EXPECT_EQ(out.edi, in.edi);
    EXPECT_EQ(out.ebp, in.ebp);
    EXPECT_EQ(out.ebx, in.ebx);
  };

  int call = 0;
  h().resetRecords();
  const host::FarAddress record = h().reserve(cga::kLoadRecordBytes);
  pc().memory().write16(record.segment, record.offset + cga::kMagicField, cga::kMagicColours);
  const uint16_t loadWords[] = {record.segment, record.offset};
  const sim::AddressRange loadRecord[] = {{record.linear(), cga::kLoadRecordBytes}};
  if (emulator != nullptr) emulator->setUpperRegisters(DistinctUpper(call));
  sim::Regs regs = DistinctRegs(call);
  h().callRaw({h().imageSegment(), 0}, loadWords, loadRecord, "the load entry", regs);
  check("the load entry", DistinctRegs(call), regs, call);

  for (const host::SlotInfo& slot : host::slots()) {
    ++call;
    h().resetRecords();
    const std::vector<host::Value> factor4 = {host::Value::of(4)};
    const RawCall raw = slot.slot == 0 ? EncodeCall(h(), 0, factor4) : QuietCall(h(), slot.slot);
    if (emulator != nullptr) emulator->setUpperRegisters(DistinctUpper(call));
    regs = DistinctRegs(call);
    h().callRaw({h().imageSegment(), h().entryOffset(slot.slot)}, raw.words, raw.records, slot.name,
                regs);
    check(slot.name, DistinctRegs(call), regs, call);
  }
}

// A scene played twice, with the direction flag clear and set on entry to
// every call: the same results, records and frames, and the flag clear on
// every return. The scene's calls copy and fill with string instructions.
TEST_F(DriverTest, DirectionFlagSetOnEntryChangesNothingAndComesBackClear) {
  std::vector<SceneCall> scene = DeepStackScene();
  const std::vector<SceneCall> more = {
      {"DrawTextAt",
       {host::Value::record({2, 'O', 'K'}), host::Value::of(40), host::Value::of(40)}},
      {"DrawCTextRel",
       {host::Value::of(20), host::Value::record({'c', 0}), host::Value::of(8),
        host::Value::of(0)}},
      {"SaveRect",
       {host::Value::of(0), host::Value::of(0), host::Value::of(99), host::Value::of(49)}},
      {"InvertRect",
       {host::Value::of(0), host::Value::of(0), host::Value::of(319), host::Value::of(199)}},
      {"RestoreRect", {}},
      {"DrawDotList",
       {host::Value::of(3), host::Value::record({10, 0, 10, 0, 4, 0, 0, 0, 0, 0, 4, 0})}},
      {"ShowBanner", {}},
      {"GetPrintBand", {host::Value::of(20), host::Value::of(10)}},
  };
  scene.insert(scene.end(), more.begin(), more.end());

  const auto play = [&](bool directionSet) {
    host::Host h(*backend_);
    h.load();
    std::vector<std::string> seen;
    for (const SceneCall& c : scene) {
      h.resetRecords();
      const host::SlotInfo& info = *host::findSlot(c.name);
      const RawCall raw = EncodeCall(h, info.slot, c.inputs);
      sim::Regs regs = host::Host::defaultRegs();
      if (directionSet) regs.flags |= sim::kDirectionFlag;
      h.callRaw({h.imageSegment(), h.entryOffset(info.slot)}, raw.words, raw.records, c.name, regs);
      EXPECT_EQ(regs.flags & sim::kDirectionFlag, 0) << c.name;
      std::string line = c.name + " " + std::to_string(regs.ax) + " " + std::to_string(regs.dx);
      for (const sim::AddressRange& r : raw.records) {
        for (uint32_t a = r.begin; a < r.begin + r.size; ++a) {
          line += " " + std::to_string(h.pc().memory().read8(a));
        }
      }
      const Frame frame = h.frame();
      line += " frame " + std::string(frame.begin(), frame.end());
      seen.push_back(line);
      EXPECT_TRUE(h.pc().guard().faults().empty()) << c.name;
    }
    return seen;
  };
  EXPECT_EQ(play(true), play(false));
}

}  // namespace
}  // namespace cgatest
