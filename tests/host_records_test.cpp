// The host places every record a call is handed, up to a whole segment of
// 65,536 bytes: a 255 x 255 bitmap, the largest in contract, and a dot
// list as long as a far pointer reaches.
#include <string>
#include <vector>

#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

using HostRecords = DriverTest;

TEST_F(HostRecords, RecordsUpToASegmentArePlacedAndDrawn) {
  Load();
  Open();
  h().invoke("SetClipWindow", {0, 0, 319, 199});
  // 255 rows of 255 bytes, every pixel set: the square from (0, 0) to the
  // screen's edges.
  const std::vector<host::Value> bitmap = {host::Value::record(std::vector<uint8_t>(65025, 0xFF)),
                                           host::Value::of(255),
                                           host::Value::of(255),
                                           host::Value::of(0),
                                           host::Value::of(0),
                                           host::Value::of(319),
                                           host::Value::of(199),
                                           host::Value::of(0)};
  h().invoke("DrawBitmapRel", bitmap);
  EXPECT_EQ(PixelAt(h().frame(), 0, 0), 3);
  EXPECT_EQ(PixelAt(h().frame(), 319, 199), 3);
  // A dot list of 65,536 bytes, its count the largest the driver takes.
  std::vector<uint8_t> dots(65536, 0);
  dots[0] = 10;  // the base point (10, 20); every offset 0
  dots[2] = 20;
  h().invoke("EraseRect", {0, 0, 319, 199});
  h().invoke("DrawDotList",
             std::vector<host::Value>{host::Value::of(8190), host::Value::record(std::move(dots))});
  EXPECT_EQ(PixelAt(h().frame(), 10, 20), 3);
  EXPECT_EQ(PixelAt(h().frame(), 11, 20), 0);
}

TEST_F(HostRecords, ARecordLargerThanASegmentIsRefused) {
  Load();
  const std::vector<host::Value> dots = {host::Value::of(1),
                                         host::Value::record(std::vector<uint8_t>(65537, 0))};
  try {
    h().invoke("DrawDotList", dots);
    ADD_FAILURE() << "a record of 65,537 bytes was placed";
  } catch (const host::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("a record holds at most 65536 bytes"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace cgatest
