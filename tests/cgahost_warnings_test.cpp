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

// A newline at the end gives no empty last line: "a\nb\n" gives two lines, and empty text gives
// none. expectWarnings needs both, since it compares the number of lines with the number of
// expected warnings.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One row of the tables below. An empty list of warnings is a check too: the script must then
// leave standard error empty.
struct WarningCase {
  const char* what;
  std::string script;
  // A word that contains a dot, or the word each, becomes a path in the scratch folder; other
  // words are passed as they stand.
  std::vector<std::string> options;   // besides the script
  // Each entry is compared with the start of its line, so it may stop before the message ends.
  std::vector<std::string> warnings;  // SCRIPT:LINE: or cgahost: then the text, in order
};

// Adds a table runner to CgahostCli, so that a test is a list of rows. The rows of one table share
// a scratch folder, and each row overwrites s.cgs.
class CgahostWarnings : public CgahostCli {
 protected:
  // Runs each script: it succeeds, standard error holds lines that start
  // with the warnings in order and nothing else, and --quiet silences them.
  void expectWarnings(const std::vector<WarningCase>& cases) {
    for (const WarningCase& c : cases) {
      // The expectations below are the same lines of code for each row, so a failure needs this to
      // tell which row it came from.
      SCOPED_TRACE(c.what);
      const fs::path script = write("s.cgs", c.script);
      std::vector<std::string> args = {"run", script.string()};
      for (const std::string& option : c.options) {
        // "f.bin" becomes a path in dir_, while "--frame" and "2" stay as they are. "each" is
        // named here because it is a folder for --png-each and has no dot to mark it. A new row
        // with another dotless output name would need the same treatment.
        args.push_back(option.find('.') != std::string::npos || option == "each"
                           ? (dir_ / option).string()
                           : option);
      }
      Result run = cgahost(args);
      EXPECT_EQ(run.exitCode, 0) << run.err;
      const std::vector<std::string> lines = linesOf(run.err);
      EXPECT_EQ(lines.size(), c.warnings.size()) << run.err;
      // The loop below uses one index for both lists, so they must be equally long. A row that
      // fails here also skips its --quiet run, and the next row goes on.
      if (lines.size() != c.warnings.size()) continue;
      for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& expected = c.warnings[i];
        // The script's path changes with the scratch folder, so the tables leave it out: ":2:
        // warning" is compared as the path followed by ":2: warning", and "cgahost: warning" as it
        // is written.
        const std::string prefix = expected.starts_with(":") ? script.string() : "";
        EXPECT_TRUE(lines[i].starts_with(prefix + expected)) << lines[i];
      }
      args.push_back("--quiet");
      // The same script and options run a second time, so the new option alone accounts for the
      // difference.
      EXPECT_EQ(cgahost(args).err, "") << "--quiet silences them";
    }
  }
};

