// The real driver file as a host sees it: the MZ file and its image start,
// the load handshake and the calling convention run in the emulator, and
// the same results, DOS and BIOS requests and frame as the native driver
// for the same calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/emulator_backend.hpp"
#include "host/host.hpp"
#include "host/mz.hpp"
#include "platform/real/image_layout.hpp"
#include "tests/backend_compare.hpp"
#include "tests/raw_call.hpp"

namespace cgatest {
namespace {

constexpr size_t kMaxImageBytes = 48 * 1024;
constexpr uint16_t kUntouched = 0x5A5A;  // what the host leaves at +8

const std::vector<uint8_t>& DriverFile() {
  static const std::vector<uint8_t> file = host::readDriverFile(CGA_DRIVER_FILE);
  return file;
}

TEST(RealDriverFile, IsASmallMzFileWhoseOnlyRelocationIsTheDeviceNameSegment) {
  const host::MzModule module = host::parseMz(DriverFile());
  EXPECT_LE(module.loadModule.size(), kMaxImageBytes);
  ASSERT_EQ(module.relocations.size(), 1u);
  EXPECT_EQ(module.relocations[0].offset, 5);
  EXPECT_EQ(module.relocations[0].segment, 0);
  // The spare paragraph of the resident size: the driver's stack lies in
  // the file.
  EXPECT_EQ(module.minExtraParagraphs, 1);
  ASSERT_GE(module.loadModule.size(), 7u);
  EXPECT_EQ(module.loadModule[0], 0xE9);  // near jump
  const uint16_t target =
      static_cast<uint16_t>(3 + (module.loadModule[1] | module.loadModule[2] << 8));
  EXPECT_LT(target, module.loadModule.size());
}

TEST(RealDriverFile, UnreadablePathIsAHostErrorNamingIt) {
  try {
    host::readDriverFile("/nonexistent/cgadrv.exe");
    FAIL() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/cgadrv.exe"), std::string::npos);
  }
}

// The load handshake, the calling convention and the results of every slot
// are tested through the driver tests, which run on this file as well.

// The driver's own stack: the CGA_STACK_BYTES below the stack top that
// the MZ header gives DOS.
host::EmulatorOptions::StackWatch DriverStack() {
  const std::vector<uint8_t>& file = DriverFile();
  const uint16_t top = static_cast<uint16_t>(file[0x10] | file[0x11] << 8);
  return {static_cast<uint16_t>(top - CGA_STACK_BYTES), CGA_STACK_BYTES};
}

// Every slot, and the calls that take the stack deepest, reach no deeper
// into the driver's own stack than the depth it was sized for: the rest,
// CGA_STACK_MARGIN, stays for the BIOS and hardware interrupts. The
// deepest of them reaches that depth exactly, so that the stack is no
// larger than it needs to be (scripts/stack-depth.sh measures it anew).
TEST(RealImage, CallsTakeNoMoreOfTheDriversStackThanItsMeasuredDepth) {
  host::EmulatorOptions options;
  options.stackWatch = DriverStack();
  const std::unique_ptr<host::EmulatorBackend> backend =
      host::makeEmulatorBackend(DriverFile(), options);
  host::Host h(*backend);
  host::LoadOptions load;
  load.magic = cga::kMagicColours;
  h.load(load);
  uint32_t deepest = backend->lastCallStackBytes();
  EXPECT_LE(deepest, CGA_STACK_DEEPEST) << "the load entry";
  const auto measure = [&](const std::string& name) {
    EXPECT_GT(backend->lastCallStackBytes(), 0u) << name;
    EXPECT_LE(backend->lastCallStackBytes(), CGA_STACK_DEEPEST) << name;
    deepest = std::max(deepest, backend->lastCallStackBytes());
  };
  for (const SceneCall& c : DeepStackScene()) {
    h.invoke(c.name, c.inputs);
    measure(c.name);
  }
  for (const host::SlotInfo& slot : host::slots()) {
    h.resetRecords();
    const RawCall call = QuietCall(h, slot.slot);
    h.callSlot(slot.slot, call.words, call.records);
    measure(slot.name);
  }
  EXPECT_EQ(deepest, CGA_STACK_DEEPEST);
  EXPECT_TRUE(h.pc().guard().faults().empty());
}

// The video traffic counter sees every byte the driver file moves over
// the video bus, a word or a double word as that many bytes, and leaves
// the count of instructions of every call as it was.
TEST(RealImage, CountsVideoTrafficWithoutChangingAnyCallsInstructions) {
  host::EmulatorOptions counting;
  counting.countInstructions = true;
  host::EmulatorOptions traffic = counting;
  traffic.countVideoTraffic = true;
  const std::unique_ptr<host::EmulatorBackend> plain =
      host::makeEmulatorBackend(DriverFile(), counting);
  const std::unique_ptr<host::EmulatorBackend> watched =
      host::makeEmulatorBackend(DriverFile(), traffic);
  host::Host a(*plain);
  host::Host b(*watched);
  a.load();
  b.load();
  const auto both = [&](const std::string& name, const std::vector<host::Value>& inputs) {
    a.invoke(name, inputs);
    b.invoke(name, inputs);
    EXPECT_EQ(plain->lastCallInstructions(), watched->lastCallInstructions()) << name;
    EXPECT_EQ(plain->lastCallVideoTraffic(), host::VideoTraffic{}) << name;
    EXPECT_EQ(a.frame(), b.frame()) << name;
    return watched->lastCallVideoTraffic();
  };
  const auto numbers = [](std::initializer_list<int32_t> values) {
    std::vector<host::Value> inputs;
    for (int32_t v : values) inputs.push_back(host::Value::of(v));
    return inputs;
  };
  for (const SceneCall& c : DeepStackScene()) both(c.name, c.inputs);
  struct Expected {
    std::string name;
    std::vector<host::Value> inputs;
    host::VideoTraffic traffic;
  };
  const Expected calls[] = {
      {"SetClipWindow", numbers({0, 0, 319, 199}), {0, 0}},
      {"EraseRect", numbers({0, 0, 319, 199}), {0, 16000}},
      {"SaveRect", numbers({0, 0, 319, 199}), {16000, 0}},
      {"RestoreRect", {}, {0, 16000}},
      {"GetPrintBand", numbers({0, 200}), {16000, 0}},
      {"SetXorMode", {}, {0, 0}},
      {"FillRect", numbers({8, 10, 23, 19}), {40, 40}},  // 4 bytes in each of 10 rows
      {"DrawLine", numbers({0, 5, 0, 5}), {1, 1}},
  };
  for (const Expected& c : calls) EXPECT_EQ(both(c.name, c.inputs), c.traffic) << c.name;
  EXPECT_TRUE(b.pc().guard().faults().empty());
}

// ---- The same calls on the native driver and the real one -----------------

struct Call {
  std::string name;
  std::vector<int32_t> args;
};

// What the host sees of a run of calls: each call's outcome line and the
// requests it made, the frame after it, and DeviceInfo at the end.
std::vector<std::string> Observe(host::Backend& backend, const std::vector<Call>& calls) {
  host::Host h(backend);
  LoadForComparison(h);
  std::vector<std::string> seen;
  for (const Call& call : calls) {
    h.pc().clearLog();
    std::vector<host::Value> inputs;
    for (int32_t a : call.args) inputs.push_back(host::Value::of(a));
    seen.push_back(call.name + ": " + h.invoke(call.name, inputs).line(call.name));
    for (const std::string& request : DescribeLog(h.pc())) seen.push_back("  " + request);
    const auto frame = h.frame();
    seen.push_back("  frame " + std::to_string(std::hash<std::string_view>{}(std::string_view(
                                    reinterpret_cast<const char*>(frame.data()), frame.size()))));
  }
  seen.push_back(DeviceInfoText(h));
  for (const sim::GuardFault& f : h.pc().guard().faults()) seen.push_back(f.describe());
  return seen;
}

TEST(RealAndNativeDrivers, MakeTheSameRequestsResultsAndFramesForTheSameCalls) {
  const std::vector<Call> calls = {
      {"GetSaveBuffer", {}},
      {"OpenDisplay", {4}},
      {"GetScreenLimits", {}},
      {"SetClipWindow", {0, 0, 319, 199}},
      {"SetOrigin", {0, 0}},
      {"SetColour", {9}},
      {"GetColour", {}},
      {"DrawLine", {0, 0, 319, 199}},
      {"DrawLine", {300, 10, 20, 180}},
      {"DrawDashedLine", {0, 199, 319, 0}},
      {"DrawBusLine", {10, 100, 310, 100}},
      {"SetColour", {4}},
      {"FillRect", {20, 20, 120, 60}},
      {"SetXorMode", {}},
      {"InvertRect", {60, 40, 200, 150}},
      {"DrawLine", {5, 150, 315, 160}},
      {"SetHighlightMode", {}},
      {"DrawLineRel", {-100, -50}},
      {"SetPaintMode", {}},
      {"EraseRect", {30, 30, 50, 50}},
      {"MoveTo", {160, 100}},
      {"DrawDashedLineRel", {50, 50}},
      {"SaveState", {}},
      {"SetScale", {2}},
      {"GetScale", {}},
      {"DrawLine", {0, 0, 319, 199}},
      {"RestoreState", {}},
      {"GetScale", {}},
      {"AllocBuffers", {8}},
      {"FreeBuffers", {}},
      {"AllocBuffers", {2}},
      {"GetSaveBuffer", {}},
      {"CloseDisplay", {}},
      {"GetSaveBuffer", {}},
  };
  const std::unique_ptr<host::Backend> native = host::makeNativeBackend();
  const std::unique_ptr<host::Backend> real = host::makeEmulatorBackend(DriverFile());
  EXPECT_EQ(Observe(*real, calls), Observe(*native, calls));
}

TEST(RealAndNativeDrivers, WrapAWordAtTheLastOffsetOfASegmentToItsStart) {
  const std::unique_ptr<host::Backend> native = host::makeNativeBackend();
  const std::unique_ptr<host::Backend> real = host::makeEmulatorBackend(DriverFile());
  for (host::Backend* backend : {native.get(), real.get()}) {
    SCOPED_TRACE(backend->name());
    host::Host h(*backend);
    h.load();
    // Maximum x to 00F0:FFFF, whose high byte belongs at 00F0:0000.
    constexpr uint16_t kSegment = 0x00F0;
    const host::FarAddress maxY = h.reserve(2);
    const uint16_t words[] = {kSegment, 0xFFFF, maxY.segment, maxY.offset};
    const sim::AddressRange records[] = {
        {sim::linear(kSegment, 0xFFFF), 1}, {sim::linear(kSegment, 0), 1}, {maxY.linear(), 2}};
    h.callSlot(6, words, records);
    EXPECT_EQ(h.pc().memory().read16(kSegment, 0xFFFF), 319);
    EXPECT_EQ(h.pc().memory().read8(kSegment, 0), 0x01);
    EXPECT_TRUE(h.pc().guard().faults().empty());
  }
}

}  // namespace
}  // namespace cgatest
