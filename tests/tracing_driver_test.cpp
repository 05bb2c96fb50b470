// The tracing driver file cgatrace.exe in the emulator, with the simulated
// PC's current directory in a scratch folder: the trace it leaves holds
// every call with its words and input records, and tracing never changes
// what the driver draws or returns, whatever the disk does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cgahost/script.hpp"
#include "cgahost/trace_file.hpp"
#include "host/emulator_backend.hpp"
#include "host/host.hpp"
#include "platform/real/trace_format.hpp"

namespace cgatest {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kCreate = 0x3C;
constexpr uint8_t kWrite = 0x40;
// The expected number of writes is worked out from this, so it must equal the driver's own buffer
// size.
constexpr uint16_t kTraceBufferBytes = 4096;

// One driver file loaded in a host of its own, its current directory `dir`.
struct Machine {
  // Folder and read-only state are set before load because the tracing driver creates its file
  // while loading.
  Machine(const std::string& driverFile, const fs::path& dir, bool readOnly = false)
      : backend(host::makeEmulatorBackendFromFile(driverFile)), host(*backend) {
    host.pc().dos().files().setFolder(dir.string());
    host.pc().dos().files().setReadOnly(readOnly);
    host.load();
  }
  // Declared before host, which is built from *backend: members are built in this order and
  // destroyed in reverse.
  std::unique_ptr<host::EmulatorBackend> backend;
  host::Host host;
};

// Gives each test a scratch folder of its own. The trace goes to dir_ and the plain driver runs in
// a subfolder, so a file written by the plain driver cannot be mistaken for the trace.
class TracingDriver : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this string is the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "cga-trace-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "plain");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Plays the script on the tracing driver and on the plain one, which
  // is returned; both must return and draw the same.
  std::unique_ptr<Machine> playOnBoth(const std::string& script, Machine& tracing) {
    // The tracing machine belongs to the caller, who can change its disk first and look at its
    // state afterwards. Statements go through invoke alone, so the script may hold no raw Call
    // line.
    auto machine = std::make_unique<Machine>(CGA_DRIVER_FILE, dir_ / "plain");
    Machine& plain = *machine;
    const cgahost::ParsedScript parsed = cgahost::parseScript(script);
    EXPECT_TRUE(parsed.ok());
    for (const cgahost::Statement& s : parsed.statements) {
      // Compared call by call, so a difference is reported at the script line where it starts and
      // not just in the last frame.
      const host::Outcome traced = tracing.host.invoke(s.slot, s.inputs);
      const host::Outcome expected = plain.host.invoke(s.slot, s.inputs);
      EXPECT_EQ(traced.line("call"), expected.line("call")) << "line " << s.line;
      EXPECT_EQ(traced.ax, expected.ax) << "line " << s.line;
    }
    EXPECT_EQ(tracing.host.frame(), plain.host.frame()) << "tracing changed the drawing";
    for (const sim::GuardFault& f : tracing.host.pc().guard().faults()) {
      ADD_FAILURE() << f.describe();
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "plain")) << "the plain driver writes no file";
    return machine;
  }

  std::vector<uint8_t> traceBytes() const {
    // A missing file gives an empty vector here, not an error.
    std::ifstream in(dir_ / cga::trace::kFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  cgahost::Trace trace() const { return cgahost::readTrace(traceBytes()); }

  // Counts the requests made, whether DOS grants or refuses them: a refused create or write counts
  // too.
  static int fileRequests(const host::Host& h, uint8_t function) {
    int n = 0;
    for (const sim::ServiceCall& call : h.pc().log()) {
      n += call.kind == sim::ServiceCall::Kind::Int21 && call.in.ah() == function ? 1 : 0;
    }
    return n;
  }

  fs::path dir_;
};

// The records end in different ways. "ABCDEFG" ends by its maximum length of 3, "short" by its
// NUL. The dot list allows 9 pairs and gives 5, but its fourth pair, 0 0, ends it: 4 pairs of 4
// bytes make the 16 bytes recorded.
constexpr const char* kScene = R"(OpenDisplay 1
SetClipWindow 0 0 319 199
SetColour 2
DrawLine 0 0 319 199
DrawTextAt "Hello" 16 80
DrawCTextAt 3 "ABCDEFG" 16 100
DrawCTextAt 20 "short" 16 120
DrawDotList 9 [240 140 4 0 0 4 0 0 9 9]
DrawBitmapRel x"FF 81 81 FF" 4 1 20 20 7 3 0
GetScreenLimits
CloseDisplay
)";