// Rows that are not about output options still pass --frame f.bin, because a run without any
// output option gets a warning of its own.
TEST_F(CgahostWarnings, EachMistakeIsToldOnceAndTheScriptGoesOn) {
  const std::string open = "OpenDisplay 2\nSetClipWindow 0 0 319 199\n";
  expectWarnings({
      {"drawing before a clip window, three times",
       "OpenDisplay 1\nDrawLine 0 0 10 10\nFillRect 0 0 5 5\nDrawDotList 1 [3 3]\n",
       {"--frame", "f.bin"},
       {":2: warning: DrawLine draws while the clip window is still 0 0 0 0, as the driver "
        "starts: only the point (0, 0) can be drawn (set a window first, such as SetClipWindow "
        "0 0 319 199)",
        ":2: warning: the same warning came up 2 more times, the last at line 4"}},
      {"a window set, then restored away",
       "OpenDisplay 1\nSaveState\nSetClipWindow 0 0 9 9\nDrawLine 0 0 9 9\nRestoreState\n"
       "DrawLine 0 0 9 9\n",
       {"--frame", "f.bin"},
       {":6: warning: DrawLine draws while the clip window is still 0 0 0 0"}},
      {"bitmap text at factor 2",
       open + "SetScale 2\nDrawTextAt \"hi\" 0 8\nGetScale\n",
       {"--frame", "f.bin"},
       {":4: warning: DrawTextAt draws nothing at zoom factor 2: bitmap text is drawn at factor "
        "1 only (SetScale 1 first, or use stroke text such as DrawSizedTextAt)"}},
      {"factor 2 refused for want of a table: the text draws",
       "OpenDisplay 1\nSetClipWindow 0 0 319 199\nSetScale 2\nDrawCTextAt 9 \"hi\" 0 8\n",
       {"--frame", "f.bin"},
       {":3: warning: SetScale 2 is refused"}},
      {"a failed allocation",
       "OpenDisplay 1\nAllocBuffers 4\n",
       {"--free-kb", "1", "--frame", "f.bin"},
       {":1: warning: OpenDisplay reported status 8 (not enough memory): the driver holds fewer "
        "buffers than asked, and what needs them draws nothing",
        ":2: warning: AllocBuffers reported status 8"}},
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
  });
}

// What the driver answers with silence: drawing while the display is
// closed, a refused zoom factor, a colour outside 0 to 15, and calls whose
// arguments or place draw nothing.
TEST_F(CgahostWarnings, SilentRefusalsAreToldWithWhatWouldWork) {
  // Factor 1 takes no ScaleTable, so SetScale 2 after these lines is refused. Rows that need a
  // table open the display with a larger factor themselves.
  const std::string open = "OpenDisplay 1\nSetClipWindow 0 0 319 199\n";
  expectWarnings({
      {"no OpenDisplay",
       "SetClipWindow 0 0 319 199\nFillRect 0 0 9 9\nDrawLine 0 0 9 9\n",
       {"--frame", "f.bin"},
       {":2: warning: FillRect draws before OpenDisplay: the display is still in text mode, so "
        "the drawing lands in text-mode memory and the pictures show it over the text screen's "
        "bytes, in the text palette (OpenDisplay 1 first)",
        ":2: warning: the same warning came up once more, the last at line 3"}},
      {"drawing after CloseDisplay",
       open + "CloseDisplay\nDrawLine 0 0 9 9\n",
       {"--frame", "f.bin"},
       {":4: warning: DrawLine draws after CloseDisplay: the display is back in text mode",
        ":3: warning: the script ends with the display closed (CloseDisplay at line 3)"}},
      {"a script that ends with CloseDisplay",
       open + "FillRect 0 0 9 9\nCloseDisplay\n",
       {"--png", "p.png"},
       {":4: warning: the script ends with the display closed (CloseDisplay at line 4): the "
        "pictures show what text mode left in video memory, in the text palette (light cyan, "
        "light magenta, white), not the drawing; end the script before CloseDisplay, or see "
        "each call's screen with --png-each"}},
      {"closed and opened again",
       open + "CloseDisplay\nOpenDisplay 1\nFillRect 0 0 9 9\n",
       {"--frame", "f.bin"},
       {}},
      {"a factor with no table",
       open + "SetScale 2\nGetScale\n",
       {"--frame", "f.bin"},
       {":3: warning: SetScale 2 is refused and the zoom factor stays 1: no ScaleTable is held "
        "(OpenDisplay 1 takes none): OpenDisplay 2 or a larger factor takes one"}},
      {"a factor larger than the table",
       "OpenDisplay 2\nSetScale 2\nSetScale 3\n",
       {"--frame", "f.bin"},
       {":3: warning: SetScale 3 is refused and the zoom factor stays 2: the ScaleTable held has "
        "640 entries and factor 3 needs 960: close the display and open it with OpenDisplay 3 "
        "or a larger factor"}},
      {"factor 103 needs a table for 103",
       "OpenDisplay 102\nSetScale 103\n",
       {"--frame", "f.bin"},
       {":2: warning: SetScale 103 is refused and the zoom factor stays 1: the ScaleTable held has "
        "32640 entries and factor 103 needs 32754: close the display and open it with "
        "OpenDisplay 103 or a larger factor"}},
      {"factor 0",
       "OpenDisplay 2\nSetScale 0\n",
       {"--frame", "f.bin"},
       {":2: warning: SetScale 0 is refused and the zoom factor stays 1: factors below 1 are "
        "refused"}},
      {"factors the table holds, and 1",
       "OpenDisplay 4\nSetScale 3\nSetScale 1\nSetScale 4\n",
       {"--frame", "f.bin"},
       {}},
      {"a colour code above 15",
       open + "SetColour 300\nSetColour 256\nSetColour 15\nSetColour 0\n",
       {"--frame", "f.bin"},
       {":3: warning: SetColour 300 changes nothing: only its low byte counts, 44, and a code "
        "above 15 leaves the colour as it was (host colours are 0 to 15)",
        ":3: warning: the same warning came up once more, the last at line 4"}},
      {"a colour code whose low byte is a colour",
       open + "SetColour 258\n",
       {"--frame", "f.bin"},
       {":3: warning: SetColour 258 sets colour 2: only its low byte counts (host colours are 0 "
        "to 15)"}},
  });
}

