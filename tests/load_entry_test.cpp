// The load handshake as a host sees it: the record written back, the
// notice, the image's memory block and the resident size.
#include <string>

#include "host/mz.hpp"
#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

constexpr uint16_t kUntouched = 0x5A5A;  // what the host leaves at +8
constexpr uint16_t kHostSpare = 400;     // paragraphs the host gives beyond the image

// Paragraphs of the image up to its last byte, plus one spare: the load
// module and the extra paragraphs its header asks for (the spare one).
uint16_t ExpectedResident(const host::Backend& backend) {
  const host::MzModule module = host::parseMz(backend.image());
  return static_cast<uint16_t>((module.loadModule.size() + 15) / 16 + module.minExtraParagraphs);
}

struct LoadCase {
  uint16_t magic;
  bool writesColours;
  bool resizesAndPrints;
};

class LoadVariants : public DriverTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadVariants, WriteTheRecordAndResizeAndPrintAsTheMagicWordSays) {
  const LoadCase c = GetParam();
  host::LoadOptions options;
  options.magic = c.magic;
  options.colourWord = kUntouched;
  const uint16_t hostBlock = static_cast<uint16_t>(ExpectedResident(*backend_) + kHostSpare);
  options.blockParagraphs = hostBlock;
  const host::LoadOutcome out = h().load(options);

  const uint16_t resident = ExpectedResident(*backend_);
  EXPECT_EQ(out.ax, resident);
  EXPECT_EQ(out.record[0], 13);
  EXPECT_EQ(out.record[2], out.imageSegment);  // the table lies in the code segment
  EXPECT_EQ(out.record[3], c.magic);
  EXPECT_EQ(out.record[4], c.writesColours ? 4 : kUntouched);
  EXPECT_EQ(out.blockParagraphs, c.resizesAndPrints ? resident : hostBlock);
  if (c.resizesAndPrints) {
    EXPECT_EQ(h().console(), "CGA 320x200 4-colour display driver 1.0\r\n");
  } else {
    EXPECT_EQ(h().console(), "");
  }
  // Loading does not open the display: the text screen is untouched.
  EXPECT_EQ(pc().bios().mode(), 3);
  EXPECT_EQ(pc().log().size(), c.resizesAndPrints ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(MagicWords, LoadVariants,
                         ::testing::Values(LoadCase{0xA55A, true, false},
                                           LoadCase{0xA55B, true, true},
                                           LoadCase{0x0000, false, true},
                                           LoadCase{0xA55C, false, true}));

TEST_F(DriverTest, LoadingTwiceWritesTheSameRecordAndPrintsTheNoticeTwice) {
  const host::LoadOutcome first = Load(0xA55B);
  host::LoadOptions again;
  again.magic = 0xA55B;
  const host::LoadOutcome second = h().callLoadEntry(again);
  EXPECT_EQ(first.ax, second.ax);
  EXPECT_EQ(first.record, second.record);
  EXPECT_EQ(
      h().console(),
      "CGA 320x200 4-colour display driver 1.0\r\nCGA 320x200 4-colour display driver 1.0\r\n");
}

TEST_F(DriverTest, ResizeAsksDosForTheResidentSizeOfTheImageBlock) {
  const host::LoadOutcome out = Load(0xA55B);
  ASSERT_EQ(pc().log().size(), 2u);
  const sim::ServiceCall& resize = pc().log()[0];
  EXPECT_EQ(resize.kind, sim::ServiceCall::Kind::Int21);
  EXPECT_EQ(resize.in.ah(), 0x4A);
  EXPECT_EQ(resize.in.es, out.imageSegment);
  EXPECT_EQ(resize.in.bx, out.ax);
  const sim::ServiceCall& print = pc().log()[1];
  EXPECT_EQ(print.in.ah(), 0x09);
  EXPECT_EQ(print.in.ds, out.imageSegment);
  EXPECT_EQ(print.in.dx, 7);
}

TEST_F(DriverTest, ImageStartHoldsTheJumpTheDeviceNamePointerAndTheNotice) {
  const host::LoadOutcome out = Load();
  const sim::Memory& m = pc().memory();
  const uint16_t seg = out.imageSegment;
  EXPECT_EQ(m.read8(seg, 0), 0xE9);  // near jump to the load entry
  const uint16_t nameOffset = m.read16(seg, 3);
  const uint16_t nameSegment = m.read16(seg, 5);
  EXPECT_EQ(nameSegment, seg);  // relocated at load
  std::string name;
  for (uint16_t i = 0; m.read8(nameSegment, static_cast<uint16_t>(nameOffset + i)) != 0; ++i) {
    name += static_cast<char>(m.read8(nameSegment, static_cast<uint16_t>(nameOffset + i)));
  }
  EXPECT_EQ(name, "CGA 320x200 4 color");

  // DeviceInfo sits just before the name: limits, extent, colours, the
  // two SaveBuffer pointers.
  const uint16_t info = static_cast<uint16_t>(nameOffset - 16);
  EXPECT_EQ(m.read16(seg, info + 0), 319);
  EXPECT_EQ(m.read16(seg, info + 2), 199);
  EXPECT_EQ(m.read16(seg, info + 4), 320);
  EXPECT_EQ(m.read16(seg, info + 6), 4);
  EXPECT_EQ(m.read16(seg, info + 10), 0);       // no SaveBuffer yet
  EXPECT_EQ(m.read16(seg, info + 12), 0x2000);  // upper half offset

  std::string notice;
  for (uint16_t i = 7; m.read8(seg, i) != '$'; ++i) notice += static_cast<char>(m.read8(seg, i));
  EXPECT_EQ(notice, "CGA 320x200 4-colour display driver 1.0\r\n");
}

}  // namespace
}  // namespace cgatest
