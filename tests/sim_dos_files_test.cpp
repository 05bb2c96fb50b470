// The simulated PC's DOS file services, as a driver sees them through
// interrupt 21h: registers in, registers and the folder's files out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/pc.hpp"

namespace sim {
namespace {

namespace fs = std::filesystem;

// Segment put in DS for each request; names and bytes lie 100h apart in it, so a name of up to 255
// characters and its NUL stays clear of the bytes.
constexpr uint16_t kData = 0x2000;  // names and bytes the requests hand DOS
constexpr uint16_t kNameAt = 0x0000;
constexpr uint16_t kBytesAt = 0x0100;

class SimDosFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sim-dos-files-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // folder name only afterwards. A failed assertion here keeps the test body from running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    pc_.dos().files().setFolder(dir_.string());
  }
  void TearDown() override { fs::remove_all(dir_); }

  Regs request(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.ds = kData;
    // The interrupt changes r in place, so what is returned holds the results: carry for failure,
    // and AX for the value or the error code.
    pc_.interrupt(kDosInterrupt, r);
    return r;
  }
  void putName(const std::string& name) {
    // Runs one step past the last character to store the NUL that ends the name; an empty name is
    // a lone NUL.
    for (size_t i = 0; i <= name.size(); ++i) {
      pc_.memory().write8(kData, static_cast<uint16_t>(kNameAt + i),
                          i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }
  }
  Regs create(const std::string& name) {
    putName(name);
    return request(0x3C00, 0, 0, kNameAt);
  }
  Regs open(const std::string& name, uint8_t mode) {
    putName(name);
    // The access mode goes in AL: 0 reads, 1 writes, 2 does both.
    return request(static_cast<uint16_t>(0x3D00 | mode), 0, 0, kNameAt);
  }
  Regs write(uint16_t handle, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      pc_.memory().write8(kData, static_cast<uint16_t>(kBytesAt + i),
                          static_cast<uint8_t>(bytes[i]));
    }
    // The count goes in CX, so bytes must be shorter than 64 KB; an empty string would ask for a
    // write of 0 bytes, which cuts the file.
    return request(0x4000, handle, static_cast<uint16_t>(bytes.size()), kBytesAt);
  }
  Regs seek(uint16_t handle, uint8_t origin, int32_t offset) {
    // The signed offset travels as two words, CX high and DX low: -7 is FFFFFFF9h, so CX is FFFFh
    // and DX is FFF9h.
    const auto o = static_cast<uint32_t>(offset);
    return request(static_cast<uint16_t>(0x4200 | origin), handle, static_cast<uint16_t>(o >> 16),
                   static_cast<uint16_t>(o));
  }
  Regs close(uint16_t handle) { return request(0x3E00, handle); }
  std::string contents(const std::string& name) const {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  Pc pc_;
  fs::path dir_;
};

TEST_F(SimDosFiles, CreateWriteSeekAndCloseReachTheFolderAndTheLog) {
  const Regs created = create("trace.bin");
  ASSERT_FALSE(created.carry());
  const uint16_t handle = created.ax;
  EXPECT_EQ(handle, DosFiles::kFirstHandle);
  const Regs wrote = write(handle, "ABCDEF");
  EXPECT_FALSE(wrote.carry());
  EXPECT_EQ(wrote.ax, 6);
  const Regs moved = seek(handle, 0, 2);
  EXPECT_EQ(moved.ax, 2);
  EXPECT_EQ(moved.dx, 0);
  // The two bytes land at position 2 and replace CD; the rest of the file stays.
  write(handle, "xy");
  EXPECT_FALSE(close(handle).carry());
  EXPECT_EQ(contents("TRACE.BIN"), "ABxyEF") << "the name is kept in upper case";

  const Regs opened = open("TRACE.BIN", 1);
  ASSERT_FALSE(opened.carry());
  // Origin 2 counts from the end. Opening for writing has not cut the file, so the position is 6.
  const Regs end = seek(opened.ax, 2, 0);
  EXPECT_EQ(end.ax, 6) << "DX:AX is the position";
  write(opened.ax, "!");
  // Origin 1 counts from the current position, which is 7 after the added byte.
  EXPECT_EQ(seek(opened.ax, 1, -7).ax, 0);
  close(opened.ax);
  EXPECT_EQ(contents("TRACE.BIN"), "ABxyEF!");

  // Five requests up to the first close and five from the open to the second.
  ASSERT_EQ(pc_.log().size(), 10u) << "every request is logged";
  EXPECT_EQ(pc_.log()[0].kind, ServiceCall::Kind::Int21);
  EXPECT_EQ(pc_.log()[0].in.ah(), 0x3C);
  EXPECT_EQ(pc_.log()[0].out.ax, handle);
}

TEST_F(SimDosFiles, OnlyPlainNamesInTheFolderAreServed) {
  // The folder exists, so SUB\A and SUB/A are refused for their form and not for a missing
  // directory.
  fs::create_directory(dir_ / "SUB");
  const char* refused[] = {"",      "..\\OUT.BIN", "../OUT.BIN", "C:OUT.BIN", "SUB\\A",
                           "SUB/A", "NINECHARS.A", "A.TOOL",     "A.",        ".BIN",
                           "A B",   "A*.BIN",      "TWO.DOT.S",  "\x81.BIN"};
  for (const char* name : refused) {
    const Regs r = create(name);
    EXPECT_TRUE(r.carry()) << name;
    EXPECT_EQ(r.ax, kDosErrorPathNotFound) << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1)
      << "nothing made but SUB";
  std::string longName(200, 'A');
  EXPECT_EQ(create(longName).ax, kDosErrorPathNotFound) << "no NUL within 128 bytes";
  // A base of six characters and an extension of three, with punctuation that DOS allows in names.
  EXPECT_FALSE(create("A~1_$#.(!)").carry());
}

TEST_F(SimDosFiles, RefusalsGiveTheDosErrorCodes) {
  EXPECT_EQ(open("NONE.BIN", 0).ax, kDosErrorFileNotFound);
  // The file does not exist either, so this also shows that the mode is checked before the file is
  // looked for.
  EXPECT_EQ(open("NONE.BIN", 3).ax, kDosErrorBadFunction) << "no access mode 3";
  EXPECT_EQ(close(5).ax, kDosErrorBadHandle);
  EXPECT_EQ(write(1, "x").ax, kDosErrorBadHandle) << "standard devices are not served";
  EXPECT_EQ(seek(19, 0, 0).ax, kDosErrorBadHandle);

  const uint16_t handle = create("A.BIN").ax;
  EXPECT_EQ(seek(handle, 3, 0).ax, kDosErrorBadFunction);
  EXPECT_EQ(seek(handle, 1, -1).ax, kDosErrorBadFunction) << "before the start";
  const uint16_t reading = open("A.BIN", 0).ax;
  EXPECT_EQ(write(reading, "x").ax, kDosErrorAccessDenied) << "opened for reading";

  fs::create_directory(dir_ / "DIR.BIN");
  EXPECT_EQ(create("DIR.BIN").ax, kDosErrorAccessDenied);
  EXPECT_EQ(open("DIR.BIN", 0).ax, kDosErrorAccessDenied);
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // link to it is used.
  std::ofstream(dir_ / "outside") << "keep";
  fs::create_symlink(dir_ / "outside", dir_ / "LINK.BIN");
  EXPECT_EQ(create("LINK.BIN").ax, kDosErrorAccessDenied) << "links are not followed";
  EXPECT_EQ(contents("outside"), "keep");

  // A.BIN is still open twice, from the create and from the open, so counting starts at 2. The
  // number also gives each new file its own name, and the loop ends at the first refusal.
  int opened = 2;
  while (!create("F" + std::to_string(opened) + ".BIN").carry()) ++opened;
  EXPECT_EQ(pc_.dos().files().openCount(), DosFiles::kHandles - DosFiles::kFirstHandle);
  EXPECT_EQ(create("MORE.BIN").ax, kDosErrorTooManyOpen);
  EXPECT_FALSE(fs::exists(dir_ / "MORE.BIN")) << "nothing made for a refused create";
}

TEST_F(SimDosFiles, AFullDiskWritesWhatFitsAndAReadOnlyOneNothing) {
  pc_.dos().files().setFreeBytes(10);
  const uint16_t handle = create("FULL.BIN").ax;
  EXPECT_EQ(write(handle, "0123456").ax, 7);
  // Three of the ten bytes are left, so only 789 is written.
  EXPECT_EQ(write(handle, "789ABC").ax, 3) << "what fits, without an error";
  const Regs none = write(handle, "D");
  EXPECT_FALSE(none.carry());
  EXPECT_EQ(none.ax, 0);
  seek(handle, 0, 0);
  // These bytes replace existing ones and the file does not grow, so the write succeeds with no
  // room left.
  EXPECT_EQ(write(handle, "ab").ax, 2) << "overwriting takes no room";
  close(handle);
  EXPECT_EQ(contents("FULL.BIN"), "ab23456789");

  pc_.dos().files().setFreeBytes(1 << 20);
  const uint16_t cut = open("FULL.BIN", 2).ax;
  // Position 4 is where the write of 0 bytes ends the file: ab23456789 becomes ab23.
  seek(cut, 0, 4);
  EXPECT_EQ(request(0x4000, cut, 0, kBytesAt).ax, 0) << "a write of 0 bytes cuts the file";
  close(cut);
  EXPECT_EQ(contents("FULL.BIN"), "ab23");

  pc_.dos().files().setReadOnly(true);
  EXPECT_EQ(create("NEW.BIN").ax, kDosErrorAccessDenied);
  EXPECT_EQ(open("FULL.BIN", 1).ax, kDosErrorAccessDenied);
  // Reading is still allowed on a read-only disk.
  EXPECT_FALSE(open("FULL.BIN", 0).carry());
  EXPECT_FALSE(fs::exists(dir_ / "NEW.BIN"));
}

TEST(SimDosFilesWithoutFolder, EveryNameIsRefused) {
  // This Pc is never given a folder, and the create fails with the same code as a badly formed
  // name.
  Pc pc;
  Regs r;
  r.ax = 0x3C00;
  r.ds = kData;
  pc.memory().write8(kData, 0, 'A');
  pc.interrupt(kDosInterrupt, r);
  EXPECT_TRUE(r.carry());
  EXPECT_EQ(r.ax, kDosErrorPathNotFound);
}

}  // namespace
}  // namespace sim