// Some rows have arguments that draw nothing anywhere, others a shape that the clip window or the
// origin keeps off the screen. Rows with no warnings mark the limit: the line from (-100, -100) to
// (500, 500) has both ends outside the window, yet crosses it.
TEST_F(CgahostWarnings, CallsWhoseArgumentsOrPlaceDrawNothingAreTold) {
  const std::string open = "OpenDisplay 1\nSetClipWindow 0 0 319 199\n";
  const std::string nothing = ": warning: ";
  expectWarnings({
      {"corners in the wrong order",
       open + "FillRect 100 100 60 60\nEraseRect 0 9 5 0\nInvertRect 9 0 0 9\nSaveRect 9 0 0 9\n",
       {"--frame", "f.bin"},
       {":3: warning: FillRect draws nothing: its corners are in the wrong order (x1 100 lies "
        "right of x2 60, y1 100 lies below y2 60): the driver does not swap them, so give the "
        "left, top corner first",
        ":4: warning: EraseRect draws nothing: its corners are in the wrong order (y1 9 lies "
        "below y2 0)",
        ":5: warning: InvertRect draws nothing: its corners are in the wrong order (x1 9 lies "
        "right of x2 0)",
        ":6: warning: SaveRect saves nothing: its corners are in the wrong order"}},
      {"radii, widths, sizes and counts that draw nothing",
       open + "DrawEllipse 50 50 -5 10 0\nMoveTo 9 9\nDrawEllipseRel 0 0 5 0 1\n"
              "DrawArc 50 50 50 0 50 100 0 5\nDrawWideLine 0 0 10 10 -3 1\nDrawGrid 0\n"
              "DrawBitmapRel x\"FF\" 0 1 0 0 7 0 0\nDrawCTextAt -1 \"x\" 10 10\n"
              "DrawSizedTextAt \"a\" 10 10 0\n",
       {"--frame", "f.bin"},
       {":3: warning: DrawEllipse draws nothing: its radius rx -5 is below 1",
        ":5: warning: DrawEllipseRel draws nothing: its radius ry 0 is below 1",
        ":6: warning: DrawArc draws nothing: its inner radius 0 is below 1",
        ":7: warning: DrawWideLine draws nothing: a negative width (-3)",
        ":8: warning: DrawGrid draws nothing: a spacing of 0",
        ":9: warning: DrawBitmapRel draws nothing: rows 0, where it takes 1 to 32767",
        ":10: warning: DrawCTextAt draws nothing: a negative maxlen (-1) takes no character",
        ":11: warning: DrawSizedTextAt draws nothing: a size of 0 draws no stroke"}},
      {"shapes wholly outside the window, the last two times",
       open + "DrawEllipse 400 50 20 20 1\nDrawDotList 2 [500 500 1 1]\n"
              "MoveTo 0 300\nDrawBitmapRel x\"FF\" 1 1 0 0 7 0 0\n"
              "DrawSizedTextAt \"hello\" 10 300 2\nDrawLine 400 0 500 10\nMoveTo 400 0\n"
              "DrawLineRel 10 10\nDrawLine 0 -5 10 -1\n",
       {"--frame", "f.bin"},
       {":3: warning: DrawEllipse draws nothing: its shape (x 380 to 420, y 30 to 70) lies "
        "wholly outside the clip window 0 0 319 199",
        ":4: warning: DrawDotList draws nothing: its shape (x 500 to 501, y 500 to 501)",
        ":6: warning: DrawBitmapRel draws nothing: its shape (x 0 to 7, y 300 to 300)",
        ":7: warning: DrawSizedTextAt draws nothing: its shape (x 10 to 82, y 286 to 300)",
        ":8: warning: DrawLine draws nothing: its shape (x 400 to 500, y 0 to 10)",
        ":10: warning: DrawLineRel draws nothing: its shape (x 400 to 410, y 0 to 10)",
        ":8: warning: the same warning came up once more, the last at line 11"}},
      {"bitmap text, which is never cut",
       open + "DrawTextAt \"hi\" 400 100\nDrawTextAt \"hi\" 10 3\nDrawSizedTextAt \"hi\" 10 "
              "250 1\n",
       {"--frame", "f.bin"},
       {":3: warning: DrawTextAt draws nothing: bitmap text is never cut, and none of its cells "
        "(x 400 to 415) lies wholly within the window's columns (0 to 319)",
        ":5: warning: DrawSizedTextAt draws nothing: at size 1 it is drawn as bitmap text, "
        "which is never cut, and its cells' rows (y 243 to 250) do not lie within the window's "
        "rows (0 to 199)",
        ":3: warning: the same warning came up once more, the last at line 4"}},
      {"a window that leaves nothing to draw",
       open + "SetClipWindow 10 0 0 199\nDrawLine 0 0 5 5\nSetClipWindow 0 0 319 199\n"
              "SetOrigin 400 0\nFillRect 0 0 5 5\n",
       {"--frame", "f.bin"},
       {":4: warning: DrawLine draws nothing: no point can be drawn, since the clip window 10 0 "
        "0 199 has its minimum beyond its maximum",
        ":7: warning: FillRect draws nothing: no point can be drawn, since the clip window 0 0 "
        "319 199 maps wholly off the screen (its corner (0, 0) lands at device (400, 0), "
        "SetOrigin)"}},
      {"a smaller window, in screen coordinates",
       "OpenDisplay 1\nSetClipWindow 100 100 200 150\nSetOrigin 100 100\nFillRect 0 0 50 50\n"
       "DrawTextAt \"x\" 100 104\n",
       {"--frame", "f.bin"},
       {":4: warning: FillRect draws nothing: its shape (x 0 to 50, y 0 to 50) lies wholly "
        "outside the clip window 100 100 200 150",
        ":5: warning: DrawTextAt draws nothing: bitmap text is never cut, and its cells' rows (y "
        "97 to 104) do not lie within the window's rows (100 to 150)"}},
      {"a view of a larger drawing: what lies outside it is no mistake",
       "OpenDisplay 2\nSetClipWindow 0 0 639 399\nSetScale 2\nFillRect 700 0 800 50\n"
       "SetScale 1\nSetClipWindow 100 100 419 299\nFillRect 0 0 50 50\nDrawTextAt \"x\" 0 5\n",
       {"--frame", "f.bin"},
       {}},
      {"shapes that reach into the window, and the marker",
       open + "DrawLine -100 -100 500 500\nDrawSizedTextAt \"hi\" 310 100 2\n"
              "DrawTextAt \"hello\" 300 100\nDrawSizedTextAt x\"00FF\" 0 0 1\n"
              "DrawGridOffset 8 4 4\nDrawEllipse 330 100 20 5 0\nMoveTo 300 190\n"
              "DrawLineRel 50 50\nDrawBusLine 0 -2 10 -2\n",
       {"--frame", "f.bin"},
       {}},
  });
}

