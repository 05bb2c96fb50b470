// The memory a host leaves free for the driver is what stays free once the
// driver is loaded, whatever the size of its image: the same on the native
// driver and on the driver file, so a script gets the same results on both.
#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

struct FreeCase {
  unsigned kb;
  unsigned openStatus;  // of OpenDisplay with a ScaleTable for factors up to 103
};

class FreeMemory : public DriverTest, public ::testing::WithParamInterface<FreeCase> {
 protected:
  FreeMemory() : DriverTest(host::HostConfig{GetParam().kb, true}) {}
};

TEST_P(FreeMemory, IsWhatStaysFreeOnceTheDriverIsLoaded) {
  Load(cga::kMagicColours);
  EXPECT_EQ(pc().dos().freeParagraphs(), GetParam().kb * 64);
  EXPECT_EQ(pc().dos().largestFree(), GetParam().kb * 64);
  EXPECT_EQ(h().invoke("OpenDisplay", {103}).value("status"), GetParam().openStatus);
}

// SaveBuffer takes 1,024 paragraphs and the table 4,097, each with its
// control block: 80 KB are just too few.
INSTANTIATE_TEST_SUITE_P(Kb, FreeMemory,
                         ::testing::Values(FreeCase{1, 8}, FreeCase{4, 8}, FreeCase{16, 8},
                                           FreeCase{80, 8}, FreeCase{96, 0}),
                         [](const auto& info) { return std::to_string(info.param.kb); });

}  // namespace
}  // namespace cgatest

namespace cgatest {
namespace {

// A host that gives the image a block of its own size lays its memory out
// again for it: the first layout leaves no control block behind, so a
// fresh SaveBuffer holds only what the memory held before, zeros.
class FreeMemoryWithABlockSize : public DriverTest {
 protected:
  FreeMemoryWithABlockSize() : DriverTest(host::HostConfig{80, true}) {}
};

TEST_F(FreeMemoryWithABlockSize, LeavesNoStaleControlBlockInFreeMemory) {
  const size_t moduleParagraphs = (h().backend().image().size() + 15) / 16;
  host::LoadOptions options;
  options.magic = cga::kMagicQuiet;
  options.blockParagraphs = static_cast<uint16_t>(moduleParagraphs + 200);
  h().load(options);
  const host::Outcome open = h().invoke("OpenDisplay", {1});
  ASSERT_EQ(open.value("status"), 0u);
  const auto segment = static_cast<uint16_t>(open.value("segment"));
  for (uint16_t i = 0; i < cga::kSaveBufferBytes; ++i) {
    ASSERT_EQ(pc().memory().read8(segment, i), 0) << "SaveBuffer+" << i;
  }
}

}  // namespace
}  // namespace cgatest