TEST_F(TracingDriver, RecordsEveryCallWithWhatItReadsAndDrawsAsThePlainDriver) {
  Machine tracing(CGA_TRACE_DRIVER_FILE, dir_);
  EXPECT_NE(tracing.host.console().find("tracing calls to CGATRACE.BIN"), std::string::npos)
      << tracing.host.console();
  playOnBoth(kScene, tracing);

  const cgahost::Trace t = trace();
  // The message is evaluated only on failure, when cutShort has a value to dereference.
  EXPECT_FALSE(t.cutShort) << *t.cutShort;
  EXPECT_EQ(t.version, 1);
  EXPECT_EQ(t.magic, cga::kMagicColours);
  EXPECT_EQ(t.notice, "CGA 320x200 4-colour display driver 1.0, tracing calls to CGATRACE.BIN");
  ASSERT_EQ(t.calls.size(), 11u);
  struct Expected {
    int slot;
    std::vector<uint8_t> record;
  };
  const std::vector<uint8_t> none;
  const Expected expected[] = {
      {0, none},
      {11, none},
      {8, none},
      {28, none},
      {37, {5, 'H', 'e', 'l', 'l', 'o'}},
      {33, {'A', 'B', 'C', 'D'}},  // maxlen 3: four bytes, no NUL
      {33, {'s', 'h', 'o', 'r', 't', 0}},
      {27, {240, 0, 140, 0, 4, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0}},  // to the (0, 0) offset
      {32, {0xFF, 0x81, 0x81, 0xFF}},
      {6, none},
      {1, none},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(t.calls[i].slot, expected[i].slot) << "call " << i + 1;
    EXPECT_EQ(t.calls[i].record, expected[i].record) << "call " << i + 1;
  }
  EXPECT_EQ(t.calls[3].words, (std::vector<uint16_t>{0, 0, 319, 199}));
  // The record takes the first two words and the seven numbers follow, so the row count is at
  // index 2.
  EXPECT_EQ(t.calls[8].words.size(), 9u);
  EXPECT_EQ(t.calls[8].words[2], 4) << "rows";
  // The header and all 11 calls fit in one buffer, so nothing is written before the close.
  EXPECT_EQ(fileRequests(tracing.host, kWrite), 1) << "one write, at CloseDisplay";
}

TEST_F(TracingDriver, ABufferThatFillsManyTimesLosesNoCall) {
  Machine tracing(CGA_TRACE_DRIVER_FILE, dir_);
  std::string script = "OpenDisplay 1\nSetClipWindow 0 0 319 199\n";
  for (int i = 0; i < 1500; ++i) {
    script +=
        "DrawLine " + std::to_string(i % 320) + " 0 " + std::to_string(319 - i % 320) + " 199\n";
  }
  std::string rows;
  // 150 rows of 40 bytes make one record larger than the 4096-byte buffer, so it has to be spread
  // over several writes.
  for (int i = 0; i < 6000; ++i) rows += i % 3 == 0 ? "81 " : "3C ";
  script += "DrawBitmapRel x\"" + rows + "\" 150 40 0 0 319 149 0\n";
  script += "FreeBuffers\n";
  playOnBoth(script, tracing);

  const cgahost::Trace t = trace();
  EXPECT_FALSE(t.cutShort);
  ASSERT_EQ(t.calls.size(), 1504u);
  for (int i = 0; i < 1500; ++i) {
    const std::vector<uint16_t> words = {static_cast<uint16_t>(i % 320), 0,
                                         static_cast<uint16_t>(319 - i % 320), 199};
    ASSERT_EQ(t.calls[2 + i].words, words) << "line " << i;
  }
  EXPECT_EQ(t.calls[1502].record.size(), 6000u);
  EXPECT_EQ(t.calls[1502].record[3], 0x81);
  const size_t size = traceBytes().size();
  // A line takes at least 10 bytes, its slot and four words. The lines' 15,000 bytes and the
  // bitmap's 6000 exceed 5 * 4096 = 20,480.
  EXPECT_GT(size, 5u * kTraceBufferBytes);
  // Division rounded up: 21,000 bytes would need 6 writes, five full ones and one for the
  // remaining 520.
  EXPECT_EQ(fileRequests(tracing.host, kWrite),
            static_cast<int>((size + kTraceBufferBytes - 1) / kTraceBufferBytes))
      << "a write for each full buffer, and the rest at FreeBuffers";
}