// The example scripts are what a new user copies: none of them may set a
// warning off.
TEST_F(CgahostWarnings, NoExampleSetsOneOff) {
  // The scripts are read from the source tree; only the picture goes to the scratch folder, where
  // each example overwrites the last one's.
  for (const auto& entry : fs::directory_iterator(fs::path(CGA_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".cgs") continue;
    // The --png option is needed: without an output option the run would warn about that, and the
    // check for an empty standard error would fail.
    Result run = cgahost({"run", entry.path().string(), "--png", (dir_ / "x.png").string()});
    EXPECT_EQ(run.exitCode, 0) << entry.path();
    EXPECT_EQ(run.err, "") << entry.path();
  }
}

// What the driver reads of a dot list and a bitmap, as the warnings count it.
TEST(CgahostRecordSizes, DotListsAndBitmapsReadWhatTheDriverReads) {
  // Four entries of 4 bytes, low byte first: the base (100, 50), then (2, 0), (0, 2) and (0, 0).
  // The third has one zero half, which must not end the list; the fourth has two and does.
  const std::vector<uint8_t> list = {100, 0, 50, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0};
  EXPECT_EQ(cgahost::dotListBytesRead(0, list), 4u) << "the base is always read";
  EXPECT_EQ(cgahost::dotListBytesRead(1, list), 4u);
  // A count of 3 takes the base and two more entries, 3 x 4 = 12 bytes, and stops before the end
  // mark.
  EXPECT_EQ(cgahost::dotListBytesRead(3, list), 12u);
  EXPECT_EQ(cgahost::dotListBytesRead(9, list), 16u) << "(0, 0) ends the list";
  // Eight bytes of 1 are two entries with no end mark. The result stops at 8 + 4 = 12 rather than
  // 9 x 4 = 36: a caller only needs a number larger than the data.
  EXPECT_EQ(cgahost::dotListBytesRead(9, std::vector<uint8_t>(8, 1)), 12u)
      << "one element past the data is enough to warn";
  // The data holds exactly 8190 entries, 32760 bytes. Without the limit the result would run one
  // entry past it, to 32764.
  EXPECT_EQ(cgahost::dotListBytesRead(65535, std::vector<uint8_t>(8190 * 4, 1)), 8190u * 4)
      << "counts above 8190 are taken as 8190";

  // The arguments are rows, bytes a row, last column, last row and orientation, as in a
  // DrawBitmapRel call without the first column and row. Here 12 rows of 2 bytes make 24.
  EXPECT_EQ(cgahost::bitmapBytesRead(12, 2, 15, 11, 0), 24u);
  // Rows times bytes would be 32. The source is 16 pixels wide, 2 bytes, and 12 rows high, which
  // gives 24.
  EXPECT_EQ(cgahost::bitmapBytesRead(16, 2, 15, 11, 1), 24u) << "turned: the source is read";
  EXPECT_EQ(cgahost::bitmapBytesRead(16, 2, 15, 11, 0x13), 24u);
  // Columns 0 to 16 do not fit in 2 bytes, so a row takes 3, and 8 rows make 24; the 8 rows of 1
  // byte in the call would give only 8.
  EXPECT_EQ(cgahost::bitmapBytesRead(8, 1, 16, 7, 3), 24u) << "17 pixels wide: 3 bytes a row";
  EXPECT_EQ(cgahost::bitmapBytesRead(0, 2, 15, 11, 0), 0u) << "no rows: nothing drawn";
  // A negative count gives 0 as well, and must not turn into a huge unsigned size.
  EXPECT_EQ(cgahost::bitmapBytesRead(-3, 2, 15, 11, 0), 0u);
  EXPECT_EQ(cgahost::bitmapBytesRead(4, 256, 15, 11, 0), 0u) << "rows over 255 bytes: refused";

  // Pairs of a code and the orientation it acts as. Codes above 7 do not simply lose their high
  // bits: 0x13 ends in 3 but acts as 2, and 8 acts as 2 rather than 0, while 0x0C acts as 4 and
  // 0xFF as 7.
  const int orientations[][2] = {{0, 0}, {1, 1}, {7, 7}, {8, 2}, {0x0C, 4}, {0x13, 2}, {0xFF, 7}};
  for (const auto& [code, acts] : orientations) {
    EXPECT_EQ(cgahost::orientationOf(static_cast<uint8_t>(code)), acts) << "code " << code;
  }
}

// The progress line: only at a terminal, only after a second, at most ten
// times a second, and taken away before other text.
TEST(CgahostProgress, ShowsOnALongRunAtATerminalAndMakesRoomForMessages) {
  using Clock = cgahost::Diagnostics::Clock;
  // The clock is this variable, which the lambdas below read by reference, so the test moves time
  // by adding to it and never sleeps.
  Clock::time_point now{};
  std::ostringstream err;
  cgahost::Diagnostics terminal(err, "s.cgs", cgahost::Verbosity::Warnings,
                                cgahost::ProgressDisplay::Terminal, [&now] { return now; });
  // The arguments are the call's number, the number of calls and the script line. This first
  // report comes at time zero.
  terminal.progress(1, 400, 3);
  now += std::chrono::milliseconds(900);
  terminal.progress(2, 400, 4);
  EXPECT_EQ(err.str(), "") << "quiet for the first second";
  // This brings the time to 1100 ms, past the first second, so the next report is drawn: call 100
  // of 400 is 25%.
  now += std::chrono::milliseconds(200);
  terminal.progress(100, 400, 102);
  // The carriage return goes back to the start of the line and the escape sequence erases to its
  // end, so nothing of a longer earlier text remains.
  EXPECT_EQ(err.str(), "\rcgahost: call 100 of 400 (line 102), 25%\x1b[K");
  // Only 50 ms after the last drawing, less than the 100 ms that ten a second allow, so call 101
  // leaves the text unchanged.
  now += std::chrono::milliseconds(50);
  terminal.progress(101, 400, 103);
  EXPECT_EQ(err.str(), "\rcgahost: call 100 of 400 (line 102), 25%\x1b[K") << "not yet redrawn";
  // Emptied so that the next expectation sees only what is written from here on.
  err.str("");
  // A progress line is on the screen, so the warning first erases it; otherwise the message would
  // start in the middle of that line.
  terminal.warn(cgahost::Warning::NoOutput, 7, "something");
  EXPECT_EQ(err.str(), "\r\x1b[Ks.cgs:7: warning: something\n");
  err.str("");
  // The time is now 1250 ms, 150 ms after the last drawing, so the line may be drawn again.
  now += std::chrono::milliseconds(100);
  terminal.progress(400, 400, 402);
  // Erases the line without writing a newline, leaving the cursor at the start of an empty line
  // for whatever comes next.
  terminal.clearProgress();
  EXPECT_EQ(err.str(), "\rcgahost: call 400 of 400 (line 402), 100%\x1b[K\r\x1b[K");

  std::ostringstream file;
  // With the display off, neither call below writes a byte, not even the erase sequence, so
  // standard error sent to a file holds no control characters.
  cgahost::Diagnostics notTerminal(file, "s.cgs", cgahost::Verbosity::Warnings,
                                   cgahost::ProgressDisplay::Off, [&now] { return now; });
  now += std::chrono::seconds(5);
  notTerminal.progress(1, 2, 3);
  notTerminal.clearProgress();
  EXPECT_EQ(file.str(), "");
}

}  // namespace
}  // namespace cgatest
