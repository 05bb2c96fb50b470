// cgahost replay and cgahost trace-to-script as a user runs them, on
// traces that cgahost made with the tracing driver file: every output of
// run, the calls a trace holds, and clear messages for what is no trace,
// a trace cut short or a count past its end.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cgahost/script.hpp"
#include "platform/real/trace_format.hpp"
#include "tests/cgahost_support.hpp"

namespace cgatest {
namespace {

// One call a line with no comments or blanks, so call numbers and line numbers agree. Several
// tests depend on its exact shape: seven calls, eight in a trace once CloseDisplay is added,
// FillRect as the fourth, DrawTextAt as the fifth, and the byte sizes of the last records.
const std::string kScene =
    "OpenDisplay 1\n"
    "SetClipWindow 0 0 319 199\n"
    "SetColour 2\n"
    "FillRect 0 0 7 1\n"
    "DrawTextAt \"trace\" 10 20\n"
    "GetScreenLimits\n"
    "GetPrintBand 0 2\n";

class CgahostReplay : public CgahostCli {
 protected:
  // The trace cgatrace.exe leaves for the scene, closed by a CloseDisplay.
  fs::path traceOf(const std::string& scene, const std::string& name = "T") {
    // The tracing driver writes its file into the folder given as --dos-folder, always under the
    // same name, so each trace gets a folder of its own.
    fs::create_directory(dir_ / name);
    const fs::path script = write(name + ".cgs", scene + "CloseDisplay\n");
    const Result r = cgahost({"run", script.string(), "--driver", CGA_TRACE_DRIVER_FILE,
                              "--dos-folder", (dir_ / name).string(), "--quiet"});
    // EXPECT, as gtest's ASSERT macros return without a value and cannot be used in a function
    // that returns a path.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return dir_ / name / "CGATRACE.BIN";
  }
  void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // cgahost opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
};

TEST_F(CgahostReplay, WritesEveryOutputOfRunForTheTracedCalls) {
  const fs::path trace = traceOf(kScene);
  // The direct run uses the scene without CloseDisplay; its files are the reference for both
  // replays below.
  const fs::path scene = write("scene.cgs", kScene);
  const Result ran = cgahost({"run", scene.string(), "--frame", (dir_ / "run.bin").string(),
                              "--png", (dir_ / "run.png").string(), "--pbm",
                              (dir_ / "run.pbm").string(), "--gif", (dir_ / "run.gif").string()});
  ASSERT_EQ(ran.exitCode, 0) << ran.err;
  // An empty name means that no --driver is passed, so the replay is checked both with cgahost's
  // own choice and with the driver file named.
  for (const std::string& driver : {std::string(), std::string(CGA_DRIVER_FILE)}) {
    SCOPED_TRACE(driver);
    // --calls 7 stops before the trace's eighth call, the CloseDisplay that the reference run does
    // not have.
    std::vector<std::string> args = {"replay",     trace.string(),
                                     "--calls",    "7",
                                     "--frame",    (dir_ / "r.bin").string(),
                                     "--png",      (dir_ / "r.png").string(),
                                     "--pbm",      (dir_ / "r.pbm").string(),
                                     "--gif",      (dir_ / "r.gif").string(),
                                     "--png-each", (dir_ / "each").string()};
    if (!driver.empty()) args.insert(args.end(), {"--driver", driver});
    const Result r = cgahost(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, ran.out) << "the same notice and results";
    EXPECT_EQ(r.err, "");
    for (const char* ext : {".bin", ".png", ".pbm", ".gif"}) {
      EXPECT_EQ(readBytes(dir_ / (std::string("r") + ext)),
                readBytes(dir_ / (std::string("run") + ext)))
          << ext;
    }
    EXPECT_TRUE(fs::exists(dir_ / "each" / "000007-line7-GetPrintBand.png"));
  }

  // Without --calls all eight calls are replayed. The differing frame shows that the limit above
  // really left one out.
  const Result all = cgahost({"replay", trace.string(), "--frame", (dir_ / "all.bin").string()});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  EXPECT_NE(readBytes(dir_ / "all.bin"), readBytes(dir_ / "run.bin"))
      << "the last call, CloseDisplay, leaves the text screen";
}

TEST_F(CgahostReplay, ATraceReplayedOnTheTracingDriverTracesTheSameCalls) {
  const fs::path first = traceOf(kScene);
  // A second folder keeps the new trace from overwriting the one being replayed.
  fs::create_directory(dir_ / "again");
  const Result r = cgahost({"replay", first.string(), "--driver", CGA_TRACE_DRIVER_FILE,
                            "--dos-folder", (dir_ / "again").string(), "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Result a = cgahost({"trace-to-script", first.string()});
  const Result b = cgahost({"trace-to-script", (dir_ / "again" / "CGATRACE.BIN").string()});
  // The two traces lie in different folders under one file name and the outputs are compared
  // whole, so the leading comment must not mention the folder.
  EXPECT_EQ(a.out, b.out);
  // After that comment line, the script is the traced scene again, character for character, with
  // the CloseDisplay that traceOf added.
  EXPECT_EQ(a.out.substr(a.out.find('\n') + 1), kScene + "CloseDisplay\n");
}

TEST_F(CgahostReplay, ATraceCutShortIsReplayedUpToItsLastWholeCallWithAWarning) {
  const fs::path trace = traceOf(kScene);
  std::vector<uint8_t> bytes = readBytes(trace);
  const fs::path cut = dir_ / "cut.bin";
  // Taking off 22 bytes removes GetScreenLimits, GetPrintBand and CloseDisplay whole; 4 more leave
  // 2 of the 6 bytes in DrawTextAt's record. So call 5 is the broken one and 4 calls remain, as
  // the warning must say.
  bytes.resize(bytes.size() - 22 - 4);  // the last three calls, 4 of the text record bytes
  writeBytes(cut, bytes);
  const Result r = cgahost({"replay", cut.string(), "--frame", (dir_ / "f.bin").string()});
  // A cut trace is a warning, not a failure: the whole calls are replayed and the frame is
  // written.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find(cut.string() + ": warning: call 5 at byte "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("is cut short: the file ends in the record of DrawTextAt (2 of 6 bytes); "
                       "the 4 calls before it are read"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "f.bin"));
  const Result script = cgahost({"trace-to-script", cut.string()});
  EXPECT_EQ(script.exitCode, 0);
  EXPECT_NE(script.out.find("# the trace ends early: call 5 at byte"), std::string::npos);
  EXPECT_NE(script.out.find("FillRect 0 0 7 1\n"), std::string::npos);
  // The line end before the name limits the search to statements, since a comment may mention
  // DrawTextAt.
  EXPECT_EQ(script.out.find("\nDrawTextAt"), std::string::npos);
}

TEST_F(CgahostReplay, WhatIsNoTraceFailsWithItsReasonAndWritesNothing) {
  const fs::path trace = traceOf(kScene);
  std::vector<uint8_t> badSlot = readBytes(trace);
  // The header is 14 bytes: 8 of signature, then three words, the last being the notice's length
  // at byte 12. A notice of 40 bytes would put the first call at byte 54. Only the length's low
  // byte is read, so this holds for notices under 256 bytes.
  const size_t firstCall = 14 + badSlot[12];  // after the header and the notice
  badSlot[firstCall] = 99;
  std::vector<uint8_t> otherVersion = readBytes(trace);
  // Byte 8 is the low byte of the version word, right after the signature.
  otherVersion[8] = 2;
  struct Case {
    std::string file;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  // Each case gets further into the file than the one before: nothing at all, a wrong signature, a
  // header that ends after its version, an unknown version, and a whole header followed by a bad
  // first call.
  const std::vector<Case> cases = {
      {"empty.bin", {}, "the trace is empty: the tracing driver writes it when its buffer is full"},
      {"script.bin", {'O', 'p', 'e', 'n'}, "not a trace (it does not begin with CGATRACE)"},
      {"header.bin",
       {'C', 'G', 'A', 'T', 'R', 'A', 'C', 'E', 1, 0},
       "the trace's header is cut short"},
      {"version.bin", otherVersion, "a trace of version 2, and this cgahost reads version 1"},
      {"slot.bin", badSlot,
       "call 1 at byte " + std::to_string(firstCall) +
           ": slot 99 is no slot of the dispatch table (0 to 51)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writeBytes(dir_ / c.file, c.bytes);
    for (const char* command : {"replay", "trace-to-script"}) {
      const Result r = cgahost({command, (dir_ / c.file).string()});
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_NE(r.err.find((dir_ / c.file).string() + ": " + c.message), std::string::npos)
          << r.err;
      // Standard output stays empty even for slot.bin, whose header and notice are intact.
      EXPECT_EQ(r.out, "");
    }
    // Run again with an output file named, to show that a refused trace creates none.
    const Result replay =
        cgahost({"replay", (dir_ / c.file).string(), "--frame", (dir_ / "never.bin").string()});
    EXPECT_EQ(replay.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir_ / "never.bin"));
  }
  const Result missing = cgahost({"replay", (dir_ / "none.bin").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read the trace"), std::string::npos);
  // The trace holds the scene's seven calls and CloseDisplay. Asking for more is an error, not a
  // replay of what there is.
  const Result past = cgahost({"replay", trace.string(), "--calls", "9"});
  EXPECT_EQ(past.exitCode, 1);
  EXPECT_NE(past.err.find("--calls 9: the trace holds 8 calls"), std::string::npos) << past.err;
}

// A trace made here: the header of a host that loaded quietly, then these
// records (slot, words, and for a slot handed one the record's size and
// bytes).
std::vector<uint8_t> HandMadeTrace(const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> bytes(std::begin(cga::trace::kSignature), std::end(cga::trace::kSignature));
  // Words are stored low byte first: 0xA55A becomes 5A A5.
  const auto word = [&bytes](unsigned w) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  };
  word(cga::trace::kVersion);
  word(0xA55A);
  // The notice's length comes before its text and counts the closing dollar sign.
  word(3);
  bytes.insert(bytes.end(), {'h', 'i', '$'});
  for (const std::vector<uint8_t>& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  return bytes;
}

// Keeps the low 16 bits of each value, so anything above 65,535 has to be passed as two words, low
// word first.
std::vector<uint8_t> Words(std::initializer_list<unsigned> words) {
  std::vector<uint8_t> bytes;
  for (unsigned w : words) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  return bytes;
}

// A trace's file name is the user's: one holding line ends stays in the
// comment that names it, and the script holds the trace's calls only.
TEST_F(CgahostReplay, TheTracesNameCannotAddLinesToItsScript) {
  const fs::path trace = traceOf(kScene);
  // If the name went into the comment unescaped, its second and third lines would be read as
  // statements.
  const fs::path odd = dir_ / "x\nSetColour 99\nCall 6 0 0 0 2\n#.bin";
  fs::copy_file(trace, odd);
  const Result plain = cgahost({"trace-to-script", trace.string()});
  const Result named = cgahost({"trace-to-script", odd.string()});
  ASSERT_EQ(named.exitCode, 0) << named.err;
  const cgahost::ParsedScript ofPlain = cgahost::parseScript(plain.out);
  const cgahost::ParsedScript ofNamed = cgahost::parseScript(named.out);
  ASSERT_TRUE(ofNamed.ok());
  // The name could also add lines that parse, so parsing alone proves little; the number of
  // statements must equal that of the same trace under its plain name.
  EXPECT_EQ(ofNamed.statements.size(), ofPlain.statements.size());
  // Each line end must appear as the four characters \x0A, which keeps the whole name on one
  // comment line.
  EXPECT_NE(named.out.find("traced in x\\x0ASetColour 99\\x0ACall 6 0 0 0 2\\x0A#.bin by"),
            std::string::npos)
      << named.out;
}

// Records of up to a segment, as the trace holds them, are replayed: a
// 255 x 255 bitmap, the largest in contract, and a record of 65,536 bytes.
TEST_F(CgahostReplay, RecordsOfUpToASegmentAreReplayed) {
  std::vector<uint8_t> bitmap = Words({32, 0x1234, 0, 255, 255, 0, 0, 319, 199, 0});
  // The record's size, low word then high word: 255 x 255 = 65,025 still fits in the low word.
  const std::vector<uint8_t> size = Words({65025, 0});
  bitmap.insert(bitmap.end(), size.begin(), size.end());
  bitmap.insert(bitmap.end(), 65025, 0xFF);
  // Here the size needs the high word: 0 + 1 x 65,536. A reader that took only the low word would
  // see an empty record and read the data as further calls.
  std::vector<uint8_t> dots = Words({27, 8190, 0x1234, 0, 0, 1});  // count, pointer, size 65,536
  dots.insert(dots.end(), 65536, 0);
  writeBytes(dir_ / "large.bin",
             HandMadeTrace({Words({11, 0, 0, 319, 199}), std::move(bitmap), std::move(dots)}));
  for (const std::string& driver : {std::string(), std::string(CGA_DRIVER_FILE)}) {
    SCOPED_TRACE(driver);
    std::vector<std::string> args = {"replay", (dir_ / "large.bin").string(), "--frame",
                                     (dir_ / "large.frame").string()};
    if (!driver.empty()) args.insert(args.end(), {"--driver", driver});
    const Result r = cgahost(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<uint8_t> frame = readBytes(dir_ / "large.frame");
    // The opposite corners of the rectangle 0 0 319 199 given to the bitmap. Both being set shows
    // that its large record arrived and was drawn.
    EXPECT_EQ(colourInFrame(frame, 0, 0), 3);
    EXPECT_EQ(colourInFrame(frame, 319, 199), 3);
  }
}

// A trace is read a call at a time: replaying one of 500,000 calls (2 MB)
// takes no more memory than replaying one of a few (some 170 MB more when
// a trace was read whole).
TEST_F(CgahostReplay, MemoryDoesNotGrowWithTheTrace) {
  // Two words, so 4 bytes a call: 500,000 calls make the 2 MB.
  const std::vector<uint8_t> setColour = Words({8, 2});
  // Runs both commands on a trace of that many calls and returns the larger of their peak memory
  // figures, so growth in either one shows.
  const auto replayOf = [&](size_t calls) {
    std::vector<uint8_t> bytes = HandMadeTrace({});
    for (size_t i = 0; i < calls; ++i)
      bytes.insert(bytes.end(), setColour.begin(), setColour.end());
    const fs::path file = dir_ / ("colours-" + std::to_string(calls) + ".bin");
    writeBytes(file, bytes);
    const Result r = cgahost({"replay", file.string(), "--quiet"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const Result script = cgahost({"trace-to-script", file.string()});
    EXPECT_EQ(script.exitCode, 0) << script.err;
    return std::max(r.maxRssKb, script.maxRssKb);
  };
  // Memory the sanitizer keeps back from reuse would count too.
  const char* options = std::getenv("ASAN_OPTIONS");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = options != nullptr ? options : "";
  // Appended after the existing options, since the sanitizer lets a later setting override an
  // earlier one. It must be in place before the first run, so that both measurements are made
  // alike.
  setenv("ASAN_OPTIONS",
         (saved + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0").c_str(), 1);
  const long few = replayOf(10);
  const long many = replayOf(500'000);
  setenv("ASAN_OPTIONS", saved.c_str(), 1);
  // The allowance of 48 MB leaves room for variation between runs, yet is far below the 170 MB
  // that holding the whole trace would add.
  EXPECT_LT(many, few + 48 * 1024) << "KB for 500,000 calls against " << few << " for 10";
}

}  // namespace
}  // namespace cgatest
