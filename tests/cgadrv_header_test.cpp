// include/cgadrv.h against the driver: its slot numbers, word counts and
// far-call types (each argument's passing and signedness, the result)
// against the table of operations, its records against the driver's
// own, and the records as a host reads them from a loaded driver.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "frame/buffers.hpp"
#include "frame/device_info.hpp"
#include "frame/dispatch.hpp"
#include "frame/notice.hpp"
#include "frame/operation_table.hpp"
#include "frame/status.hpp"
#include "host/emulator_backend.hpp"
#include "host/slots.hpp"
#include "include/cgadrv.h"
#include "platform/real/image_layout.hpp"
#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

// How a far-call type passes each argument: a signed or an unsigned word,
// a pointer to a record the driver reads, or a pointer to one it writes.
enum class Passing : char { Signed, Unsigned, Reads, Writes };

template <class P>
constexpr Passing PassingOf() {
  if constexpr (!std::is_pointer_v<P>) {
    return std::is_signed_v<P> ? Passing::Signed : Passing::Unsigned;
  } else if constexpr (std::is_const_v<std::remove_pointer_t<P>>) {
    return Passing::Reads;
  } else {
    return Passing::Writes;
  }
}

template <class R>
constexpr host::ResultKind ResultOf() {
  if constexpr (std::is_void_v<R>) {
    return host::ResultKind::None;
  } else if constexpr (std::is_pointer_v<R>) {
    return host::ResultKind::DxAx;
  } else if constexpr (sizeof(R) == 1) {
    return host::ResultKind::Al;
  } else {
    return host::ResultKind::Ax;
  }
}

template <class F>
struct Prototype;

template <class R, class... P>
struct Prototype<R (*)(P...)> {
  static constexpr int kWords = (0 + ... + (std::is_pointer_v<P> ? 2 : 1));
  static constexpr std::array<Passing, sizeof...(P)> kPassing = {PassingOf<P>()...};
  static constexpr host::ResultKind kResult = ResultOf<R>();
};

// The passing the table's argument kinds ask for: a byte travels in an
// unsigned word.
constexpr Passing PassingOfArgument(const cga::ArgumentDecl& a) {
  switch (a.passing()) {
    case cga::Passing::Output:
      return Passing::Writes;
    case cga::Passing::Input:
      return Passing::Reads;
    case cga::Passing::Number:
      break;
  }
  return a.shown() == cga::Shown::Signed ? Passing::Signed : Passing::Unsigned;
}

template <size_t N>
constexpr bool SamePassing(const cga::OperationDecl& op, const std::array<Passing, N>& passing) {
  size_t n = 0;
  for (const cga::ArgumentDecl& a : op) {
    if (n == N || PassingOfArgument(a) != passing[n]) return false;
    ++n;
  }
  return n == N;
}

