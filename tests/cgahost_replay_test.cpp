// cgahost replay and cgahost trace-to-script as a user runs them, on
// traces that cgahost made with the tracing driver file: every output of
// run, the calls a trace holds, and clear messages for what is no trace,
// a trace cut short or a count past its end.
#include <fstream>
#include <string>
#include <vector>

#include "tests/cgahost_support.hpp"

namespace cgatest {
namespace {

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
    fs::create_directory(dir_ / name);
    const fs::path script = write(name + ".cgs", scene + "CloseDisplay\n");
    const Result r = cgahost({"run", script.string(), "--driver", CGA_TRACE_DRIVER_FILE,
                              "--dos-folder", (dir_ / name).string(), "--quiet"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return dir_ / name / "CGATRACE.BIN";
  }
  void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
};

TEST_F(CgahostReplay, WritesEveryOutputOfRunForTheTracedCalls) {
  const fs::path trace = traceOf(kScene);
  const fs::path scene = write("scene.cgs", kScene);
  const Result ran = cgahost({"run", scene.string(), "--frame", (dir_ / "run.bin").string(),
                              "--png", (dir_ / "run.png").string(), "--pbm",
                              (dir_ / "run.pbm").string(), "--gif", (dir_ / "run.gif").string()});
  ASSERT_EQ(ran.exitCode, 0) << ran.err;
  for (const std::string& driver : {std::string(), std::string(CGA_DRIVER_FILE)}) {
    SCOPED_TRACE(driver);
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

  const Result all = cgahost({"replay", trace.string(), "--frame", (dir_ / "all.bin").string()});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  EXPECT_NE(readBytes(dir_ / "all.bin"), readBytes(dir_ / "run.bin"))
      << "the last call, CloseDisplay, leaves the text screen";
  EXPECT_EQ(all.err, trace.string() +
                         ":8: warning: the trace ends with the display closed (CloseDisplay, call "
                         "8): the pictures show what text mode left in video memory, in the text "
                         "palette (light cyan, light magenta, white), not the drawing; --calls 7 "
                         "shows the screen before it\n");
}

TEST_F(CgahostReplay, ATraceReplayedOnTheTracingDriverTracesTheSameCalls) {
  const fs::path first = traceOf(kScene);
  fs::create_directory(dir_ / "again");
  const Result r = cgahost({"replay", first.string(), "--driver", CGA_TRACE_DRIVER_FILE,
                            "--dos-folder", (dir_ / "again").string(), "--quiet"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Result a = cgahost({"trace-to-script", first.string()});
  const Result b = cgahost({"trace-to-script", (dir_ / "again" / "CGATRACE.BIN").string()});
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.out.substr(a.out.find('\n') + 1), kScene + "CloseDisplay\n");
}

TEST_F(CgahostReplay, ATraceCutShortIsReplayedUpToItsLastWholeCallWithAWarning) {
  const fs::path trace = traceOf(kScene);
  std::vector<uint8_t> bytes = readBytes(trace);
  const fs::path cut = dir_ / "cut.bin";
  bytes.resize(bytes.size() - 22 - 4);  // the last three calls, 4 of the text record bytes
  writeBytes(cut, bytes);
  const Result r = cgahost({"replay", cut.string(), "--frame", (dir_ / "f.bin").string()});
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
  EXPECT_EQ(script.out.find("\nDrawTextAt"), std::string::npos);
}

TEST_F(CgahostReplay, WhatIsNoTraceFailsWithItsReasonAndWritesNothing) {
  const fs::path trace = traceOf(kScene);
  std::vector<uint8_t> badSlot = readBytes(trace);
  const size_t firstCall = 14 + badSlot[12];  // after the header and the notice
  badSlot[firstCall] = 99;
  std::vector<uint8_t> otherVersion = readBytes(trace);
  otherVersion[8] = 2;
  struct Case {
    std::string file;
    std::vector<uint8_t> bytes;
    std::string message;
  };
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
      EXPECT_EQ(r.out, "");
    }
    const Result replay =
        cgahost({"replay", (dir_ / c.file).string(), "--frame", (dir_ / "never.bin").string()});
    EXPECT_EQ(replay.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir_ / "never.bin"));
  }
  const Result missing = cgahost({"replay", (dir_ / "none.bin").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read the trace"), std::string::npos);
  const Result past = cgahost({"replay", trace.string(), "--calls", "9"});
  EXPECT_EQ(past.exitCode, 1);
  EXPECT_NE(past.err.find("--calls 9: the trace holds 8 calls"), std::string::npos) << past.err;
}

}  // namespace
}  // namespace cgatest
