// Calls outside the contract that no other test covers: a dot list longer
// than the driver takes, RestoreRect and the arrow where they cannot act,
// drawing while the display is closed, the Reserved slot, and records that
// run past the end of their segment or of the address space.
#include <cstring>
#include <utility>

#include "tests/image_support.hpp"

namespace cgatest {
namespace {

class OutOfContract : public ImageTest {
 protected:
  // Places bytes at segment:offset with the offset wrapping inside the
  // segment, as the driver addresses them.
  void PlaceWrapping(uint16_t segment, uint16_t offset, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      pc().memory().write8(segment, static_cast<uint16_t>(offset + i), bytes[i]);
    }
  }
  // Words of a far pointer as the slot takes them: segment, then offset.
  static std::vector<uint16_t> With(std::vector<uint16_t> words, uint16_t segment, uint16_t offset,
                                    size_t at) {
    words.insert(words.begin() + static_cast<ptrdiff_t>(at), {segment, offset});
    return words;
  }
};

// Each point after the base toggles (11, 10) in XOR mode: 8,189 toggles
// (lit) when the count is taken as 8,190, 8,190 (dark) if it were not.
TEST_F(OutOfContract, DotListCountAboveTheLimitIsTakenAsTheLimit) {
  Op("SetXorMode");
  std::vector<int> words = {10, 10};
  for (int i = 1; i < 8191; ++i) words.insert(words.end(), {1, 0});
  DotList(8191, words);
  EXPECT_EQ(Lit(), (std::vector<Pixel>{{10, 10}, {11, 10}}));
}

TEST_F(OutOfContract, RestoreRectWithoutSaveBufferChangesNothing) {
  Op("FillRect", {0, 0, 50, 50});
  Op("SaveRect", {0, 0, 50, 50});
  Op("EraseRect", {0, 0, 319, 199});
  Op("FreeBuffers");
  Op("RestoreRect");
  EXPECT_TRUE(Lit().empty());
}

TEST_F(OutOfContract, ArrowAtANegativeDevicePositionIsNeitherDrawnNorShown) {
  Op("SetCursorStyle", {0, 0});
  for (const auto& [x, y] : {std::pair{-1, 50}, {50, -1}, {-300, -300}}) {
    Op("SetCursor", {1, x, y});
    EXPECT_TRUE(Lit().empty()) << x << "," << y;
    EXPECT_EQ(DriverState().cursor.shown, 0) << x << "," << y;
  }
}

// After CloseDisplay the adapter is back in text mode; drawing still goes
// to video memory, as the frame of the closed display, and nowhere else
// (the fixture fails the test on any other write).
TEST_F(OutOfContract, DrawingWhileClosedStaysInVideoMemory) {
  Op("CloseDisplay");
  const Frame text = F();
  Op("FillRect", {0, 0, 319, 199});
  Op("DrawLine", {0, 0, 319, 199});
  const Frame after = F();
  EXPECT_NE(after, text);
  EXPECT_EQ(pc().bios().mode(), 3);
}

TEST_F(OutOfContract, ReservedTakesItsWordsAndDoesNothing) {
  Op("FillRect", {10, 10, 20, 20});
  const Frame before = F();
  const cga::DriverData state = DriverState();
  pc().clearLog();
  for (int32_t w : {0, 1, 0xFFFF}) Op("Reserved", {w, w, w});
  EXPECT_EQ(F(), before);
  EXPECT_TRUE(pc().log().empty());
  const cga::DriverData after = DriverState();
  EXPECT_EQ(std::memcmp(&state, &after, sizeof state), 0);
}

// A string whose bytes run past offset FFFFh continues at offset 0 of the
// same segment, both at the top of upper memory and at FFFF:xxxx, where
// the linear addresses wrap past 1 MiB to 0.
TEST_F(OutOfContract, RecordsRunOnAtTheStartOfTheirSegment) {
  const std::vector<uint8_t> text = {3, 'A', 'B', 'C'};
  const std::vector<uint16_t> at = {20, 30};  // x, y after the pointer
  const std::vector<sim::AddressRange> none;
  h().callSlot(37, With(at, 0x0200, 0x0100, 0), none);
  PlaceWrapping(0x0200, 0x0100, text);
  h().callSlot(37, With(at, 0x0200, 0x0100, 0), none);
  const Frame expected = F();

  for (const auto& [segment, offset] :
       {std::pair<uint16_t, uint16_t>{0xF000, 0xFFFE}, {0xFFFF, 0xFFFD}}) {
    ClearFrame();
    PlaceWrapping(segment, offset, text);
    h().callSlot(37, With(at, segment, offset, 0), none);
    EXPECT_EQ(F(), expected) << std::hex << segment << ":" << offset;
  }
}

// The six-byte band descriptor written through a pointer four bytes below
// the end of its segment: its last two bytes land at offset 0.
TEST_F(OutOfContract, OutputRecordsRunOnAtTheStartOfTheirSegment) {
  const uint16_t segment = 0xF000;
  const uint32_t end = sim::linear(segment, 0xFFFC);
  const std::vector<sim::AddressRange> band = {{end, 4}, {sim::linear(segment, 0), 2}};
  h().callSlot(51, std::vector<uint16_t>{0, 8, segment, 0xFFFC}, band);
  const host::Outcome direct = Op("GetPrintBand", {0, 8});
  const auto word = [&](uint16_t offset) { return pc().memory().read16(segment, offset); };
  EXPECT_EQ(static_cast<uint32_t>(word(0xFFFE)) << 16 | word(0xFFFC), direct.value("band"));
  EXPECT_EQ(word(0x0000), direct.value("rowbytes"));
}

}  // namespace
}  // namespace cgatest