TEST_F(TracingDriver, ADiskThatRefusesWritesStopsTracingAndDrawingGoesOn) {
  // Room for the header and a few records only: the first full buffer
  // cannot be written.
  Machine full(CGA_TRACE_DRIVER_FILE, dir_);
  // Set after loading, so the file has already been created and only writing to it meets the
  // limit.
  full.host.pc().dos().files().setFreeBytes(100);
  std::string script = "OpenDisplay 1\nSetClipWindow 0 0 319 199\n";
  for (int i = 0; i < 600; ++i) script += "DrawLine 0 " + std::to_string(i % 200) + " 319 0\n";
  // The lines alone overfill the buffer, so the refusal comes before this. Closing the display and
  // calling again must not try another write.
  script += "CloseDisplay\nOpenDisplay 1\nFillRect 10 10 50 50\n";
  playOnBoth(script, full);
  EXPECT_EQ(fileRequests(full.host, kWrite), 1) << "no write after the one refused";
  EXPECT_EQ(traceBytes().size(), 100u) << "what fitted";
  EXPECT_TRUE(trace().cutShort);
}

TEST_F(TracingDriver, AReadOnlyDiskGetsNoTraceAndDrawingGoesOn) {
  Machine readOnly(CGA_TRACE_DRIVER_FILE, dir_, true);
  const std::unique_ptr<Machine> plain = playOnBoth(kScene, readOnly);
  EXPECT_EQ(fileRequests(readOnly.host, kCreate), 1) << "asked once, at load";
  // The one extra request is the refused create.
  EXPECT_EQ(readOnly.host.pc().log().size(), plain->host.pc().log().size() + 1)
      << "after the refusal, only the requests the plain driver makes";
  EXPECT_FALSE(fs::exists(dir_ / cga::trace::kFileName));
}

TEST_F(TracingDriver, ClosingTheDisplayClosesTheFileAndALaterCallAppends) {
  Machine tracing(CGA_TRACE_DRIVER_FILE, dir_);
  playOnBoth("OpenDisplay 1\nCloseDisplay\nOpenDisplay 1\nSetColour 3\nCloseDisplay\n", tracing);
  EXPECT_EQ(tracing.host.pc().dos().files().openCount(), 0);
  const cgahost::Trace t = trace();
  ASSERT_EQ(t.calls.size(), 5u);
  // Slot 0 after the first close is the second OpenDisplay. Finding it behind the first two calls
  // shows that the file was extended, not started anew.
  EXPECT_EQ(t.calls[2].slot, 0);
  EXPECT_EQ(t.calls[3].words, std::vector<uint16_t>{3});
}

TEST_F(TracingDriver, ATraceCutShortSaysWhereItEnds) {
  Machine tracing(CGA_TRACE_DRIVER_FILE, dir_);
  playOnBoth(kScene, tracing);
  std::vector<uint8_t> bytes = traceBytes();
  const cgahost::Trace whole = cgahost::readTrace(bytes);
  const size_t textAt = whole.calls[4].offset;  // DrawTextAt "Hello"
  bytes.resize(textAt + 2 + 8 + 4 + 3);         // slot, words, size, 3 of 6 record bytes
  const cgahost::Trace cut = cgahost::readTrace(bytes);
  // The incomplete call is left out: four whole calls stay, and cutShort tells of the fifth.
  EXPECT_EQ(cut.calls.size(), 4u);
  ASSERT_TRUE(cut.cutShort);
  EXPECT_EQ(*cut.cutShort, "call 5 at byte " + std::to_string(textAt) +
                               " is cut short: the file ends in the record of DrawTextAt (3 of "
                               "6 bytes)");
  bytes.resize(textAt + 1);
  EXPECT_EQ(*cgahost::readTrace(bytes).cutShort,
            "call 5 at byte " + std::to_string(textAt) +
                " is cut short: the file ends in its slot word (1 of 2 bytes)");
  // Ten bytes end before the notice text is complete. Without a whole header there is no trace to
  // return, so reading throws instead of setting cutShort.
  bytes.resize(10);
  EXPECT_THROW(cgahost::readTrace(bytes), cgahost::TraceError);
}

}  // namespace
}  // namespace cgatest