#define CGA_SLOT(slot, name, words, result, clip, args)                                    \
  static_assert(CGA_SLOT_##name == (slot), #name ": slot number");                         \
  static_assert(CGA_WORDS_##name == (words), #name ": word count");                        \
  static_assert(Prototype<Cga##name##Proc>::kWords == (words), #name ": far-call type");   \
  static_assert(Prototype<Cga##name##Proc>::kResult == host::ResultKind::result,           \
                #name ": result");                                                         \
  static_assert(SamePassing(cga::kOperations[slot], Prototype<Cga##name##Proc>::kPassing), \
                #name ": argument types");
#include "frame/slot_list.def"
#undef CGA_SLOT

static_assert(CGA_SLOT_COUNT == cga::kSlotCount);

constexpr std::array<int, CGA_SLOT_COUNT> kWordCounts = CGA_WORD_COUNTS;
constexpr bool SameWordCounts() {
  for (const cga::OperationDecl& op : cga::kOperations) {
    if (kWordCounts[op.slot] != op.words) return false;
  }
  return true;
}
static_assert(SameWordCounts(), "CGA_WORD_COUNTS");

static_assert(Prototype<CgaLoadEntryProc>::kWords == 2);

// The records, field by field, as the driver lays them out.
static_assert(sizeof(CgaDeviceInfo) == sizeof(cga::DeviceInfo));
static_assert(offsetof(CgaDeviceInfo, maxX) == offsetof(cga::DeviceInfo, maxX));
static_assert(offsetof(CgaDeviceInfo, xExtent) == offsetof(cga::DeviceInfo, xExtent));
static_assert(offsetof(CgaDeviceInfo, colourCount) == offsetof(cga::DeviceInfo, colourCount));
static_assert(offsetof(CgaDeviceInfo, saveBufferOffset) == offsetof(cga::DeviceInfo, saveBuffer));
static_assert(offsetof(CgaDeviceInfo, upperHalfOffset) ==
              offsetof(cga::DeviceInfo, saveBufferUpper));
static_assert(offsetof(CgaDeviceInfo, name) == CGA_DEVICE_NAME_OFFSET &&
              offsetof(cga::DeviceInfo, name) == CGA_DEVICE_NAME_OFFSET);
static_assert(CGA_SAVE_BUFFER_UPPER_HALF == cga::kSaveBufferHalfBytes);
static_assert(CGA_SAVE_BUFFER_PARAGRAPHS == cga::kSaveBufferParagraphs);
static_assert(CGA_NOTICE_OFFSET == cga::kNoticeOffset);
// 7 is DOS's own code for destroyed memory control blocks, which the driver
// passes through from a failed SaveBuffer allocation.
static_assert(CGA_STATUS_OK == cga::kStatusOk && CGA_STATUS_NO_MEMORY == cga::kStatusNoMemory &&
              CGA_STATUS_DAMAGED_MEMORY == 7);
static_assert(CGA_SCALE_TABLE_PARAGRAPHS(1) == 0 && CGA_SCALE_TABLE_PARAGRAPHS(4) == 161 &&
              CGA_SCALE_TABLE_PARAGRAPHS(102) == 4081 && CGA_SCALE_TABLE_PARAGRAPHS(103) == 4097 &&
              CGA_SCALE_TABLE_PARAGRAPHS(0) == 4097);

template <class Record>
Record ReadRecord(const sim::Memory& m, uint16_t segment, uint16_t offset) {
  std::array<uint8_t, sizeof(Record)> bytes;
  m.readBytes(sim::linear(segment, offset), bytes);
  Record r;
  std::memcpy(&r, bytes.data(), sizeof r);
  return r;
}

TEST_F(DriverTest, HeaderRecordsReadBackWhatTheDriverWrote) {
  const host::LoadOutcome load = Load(CGA_MAGIC_QUIET);
  CgaLoadRecord record;
  std::memcpy(&record, load.record.data(), sizeof record);
  EXPECT_EQ(+record.reply, CGA_REPLY_CODE);
  EXPECT_EQ(+record.tableSegment, load.imageSegment);
  EXPECT_EQ(+record.magic, CGA_MAGIC_QUIET);
  EXPECT_EQ(+record.colourCount, 4);
  EXPECT_EQ(h().console(), "");

  const sim::Memory& m = pc().memory();
  const auto start = ReadRecord<CgaImageStart>(m, load.imageSegment, 0);
  EXPECT_EQ(+start.jump[0], 0xE9);
  EXPECT_EQ(+start.nameSegment, load.imageSegment);
  const uint16_t info = static_cast<uint16_t>(start.nameOffset - CGA_DEVICE_NAME_OFFSET);
  auto device = ReadRecord<CgaDeviceInfo>(m, start.nameSegment, info);
  EXPECT_EQ(+device.maxX, 319);
  EXPECT_EQ(+device.maxY, 199);
  EXPECT_EQ(+device.colourCount, 4);
  EXPECT_EQ(+device.saveBufferSegment, 0);
  EXPECT_STREQ(device.name, "CGA 320x200 4 color");

  const uint32_t segment = Open(1).value("segment");
  device = ReadRecord<CgaDeviceInfo>(m, start.nameSegment, info);
  EXPECT_EQ(uint32_t{device.saveBufferSegment}, segment);
  EXPECT_EQ(uint32_t{device.upperHalfSegment}, segment);
  EXPECT_EQ(+device.upperHalfOffset, CGA_SAVE_BUFFER_UPPER_HALF);

  const host::FarAddress band = h().reserve(sizeof(CgaBandDescriptor));
  const uint16_t words[] = {0, 1, band.segment, band.offset};
  const sim::AddressRange bandRecord[] = {{band.linear(), sizeof(CgaBandDescriptor)}};
  h().callSlot(CGA_SLOT_GetPrintBand, words, bandRecord);
  const auto descriptor = ReadRecord<CgaBandDescriptor>(m, band.segment, band.offset);
  EXPECT_EQ(+descriptor.offset, 0);
  EXPECT_EQ(uint32_t{descriptor.segment}, segment);
  EXPECT_EQ(+descriptor.rowBytes, CGA_BAND_ROW_BYTES);
}

// The header's colour names draw the pixel values palette 0 shows as
// black, light green, light red and yellow; the earlier names are the same.
TEST_F(DriverTest, HeaderColourNamesDrawThePixelValuesOfTheirColours) {
  static_assert(CGA_COLOUR_GREEN == CGA_COLOUR_LIGHT_GREEN &&
                CGA_COLOUR_RED == CGA_COLOUR_LIGHT_RED && CGA_COLOUR_BROWN == CGA_COLOUR_YELLOW);
  Load();
  Open(1);
  h().invoke("SetClipWindow", {0, 0, 319, 199});
  h().invoke("FillRect", {0, 0, 319, 199});  // the load's colour, value 3, under the black square
  const struct {
    int colour, value;
  } kColours[] = {{CGA_COLOUR_BLACK, 0},
                  {CGA_COLOUR_LIGHT_GREEN, 1},
                  {CGA_COLOUR_LIGHT_RED, 2},
                  {CGA_COLOUR_YELLOW, 3}};
  h().invoke("SetXorMode", {});
  for (int i = 0; i < 4; ++i) {
    h().invoke("SetColour", {kColours[i].colour});
    h().invoke("FillRect", {20 * i, 0, 20 * i + 7, 7});  // XOR over value 3
  }
  const Frame frame = h().frame();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(PixelAt(frame, 20 * i + 3, 3), 3 ^ kColours[i].value) << kColours[i].colour;
  }
}

TEST(HeaderMzRecords, DescribeTheDriverFile) {
  const std::vector<uint8_t> file = host::readDriverFile(CGA_DRIVER_FILE);
  CgaMzHeader header;
  ASSERT_GE(file.size(), sizeof header);
  std::memcpy(&header, file.data(), sizeof header);
  EXPECT_EQ(+header.signature, 0x5A4D);
  // The file's length: whole 512-byte pages, a partial last one counted,
  // and the bytes of that last page (0 when it is whole).
  EXPECT_EQ(size_t{header.pages}, (file.size() + 511) / 512);
  EXPECT_EQ(size_t{header.lastPageBytes}, file.size() % 512);
  // The entry point DOS starts at the prompt is a stub of its own, not the
  // load entry at offset 0, with the driver's stack at the image's end: the
  // last bytes of the load module, so that the minimum extra paragraphs
  // are the spare one of the resident size alone.
  const size_t moduleBytes = file.size() - 16u * header.headerParagraphs;
  EXPECT_GT(+header.ip, 6);
  EXPECT_LT(size_t{header.ip}, moduleBytes);
  EXPECT_EQ(+header.cs, 0);
  EXPECT_EQ(+header.ss, 0);
  EXPECT_EQ(size_t{header.sp}, moduleBytes);
  EXPECT_EQ(moduleBytes % 16, 0u);
  EXPECT_EQ(+header.minExtra, 1);
  ASSERT_EQ(+header.relocations, 1);
  CgaRelocation relocation;
  std::memcpy(&relocation, file.data() + header.relocationTable, sizeof relocation);
  EXPECT_EQ(size_t{relocation.offset}, offsetof(CgaImageStart, nameSegment));
  EXPECT_EQ(+relocation.segment, 0);
}

}  // namespace
}  // namespace cgatest
