// cgahost as a user runs it: scripts in a scratch folder, the built binary,
// and what it leaves on standard output, standard error and disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cgahost/operation_help.hpp"
#include "cgahost/plain_text.hpp"
#include "cgahost/png_writer.hpp"
#include "host/slot_reference.hpp"
#include "host/slots.hpp"
#include "tests/cgahost_support.hpp"

namespace cgatest {
namespace {

// Runs the cgahost command as a user would and checks its exit code, standard output, standard
// error and the files it leaves. In the fixture tests, write() puts a script in the scratch folder
// dir_, cgahost() runs an argument list and returns a Result, and readBytes(), readText() or
// files() look at what is on disk afterwards. Exit code 0 stands for success, 1 for a subject,
// script or run that is refused, and 2 for a command line that cannot be understood. One test
// calls the PNG encoder directly, without the fixture. Many messages are compared byte for byte,
// so rewording one in the program means changing it here too.
TEST_F(CgahostCli, HelpDocumentsTheCommandTheOptionsAndTheLanguage) {
  Result help = cgahost({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.err, "");
  // Each text is searched for on its own, so the help may be reordered freely as long as these
  // fragments stay intact.
  for (const char* text : {"cgahost run SCRIPT",
                           "--png FILE",
                           "--scale N",
                           "--frame FILE",
                           "--magic WORD",
                           "--free-kb N",
                           "--gif FILE",
                           "--every N",
                           "--png-each DIR",
                           "--colours SET",
                           "--quiet",
                           "cgahost picture FRAME",
                           "--version",
                           "README.md",
                           "Call",
                           "x\"",
                           "[",
                           "28 DrawLine",
                           "51 GetPrintBand",
                           "SetClipWindow 0 0 319 199"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << "help lacks " << text;
  }
  EXPECT_EQ(cgahost({"-h"}).out, help.out);
}

// A script saved by an editor that writes a byte-order mark, or old Mac
// line ends, runs as written.
TEST_F(CgahostCli, ByteOrderMarkAndEveryLineEndRun) {
  const fs::path plain = write("plain.cgs", "OpenDisplay 1\nSetColour 4\nGetColour\n");
  // Three lines with three kinds of line end: a lone CR, a CR LF pair, and a lone CR at the end.
  // The escape \xBF stops at the O because O is no hex digit; an operation name starting with A to
  // F would be swallowed into the escape.
  const fs::path marked =
      write("marked.cgs", "\xEF\xBB\xBFOpenDisplay 1\rSetColour 4\r\nGetColour\r");
  Result expected = cgahost({"run", plain.string(), "--frame", (dir_ / "a.bin").string()});
  Result run = cgahost({"run", marked.string(), "--frame", (dir_ / "b.bin").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, expected.out);
  // Equal outputs alone could come from two runs that both did nothing, so this shows that
  // SetColour 4 took effect in the marked script.
  EXPECT_NE(run.out.find("GetColour AL=4"), std::string::npos) << run.out;
}

// cgahost help OPERATION prints the script form, then the operation's
// section of the host interface reference as plain text, made from the
// document itself; a name that is no operation is refused with the
// suggestion a script would get.
TEST_F(CgahostCli, HelpOperationPrintsItsReferenceSection) {
  // Walks the slot table itself, so an operation added there is checked here without touching the
  // test.
  for (const host::SlotInfo& slot : host::slots()) {
    Result help = cgahost({"help", slot.name});
    ASSERT_EQ(help.exitCode, 0) << slot.name << ": " << help.err;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out, cgahost::operationHelp(slot.slot) + "\n") << slot.name;
    // The inner find gives the first blank line and the outer one searches on from behind it, so
    // the cut keeps the text up to the second blank line. For "A\n\nB\n\nC" the finds give 1 and
    // 4, leaving "A\n\nB". With fewer blank lines find returns npos and the whole text is kept.
    const std::string reference =
        cgahost::plainText(host::slotReference(slot.name), [](std::string_view) { return ""; });
    // The reference's first line of text, as it reads in the document.
    const std::string firstParagraph =
        reference.substr(0, reference.find("\n\n", reference.find("\n\n") + 2));
    // Only the first 40 characters are looked for, so the check depends on how the section begins
    // and not on its full wording.
    EXPECT_NE(help.out.find(firstParagraph.substr(0, 40)), std::string::npos) << slot.name;
  }
  struct Refused {
    const char* name;
    const char* message;
  };
  // The three cases are a name wrong only in letter case, which gets a suggestion; a name close to
  // nothing, which gets none; and a name holding an ESC byte, which must come back as the four
  // visible characters \x1B and never as the raw byte.
  for (const Refused& r :
       {Refused{"drawline",
                "cgahost: no operation or help topic 'drawline' (did you mean DrawLine?); cgahost "
                "help lists them\n"},
        Refused{"Circle",
                "cgahost: no operation or help topic 'Circle'; cgahost help lists them\n"},
        Refused{"Draw\x1bLine",
                "cgahost: no operation or help topic 'Draw\\x1BLine' (did you mean DrawLine?); "
                "cgahost help lists them\n"}}) {
    Result help = cgahost({"help", r.name});
    EXPECT_EQ(help.exitCode, 1) << r.name;
    EXPECT_EQ(help.out, "");
    EXPECT_EQ(help.err, r.message);
  }
  EXPECT_EQ(cgahost({"help"}).exitCode, 0) << "without a subject it lists the operations";
}

TEST_F(CgahostCli, VersionNamesCgahostAndTheDriver) {
  Result version = cgahost({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.err, "");
  // Only the major number is fixed, so a new minor version does not break the test.
  EXPECT_TRUE(version.out.starts_with("cgahost 1.")) << version.out;
  // The newlines on both sides require the driver's name to stand on a line of its own, after the
  // first.
  EXPECT_NE(version.out.find("\ndriver: CGA 320x200 4-colour display driver 1.0\n"),
            std::string::npos)
      << version.out;
}

// The colour codes and the write modes, where users look for them.
TEST_F(CgahostCli, HelpExplainsTheColourCodesAndTheWriteModes) {
  const std::string help = cgahost({"--help"}).out;
  // The runs of spaces belong to the searched text, so the column alignment of the colour table is
  // checked along with its words.
  for (const char* text : {"host colour   0       1-3, 9-11     4, 5, 12, 13   6-8, 14, 15",
                           "pixel value   0       1             2              3",
                           "shown as      black   light green   light red      yellow",
                           "--colours dim black   green         red            brown",
                           "SetPaintMode", "SetXorMode", "SetHighlightMode"}) {
    EXPECT_NE(help.find(text), std::string::npos) << "help lacks " << text;
  }
  const std::string runHelp = cgahost({"run", "--help"}).out;
  // Takes everything from this phrase to the end of the general help. If the phrase disappears,
  // find returns npos and substr throws std::out_of_range, which fails the test at this line.
  const std::string reference = help.substr(help.find("Standard output gets"));
  EXPECT_TRUE(runHelp.ends_with(reference)) << "run --help ends with the same reference";
}

// Follows one successful session through all its results: the printed lines, the raw frame, the
// scaled picture and the list of files. The values written through the raw call serve as known
// pixels for the picture checks.
TEST_F(CgahostCli, GoodScriptPrintsResultsAndWritesThePngAndTheFrame) {
  // GetScreenLimits called raw with both pointers into video memory puts
  // 319 (3F 01) at the start of row 0 and 199 (C7 00) at the start of row 1.
  fs::path script = write("good.cgs",
                          "# a small session\n"
                          "OpenDisplay 1\n"
                          "GetScreenLimits\n"
                          "SetColour 2\n"
                          "GetColour\n"
                          "Call 6 0xB800 0x0000 0xB800 0x2000\n");
  Result run = cgahost({"run", script.string(), "--png", (dir_ / "screen.png").string(), "--scale",
                        "3", "--frame", (dir_ / "screen.bin").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");

  // The load notice first, then one line per operation with a result.
  std::istringstream lines(run.out);
  // The lines are read in script order, one variable each; extra exists only to show that nothing
  // follows.
  std::string notice, open, limits, colour, extra;
  std::getline(lines, notice);
  std::getline(lines, open);
  std::getline(lines, limits);
  std::getline(lines, colour);
  EXPECT_FALSE(notice.empty());
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_TRUE(open.starts_with("OpenDisplay ")) << open;
  EXPECT_NE(open.find("status=0"), std::string::npos) << open;
  EXPECT_TRUE(limits.starts_with("GetScreenLimits ")) << limits;
  EXPECT_NE(limits.find("maxx=319"), std::string::npos) << limits;
  EXPECT_NE(limits.find("maxy=199"), std::string::npos) << limits;
  EXPECT_TRUE(colour.starts_with("GetColour AL=")) << colour;
  // Four lines are the whole output, so neither SetColour nor the raw Call may print a line in
  // this script.
  EXPECT_FALSE(std::getline(lines, extra)) << "unexpected line: " << extra;

  std::vector<uint8_t> frame = readBytes(dir_ / "screen.bin");
  // The frame is the whole 16 KB of video memory: even rows start at 0 and odd rows at 0x2000.
  // Since 319 is 0x013F, its low byte 3F comes first and 01 second; 199 is 0xC7.
  ASSERT_EQ(frame.size(), 16384u);
  EXPECT_EQ(frame[0], 0x3F);
  EXPECT_EQ(frame[1], 0x01);
  EXPECT_EQ(frame[0x2000], 0xC7);

  std::vector<uint8_t> png = readBytes(dir_ / "screen.png");
  Picture picture = decodePng(png);
  expectPictureShowsFrame(picture, frame, 3);
  // Picture coordinates are divided by the scale of 3 to get the screen pixel. Byte 0x3F is 00 11
  // 11 11 in pairs of bits, so pixel 1 has value 3. Byte 0x01 ends in 01, which makes pixel 7
  // value 1. In row 1, 0xC7 is 11 00 01 11, so pixel 2 has value 1.
  EXPECT_EQ(picture.at(3, 0), kPalette0[3]);      // row 0, pixel 1: brown
  EXPECT_EQ(picture.at(21, 2), kPalette0[1]);     // row 0, pixel 7: green
  EXPECT_EQ(picture.at(6, 3), kPalette0[1]);      // row 1, pixel 2: green
  EXPECT_EQ(picture.at(100, 100), kPalette0[0]);  // black elsewhere

  // The whole folder is listed, so a temporary file left behind by the writing of an output would
  // fail here.
  EXPECT_EQ(files(), (std::vector<std::string>{"good.cgs", "screen.bin", "screen.png"}));
}

// The script is checked in full before anything is executed. A valid first line therefore gives no
// output when a later line is bad.
TEST_F(CgahostCli, BadScriptIsReportedByLineAndNothingRunsOrIsWritten) {
  fs::path script = write("bad.cgs",
                          "OpenDisplay 1\n"
                          "\n"
                          "DrawLine 10 10 20\n"
                          "SetColour \"2\"\n");
  Result run = cgahost({"run", script.string(), "--png", (dir_ / "screen.png").string(), "--frame",
                        (dir_ / "screen.bin").string()});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(run.out, "") << "nothing may run, not even the load";
  EXPECT_EQ(run.err, script.string() + ":3: DrawLine takes 4 arguments (x1 y1 x2 y2), got 3\n" +
                         script.string() +
                         ":4: SetColour colour: expected a number, got a string literal\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"bad.cgs"}));

  // The script's own bytes are shown escaped: an ESC would reach the
  // terminal.
  fs::path hostile = write("hostile.cgs",
                           "\x1b"
                           "c\x9b"
                           "2J 1\nSetColour \"\x07\"\n");
  Result escaped = cgahost({"run", hostile.string()});
  EXPECT_EQ(escaped.exitCode, 1);
  EXPECT_EQ(escaped.err, hostile.string() + ":1: unknown operation '\\x1Bc\\x9B2J'\n" +
                             hostile.string() +
                             ":2: SetColour colour: expected a number, got a string literal\n");

  // After 20 bad lines the list stops, with a count of them all.
  std::string many;
  // Drawline differs from DrawLine only in case, so each of the 25 lines is an unknown operation.
  for (int i = 0; i < 25; ++i) many += "Drawline 1 2 3 4\n";
  fs::path manyBad = write("many.cgs", many);
  Result capped = cgahost({"run", manyBad.string()});
  EXPECT_EQ(capped.exitCode, 1);
  EXPECT_EQ(std::count(capped.err.begin(), capped.err.end(), '\n'), 21) << capped.err;
  EXPECT_NE(capped.err.find(manyBad.string() + ":20: unknown operation 'Drawline'"),
            std::string::npos);
  EXPECT_EQ(capped.err.find(manyBad.string() + ":21:"), std::string::npos);
  EXPECT_TRUE(capped.err.ends_with(manyBad.string() + ": 25 bad lines; the first 20 are shown\n"))
      << capped.err;

  Result missing = cgahost({"run", (dir_ / "missing.cgs").string()});
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.err.find("missing.cgs: cannot read the script"), std::string::npos)
      << missing.err;
}

// What is no script gets one line: a trace with the commands that read
// it, binary data with what gave it away.
TEST_F(CgahostCli, ABinaryInputIsToldInOneLine) {
  const fs::path png = dir_ / "s.png";
  // Makes a real PNG to feed back as a script. A PNG starts with an eight-byte signature followed
  // by a big-endian chunk length of 13, so its first NUL byte is at offset 8, the offset named in
  // the expected message.
  ASSERT_EQ(
      cgahost({"run", write("s.cgs", "OpenDisplay 1\n").string(), "--png", png.string()}).exitCode,
      0);
  fs::create_directory(dir_ / "dos");
  // Runs a script on the tracing driver to obtain a genuine trace, CGATRACE.BIN in the DOS folder,
  // for the first case below.
  ASSERT_EQ(cgahost({"run", write("t.cgs", "OpenDisplay 1\nCloseDisplay\n").string(), "--driver",
                     CGA_TRACE_DRIVER_FILE, "--dos-folder", (dir_ / "dos").string(), "-q"})
                .exitCode,
            0);
  std::string noise;
  // The remainder stays below 0x40, so the bytes lie between 0x80 and 0xBF; i = 1 gives 0xA5. No
  // UTF-8 character can start with such a byte, so all 3000 count as neither text nor UTF-8, and
  // there is no NUL to give the file away first.
  for (int i = 0; i < 3000; ++i)
    noise += static_cast<char>(0x80 + (i * 37) % 0x40);  // lone continuation bytes
  const fs::path trace = dir_ / "dos" / "CGATRACE.BIN";
  const struct {
    fs::path input;
    std::string message;
  } cases[] = {
      {trace, trace.string() +
                  ": this is a trace of the tracing driver, not a script: cgahost replay " +
                  trace.string() + " makes its calls, and cgahost trace-to-script " +
                  trace.string() + " writes them as a script\n"},
      {png, png.string() +
                ": not a script: it holds binary data, not a script's text (a NUL byte at offset "
                "8)\n"},
      {write("noise.bin", noise),
       (dir_ / "noise.bin").string() +
           ": not a script: it holds binary data, not a script's text (3000 of its first 3000 "
           "bytes are neither text nor UTF-8)\n"},
  };
  for (const auto& c : cases) {
    // An output is asked for so that the command line is complete in itself; the refusal has to
    // come from the content of the input.
    const Result r = cgahost({"run", c.input.string(), "--frame", (dir_ / "f.bin").string()});
    EXPECT_EQ(r.exitCode, 1) << c.input;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message);
  }
  // Text in UTF-8, or with a few odd bytes, is read line by line.
  const Result utf8 = cgahost({"run", write("u.cgs", "# Grüße\nDrawTextAt \"é\" 1 1\n").string(),
                               "--frame", (dir_ / "f.bin").string(), "-q"});
  EXPECT_EQ(utf8.exitCode, 0) << utf8.err;
}

// A failure in the middle of a run differs from a bad script: lines before it have run and their
// output stays, but no output file is written or replaced.
TEST_F(CgahostCli, WriteOutsideTheRecordsStopsTheRunAndKeepsOldOutputs) {
  // A raw GetScreenLimits with null pointers writes to 0000:0000.
  fs::path script = write("fault.cgs",
                          "OpenDisplay 1\n"
                          "Call 6 0 0 0 2\n"
                          "GetColour\n");
  // Stands in for the result of an earlier run. Its text must survive, which shows that the
  // picture is not opened for writing before the run has succeeded.
  write("screen.png", "old picture");
  Result run = cgahost({"run", script.string(), "--png", (dir_ / "screen.png").string(), "--frame",
                        (dir_ / "screen.bin").string()});
  EXPECT_NE(run.exitCode, 0);
  // Errors during a run carry the same file and line prefix as errors found while reading, and
  // name the operation even though the script called it by number.
  EXPECT_TRUE(run.err.starts_with(script.string() + ":2: ")) << run.err;
  EXPECT_NE(run.err.find("GetScreenLimits"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("OpenDisplay "), std::string::npos) << "line 1 ran";
  EXPECT_EQ(run.out.find("GetColour"), std::string::npos) << "line 3 must not run";
  EXPECT_EQ(readText(dir_ / "screen.png"), "old picture");
  EXPECT_EQ(files(), (std::vector<std::string>{"fault.cgs", "screen.png"}));
}

TEST_F(CgahostCli, LoadOptionsReachTheDriver) {
  fs::path script = write("open.cgs", "OpenDisplay 1\n");
  Result normal = cgahost({"run", script.string()});
  ASSERT_EQ(normal.exitCode, 0) << normal.err;
  EXPECT_FALSE(normal.out.starts_with("OpenDisplay")) << "the load notice comes first";

  // With the notice gone, the first line is the result of OpenDisplay, so the option must have
  // reached the driver's load.
  Result silent = cgahost({"run", script.string(), "--magic", "0xA55A"});
  ASSERT_EQ(silent.exitCode, 0) << silent.err;
  EXPECT_TRUE(silent.out.starts_with("OpenDisplay")) << "0xA55A prints no notice";

  Result cramped = cgahost({"run", script.string(), "--free-kb=1"});
  // Too little memory is a status the driver returns, not a failure of cgahost, so the exit code
  // stays 0 and the result line shows the problem.
  ASSERT_EQ(cramped.exitCode, 0) << cramped.err;
  EXPECT_NE(cramped.out.find("status=8"), std::string::npos) << "1 KB is not enough memory";
}

// Runs the demo script once natively and once with a driver file, and requires the two frames to
// match byte for byte.
TEST_F(CgahostCli, DriverFileRunsInTheEmulatorAndDrawsTheSameFrame) {
  const std::string demo = std::string(CGA_SOURCE_DIR) + "/examples/demo.cgs";
  Result native = cgahost({"run", demo, "--frame", (dir_ / "native.bin").string()});
  ASSERT_EQ(native.exitCode, 0) << native.err;
  Result real =
      cgahost({"run", demo, "--driver", CGA_DRIVER_FILE, "--frame", (dir_ / "real.bin").string()});
  ASSERT_EQ(real.exitCode, 0) << real.err;
  EXPECT_EQ(readText(dir_ / "real.bin"), readText(dir_ / "native.bin"));
  // Segments differ with the image's size; the rest of the output does not.
  EXPECT_EQ(real.out.substr(0, real.out.find("segment=")),
            native.out.substr(0, native.out.find("segment=")));

  Result missing = cgahost({"run", demo, "--driver", (dir_ / "none.exe").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.exe"), std::string::npos) << missing.err;
}

TEST_F(CgahostCli, BadCommandLinesExitTwoWithAHint) {
  // The script is valid, so exit code 2 can only come from the arguments.
  std::string script = write("ok.cgs", "SetPaintMode\n").string();
  // The numeric cases sit just outside their ranges: 0 and 17 around a scale of 1 to 16, and
  // 0x10000 as the first value that no longer fits in 16 bits. The value 2x shows that trailing
  // characters are not ignored.
  const std::vector<std::vector<std::string>> commandLines = {
      {},
      {"draw", script},
      {"run"},
      {"run", script, "extra"},
      {"run", script, "--bogus"},
      {"run", script, "--png"},
      {"run", script, "--scale", "0"},
      {"run", script, "--scale", "17"},
      {"run", script, "--scale", "2x"},
      {"run", script, "--magic", "0x10000"},
      {"run", script, "--free-kb", "lots"},
      {"run", script, "--png", ""},
      {"run", script, "--colours", "red"},
      {"run", script, "--every", "0"},
      {"picture", script},
      {"--bogus"},
  };
  for (const std::vector<std::string>& args : commandLines) {
    Result run = cgahost(args);
    // The first case has no arguments, and back() on an empty vector is undefined, so it needs a
    // label of its own.
    std::string shown = args.empty() ? "(none)" : args.back();
    EXPECT_EQ(run.exitCode, 2) << shown;
    // The reason, then a one-line usage.
    EXPECT_TRUE(run.err.starts_with("cgahost: ")) << shown << ": " << run.err;
    EXPECT_NE(run.err.find("\nusage: cgahost "), std::string::npos) << shown << ": " << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << shown << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << shown << ": " << run.err;
    EXPECT_EQ(run.out, "") << shown;
  }
}

// Each bad command line is told in plain words, with the nearest option
// or command where there is one.
TEST_F(CgahostCli, BadCommandLinesAreToldInPlainWords) {
  const std::string script = write("ok.cgs", "SetPaintMode\n").string();
  // Each case pairs the arguments with the exact first line expected. An unknown option is named
  // without its value, so --color=dim is reported as --color. An option before the command is
  // judged by that command once one is found. An output given by -o counts as its long option, so
  // -o a.png with --png b.png is a repeat.
  const struct {
    std::vector<std::string> args;
    std::string message;  // the first line of standard error
  } cases[] = {
      {{"rnu", script}, "cgahost: unknown command 'rnu' (did you mean run?)"},
      {{"run"}, "cgahost: run needs SCRIPT: the script of operations (- for standard input)"},
      {{"run", script, "extra"}, "cgahost: run: unexpected argument 'extra' (it takes 1: SCRIPT)"},
      {{"run", script, "--colors", "dim"},
       "cgahost: run: unknown option '--colors' (did you mean --colours?)"},
      {{"run", script, "--color=dim"},
       "cgahost: run: unknown option '--color' (did you mean --colours?)"},
      {{"run", script, "--qiet"}, "cgahost: run: unknown option '--qiet' (did you mean --quiet?)"},
      {{"run", script, "--bogus"},
       "cgahost: run: unknown option '--bogus' (cgahost run --help lists them)"},
      {{"run", "-x.cgs"},
       "cgahost: run: unknown option '-x.cgs' (a file whose name starts with - is written "
       "./-x.cgs, or after --)"},
      {{"run", script, "--png", "a.png", "--png", "b.png"}, "cgahost: run: --png is given twice"},
      {{"run", script, "--png"}, "cgahost: run: --png FILE lacks its FILE"},
      {{"run", script, "--quiet=yes"}, "cgahost: run: --quiet takes no value"},
      {{"run", script, "--scale", "17"},
       "cgahost: --scale: needs a whole number from 1 to 16, got '17'"},
      {{"picture", script},
       "cgahost: picture needs --png FILE: the PNG to write (- for standard output)"},
      {{"help", "a", "b"}, "cgahost: help: unexpected argument 'b' (it takes 1: SUBJECT)"},
      {{"--bogus", "run", script},
       "cgahost: run: unknown option '--bogus' (cgahost run --help lists them)"},
      {{"--bogus"}, "cgahost: '--bogus' before a command is no option of any command"},
      {{"run", script, "-o", "x.jpg"},
       "cgahost: run: -o x.jpg: the extension names no output (.png, .gif, .pbm or .frame)"},
      {{"run", script, "-o", "-"},
       "cgahost: run: -o -: standard output needs its format named (--png -, --gif -, --pbm - or "
       "--frame -)"},
      {{"run", script, "-o", "a.png", "--png", "b.png"}, "cgahost: run: --png is given twice"},
      {{"run", script, "-o"}, "cgahost: run: -o lacks its FILE"},
  };
  for (const auto& c : cases) {
    const Result r = cgahost(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    // Cuts standard error at its first newline; the usage line after it is checked separately
    // below.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
    EXPECT_NE(r.err.find("\nusage: cgahost "), std::string::npos) << r.err;
  }
}

// Options of a command may come before its name; -V, -q and -s are short
// for --version, --quiet and --scale.
TEST_F(CgahostCli, OptionsBeforeTheCommandAndShortOptions) {
  const std::string script =
      write("warn.cgs", "OpenDisplay 1\nDrawLine 0 0 9 9\n").string();  // no clip window
  const std::string png = (dir_ / "a.png").string();
  const Result after = cgahost({"run", script, "--png", png, "--scale", "2"});
  ASSERT_EQ(after.exitCode, 0) << after.err;
  // The run without -q must warn, or the empty standard error expected in the loop would prove
  // nothing about silencing.
  EXPECT_NE(after.err, "") << "a warning to silence";
  const std::vector<uint8_t> picture = readBytes(png);
  // The same run in four spellings: options before, around and after the command, and values given
  // separately, with an equals sign, or attached as in -s2.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--quiet", "run", script, "--png", png, "-s", "2"},
                                             {"-q", "--png", png, "-s", "2", "run", script},
                                             {"--scale=2", "-q", "run", script, "--png", png},
                                             {"run", "-q", script, "--png=" + png, "-s2"}}) {
    // Removes the picture of the previous run, which would otherwise satisfy the comparison even
    // if this run wrote nothing.
    fs::remove(png);
    const Result r = cgahost(args);
    EXPECT_EQ(r.exitCode, 0) << args.front() << ": " << r.err;
    EXPECT_EQ(r.err, "") << args.front();
    // Quiet affects standard error only; the results on standard output stay the same.
    EXPECT_EQ(r.out, after.out);
    EXPECT_EQ(readBytes(png), picture);
  }
  const Result version = cgahost({"-V"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, cgahost({"--version"}).out);
  EXPECT_TRUE(version.out.starts_with("cgahost 1.")) << version.out;
  EXPECT_EQ(cgahost({"-q", "--help"}).exitCode, 2) << "-q names no command";
}

// -o FILE writes the output its extension names, as often as it is given.
TEST_F(CgahostCli, OutputByExtension) {
  // The script ends with GetPrintBand because a --pbm output fails when the run leaves no band.
  const std::string script = write("scene.cgs",
                                   "OpenDisplay 1\nSetClipWindow 0 0 319 199\nFillRect 0 0 9 9\n"
                                   "GetPrintBand 0 2\n")
                                 .string();
  const auto path = [this](const char* name) { return (dir_ / name).string(); };
  // The files a.* are written through the named options and serve as the reference for the b.*
  // files written by extension.
  ASSERT_EQ(cgahost({"run", script, "--png", path("a.png"), "--gif", path("a.gif"), "--pbm",
                     path("a.pbm"), "--frame", path("a.frame")})
                .exitCode,
            0);
  // Covers the four ways to give the value: -o and --output with a separate argument, --output=
  // and an attached -o. Each adds an output instead of replacing the one before.
  const Result r = cgahost({"run", script, "-o", path("b.png"), "--output", path("b.gif"),
                            "--output=" + path("b.pbm"), "-o" + path("b.frame")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* extension : {".png", ".gif", ".pbm", ".frame"}) {
    EXPECT_EQ(readBytes(dir_ / (std::string("b") + extension)),
              readBytes(dir_ / (std::string("a") + extension)))
        << extension;
  }
  EXPECT_EQ(cgahost({"-o", path("c.png"), "run", script}).exitCode, 0) << "before the command too";
  EXPECT_EQ(readBytes(dir_ / "c.png"), readBytes(dir_ / "a.png"));
}

// The PNG encoder itself, on a frame with every colour in both banks.
TEST(CgahostPng, PixelsTakePaletteZeroColoursInTheFrameLayout) {
  std::vector<uint8_t> frame(0x4000, 0);
  // Four pixels share a byte, the leftmost in the top two bits, and a row takes 80 bytes. 0x1B is
  // 00 01 10 11 and 0xE4 is 11 10 01 00. Row 198 is the 99th after the first in the even bank, so
  // its pixel 160 is in byte 80 * 99 + 40.
  frame[0] = 0x1B;                      // row 0: pixels 0-3 are colours 0, 1, 2, 3
  frame[0x2000 + 79] = 0xE4;            // row 1: pixels 316-319 are colours 3, 2, 1, 0
  frame[80 * 99 + 40] = 0x80;           // row 198: pixel 160 is red
  frame[0x2000 + 80 * 99 + 79] = 0x03;  // row 199: pixel 319 is brown
  // The encoder is given the fixed-size array, while the comparison helper takes the vector, so
  // the same frame is kept in both forms.
  std::array<uint8_t, 0x4000> fixed{};
  std::copy(frame.begin(), frame.end(), fixed.begin());

  // Includes 1 and 16, the smallest and largest scale that the command line accepts.
  for (int scale : {1, 2, 16}) {
    Picture picture = decodePng(cgahost::encodePng(fixed, scale));
    expectPictureShowsFrame(picture, frame, scale);
    const unsigned s = static_cast<unsigned>(scale);
    EXPECT_EQ(picture.at(1 * s, 0), kPalette0[1]);
    EXPECT_EQ(picture.at(2 * s, 0), kPalette0[2]);
    // Looks at the far corner of the enlarged pixel, where an error of one in the scaling would
    // show. At scale 16 this is column 63, row 15; the last check below reaches column 5119, row
    // 3199.
    EXPECT_EQ(picture.at(3 * s + s - 1, s - 1), kPalette0[3]);
    EXPECT_EQ(picture.at(316 * s, 1 * s), kPalette0[3]);
    EXPECT_EQ(picture.at(160 * s, 198 * s), kPalette0[2]);
    EXPECT_EQ(picture.at(319 * s + s - 1, 199 * s + s - 1), kPalette0[3]);
  }
}

// The band rows GetPrintBand leaves in SaveBuffer: printed after its result
// line and written as a P4 picture with --pbm.
TEST_F(CgahostCli, PrintBandIsPrintedAndWrittenAsPbm) {
  // Draws eight pixels in row 0, one at the left edge of row 1 and one in the last corner of the
  // screen. The first band takes rows 0 to 2. The second starts at 198 and asks for four rows, two
  // of them below the screen.
  fs::path script = write("band.cgs",
                          "OpenDisplay 1\n"
                          "SetClipWindow 0 0 319 199\n"
                          "SetColour 15\n"
                          "FillRect 8 0 15 0\n"
                          "DrawLine 0 1 0 1\n"
                          "DrawLine 319 199 319 199\n"
                          "GetPrintBand 0 3\n"
                          "GetPrintBand 198 4\n");
  // The magic value suppresses the load notice, so index 0 is the OpenDisplay line and the indexes
  // below hold.
  Result run =
      cgahost({"run", script.string(), "--magic", "0xA55A", "--pbm", (dir_ / "band.pbm").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // A band row has one bit per pixel: 320 pixels are 40 bytes or 80 hex digits. Pixels 8 to 15
  // fill the second byte, giving 00FF and 38 zero bytes.
  const std::string zeros38(76, '0');
  const std::string zeros40(80, '0');
  std::istringstream lines(run.out);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  // Ten lines are OpenDisplay, a result with three rows, and a result with four rows. This has to
  // be an ASSERT because the indexing below relies on the size. Row numbers restart at 0 for each
  // band.
  ASSERT_EQ(got.size(), 10u) << run.out;
  EXPECT_TRUE(got[1].starts_with("GetPrintBand band=0x")) << got[1];
  EXPECT_TRUE(got[1].ends_with(":0x0000 rowbytes=40")) << got[1];
  EXPECT_EQ(got[2], "band 0 00FF" + zeros38);
  EXPECT_EQ(got[3], "band 1 80" + zeros38 + "00");
  EXPECT_EQ(got[4], "band 2 " + zeros40);
  EXPECT_EQ(got[6], "band 0 " + zeros40);
  EXPECT_EQ(got[7], "band 1 " + std::string(78, '0') + "01");
  EXPECT_EQ(got[9], "band 3 " + zeros40) << "below the screen";

  // The header gives four rows, so the file holds the second band and not the first, which had
  // three. Four rows of 40 bytes make 160, and byte 79 is the last of row 1, which is screen row
  // 199.
  std::vector<uint8_t> expected = {'P', '4', '\n', '3', '2', '0', ' ', '4', '\n'};
  std::vector<uint8_t> rows(160, 0);
  rows[79] = 0x01;
  expected.insert(expected.end(), rows.begin(), rows.end());
  EXPECT_EQ(readBytes(dir_ / "band.pbm"), expected);

  Result help = cgahost({"--help"});
  EXPECT_NE(help.out.find("--pbm FILE"), std::string::npos);
  EXPECT_NE(help.out.find("band ROW HEX"), std::string::npos);
}

// A band of zero rows counts as no band. The missing output also holds back the picture requested
// beside it, so a failed run leaves only the script.
TEST_F(CgahostCli, PbmWithoutAPrintBandFailsAndWritesNothing) {
  fs::path script = write("noband.cgs",
                          "OpenDisplay 1\n"
                          "GetPrintBand 0 0\n");
  Result run = cgahost({"run", script.string(), "--pbm", (dir_ / "band.pbm").string(), "--png",
                        (dir_ / "screen.png").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("--pbm"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("band 0"), std::string::npos) << run.out;
  EXPECT_EQ(files(), (std::vector<std::string>{"noband.cgs"}));
}

}  // namespace
}  // namespace cgatest
