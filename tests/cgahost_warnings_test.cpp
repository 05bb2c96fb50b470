// Warnings on standard error, once each, while the script goes on: the
// mistakes a new user makes that the driver answers with silence.
#include <sstream>
#include <string>
#include <vector>

#include "cgahost/diagnostics.hpp"
#include "cgahost/script_warnings.hpp"
#include "tests/cgahost_support.hpp"

namespace cgatest {
namespace {

using CgahostWarnings = CgahostCli;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(CgahostWarnings, EachMistakeIsToldOnceAndTheScriptGoesOn) {
  const std::string open = "OpenDisplay 2\nSetClipWindow 0 0 319 199\n";
  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> options;   // besides the script
    std::vector<std::string> warnings;  // SCRIPT:LINE: or cgahost: then the text, in order
  } cases[] = {
      {"drawing before a clip window",
       "OpenDisplay 1\nDrawLine 0 0 10 10\nFillRect 0 0 5 5\nDrawDotList 1 [3 3]\n",
       {"--frame", "f.bin"},
       {":2: warning: DrawLine draws while the clip window is still 0 0 0 0, as the driver "
        "starts: only the point (0, 0) can be drawn (set a window first, such as SetClipWindow "
        "0 0 319 199)"}},
      {"a window set, then restored away",
       "SaveState\nSetClipWindow 0 0 9 9\nDrawLine 0 0 9 9\nRestoreState\nDrawLine 0 0 9 9\n",
       {"--frame", "f.bin"},
       {":5: warning: DrawLine draws while the clip window is still 0 0 0 0"}},
      {"bitmap text at factor 2",
       open + "SetScale 2\nDrawTextAt \"hi\" 0 8\nGetScale\n",
       {"--frame", "f.bin"},
       {":4: warning: DrawTextAt draws nothing at zoom factor 2: bitmap text is drawn at factor "
        "1 only (SetScale 1 first, or use stroke text such as DrawSizedTextAt)"}},
      {"factor 2 refused for want of a table: the text draws",
       "OpenDisplay 1\nSetClipWindow 0 0 319 199\nSetScale 2\nDrawCTextAt 9 \"hi\" 0 8\n",
       {"--frame", "f.bin"},
       {}},
      {"a failed allocation",
       "OpenDisplay 1\nAllocBuffers 4\n",
       {"--free-kb", "1", "--frame", "f.bin"},
       {":1: warning: OpenDisplay reported status 8 (not enough memory): the driver holds fewer "
        "buffers than asked, and what needs them draws nothing"}},
      {"a dot list shorter than its count",
       open + "DrawDotList 3 [100 100 5 0]\n",
       {"--frame", "f.bin"},
       {":3: warning: DrawDotList count 3 reads 3 points, but the list holds 2: the driver reads "
        "on past the data"}},
      {"a dot list ended by (0, 0)",
       open + "DrawDotList 9 [100 100 5 0 0 0]\n",
       {"--frame", "f.bin"},
       {}},
      {"a bitmap shorter than its rows",
       open + "DrawBitmapRel x\"FF 81\" 4 1 0 0 7 3 0\n",
       {"--frame", "f.bin"},
       {":3: warning: DrawBitmapRel reads 4 bytes of image, but the script gave 2: the driver "
        "reads on past the data"}},
      {"a turned bitmap shorter than its source",
       open + "DrawBitmapRel x\"FFFF FFFF\" 16 2 0 0 15 11 1\n",
       {"--frame", "f.bin"},
       {":3: warning: DrawBitmapRel reads 24 bytes of image, but the script gave 4"}},
      {"a quarter turn given the source's rows (as the demo once did)",
       open + "DrawBitmapRel x\"FFFC FFFC C000 C000 FFC0 FFC0 C000 C000 C003 C003 C000 C000\" "
              "12 2 18 0 15 11 1\n",
       {"--frame", "f.bin"},
       {":3: warning: DrawBitmapRel orientation 1 draws the 16 x 12 source as 12 x 16: 16 rows "
        "of 2 bytes, but the call gives 12 rows of 2 bytes"}},
      {"a code above 7 acting as 2",
       open + "DrawBitmapRel x\"FFFF FFFF\" 1 2 0 0 15 1 0x18\n",
       {"--frame", "f.bin"},
       {":3: warning: DrawBitmapRel orientation 2 draws the 16 x 2 source as 16 x 2: 2 rows of 2 "
        "bytes, but the call gives 1 rows of 2 bytes"}},
      {"no output", open + "DrawLine 0 0 9 9\n", {}, {"cgahost: warning: no output option"}},
      {"--scale and --colours with no picture",
       open,
       {"--frame", "f.bin", "--scale", "2", "--colours", "dim"},
       {"cgahost: warning: --scale applies to pictures (--png, --gif, --png-each), and none is "
        "written"}},
      {"--every without --gif",
       open,
       {"--png", "p.png", "--every", "3"},
       {"cgahost: warning: --every applies to --gif, which is not given"}},
      {"options that apply",
       open,
       {"--png-each", "each", "--scale", "2", "--gif", "a.gif", "--every", "2", "--colours", "dim"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path script = write("s.cgs", c.script);
    std::vector<std::string> args = {"run", script.string()};
    for (const std::string& option : c.options) {
      args.push_back(option.find('.') != std::string::npos || option == "each"
                         ? (dir_ / option).string()
                         : option);
    }
    Result run = cgahost(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = linesOf(run.err);
    EXPECT_EQ(lines.size(), c.warnings.size()) << run.err;
    if (lines.size() != c.warnings.size()) continue;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& expected = c.warnings[i];
      const std::string prefix = expected.starts_with(":") ? script.string() : "";
      EXPECT_TRUE(lines[i].starts_with(prefix + expected)) << lines[i];
    }
    args.push_back("--quiet");
    EXPECT_EQ(cgahost(args).err, "") << "--quiet silences them";
  }
}

// The example scripts are what a new user copies: none of them may set a
// warning off.
TEST_F(CgahostWarnings, NoExampleSetsOneOff) {
  for (const auto& entry : fs::directory_iterator(fs::path(CGA_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".cgs") continue;
    Result run = cgahost({"run", entry.path().string(), "--png", (dir_ / "x.png").string()});
    EXPECT_EQ(run.exitCode, 0) << entry.path();
    EXPECT_EQ(run.err, "") << entry.path();
  }
}

// What the driver reads of a dot list and a bitmap, as the warnings count it.
TEST(CgahostRecordSizes, DotListsAndBitmapsReadWhatTheDriverReads) {
  const std::vector<uint8_t> list = {100, 0, 50, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0};
  EXPECT_EQ(cgahost::dotListBytesRead(0, list), 4u) << "the base is always read";
  EXPECT_EQ(cgahost::dotListBytesRead(1, list), 4u);
  EXPECT_EQ(cgahost::dotListBytesRead(3, list), 12u);
  EXPECT_EQ(cgahost::dotListBytesRead(9, list), 16u) << "(0, 0) ends the list";
  EXPECT_EQ(cgahost::dotListBytesRead(9, std::vector<uint8_t>(8, 1)), 12u)
      << "one element past the data is enough to warn";
  EXPECT_EQ(cgahost::dotListBytesRead(65535, std::vector<uint8_t>(8190 * 4, 1)), 8190u * 4)
      << "counts above 8190 are taken as 8190";

  EXPECT_EQ(cgahost::bitmapBytesRead(12, 2, 15, 11, 0), 24u);
  EXPECT_EQ(cgahost::bitmapBytesRead(16, 2, 15, 11, 1), 24u) << "turned: the source is read";
  EXPECT_EQ(cgahost::bitmapBytesRead(16, 2, 15, 11, 0x13), 24u);
  EXPECT_EQ(cgahost::bitmapBytesRead(8, 1, 16, 7, 3), 24u) << "17 pixels wide: 3 bytes a row";
  EXPECT_EQ(cgahost::bitmapBytesRead(0, 2, 15, 11, 0), 0u) << "no rows: nothing drawn";
  EXPECT_EQ(cgahost::bitmapBytesRead(-3, 2, 15, 11, 0), 0u);
  EXPECT_EQ(cgahost::bitmapBytesRead(4, 256, 15, 11, 0), 0u) << "rows over 255 bytes: refused";

  const int orientations[][2] = {{0, 0}, {1, 1}, {7, 7}, {8, 2}, {0x0C, 4}, {0x13, 2}, {0xFF, 7}};
  for (const auto& [code, acts] : orientations) {
    EXPECT_EQ(cgahost::orientationOf(static_cast<uint8_t>(code)), acts) << "code " << code;
  }
}

// The progress line: only at a terminal, only after a second, at most ten
// times a second, and taken away before other text.
TEST(CgahostProgress, ShowsOnALongRunAtATerminalAndMakesRoomForMessages) {
  using Clock = cgahost::Diagnostics::Clock;
  Clock::time_point now{};
  std::ostringstream err;
  cgahost::Diagnostics terminal(err, "s.cgs", cgahost::Verbosity::Warnings,
                                cgahost::ProgressDisplay::Terminal, [&now] { return now; });
  terminal.progress(1, 400, 3);
  now += std::chrono::milliseconds(900);
  terminal.progress(2, 400, 4);
  EXPECT_EQ(err.str(), "") << "quiet for the first second";
  now += std::chrono::milliseconds(200);
  terminal.progress(100, 400, 102);
  EXPECT_EQ(err.str(), "\rcgahost: call 100 of 400 (line 102), 25%\x1b[K");
  now += std::chrono::milliseconds(50);
  terminal.progress(101, 400, 103);
  EXPECT_EQ(err.str(), "\rcgahost: call 100 of 400 (line 102), 25%\x1b[K") << "not yet redrawn";
  err.str("");
  terminal.warn(cgahost::Warning::NoOutput, 7, "something");
  EXPECT_EQ(err.str(), "\r\x1b[Ks.cgs:7: warning: something\n");
  err.str("");
  now += std::chrono::milliseconds(100);
  terminal.progress(400, 400, 402);
  terminal.clearProgress();
  EXPECT_EQ(err.str(), "\rcgahost: call 400 of 400 (line 402), 100%\x1b[K\r\x1b[K");

  std::ostringstream file;
  cgahost::Diagnostics notTerminal(file, "s.cgs", cgahost::Verbosity::Warnings,
                                   cgahost::ProgressDisplay::Off, [&now] { return now; });
  now += std::chrono::seconds(5);
  notTerminal.progress(1, 2, 3);
  notTerminal.clearProgress();
  EXPECT_EQ(file.str(), "");
}

}  // namespace
}  // namespace cgatest
