// Traces as cgahost reads them: each example scene traced by cgatrace.exe
// in the emulator gives the example's calls back, as statements and as a
// script, and its frame when replayed; the script form places exactly the
// bytes the driver recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cgahost/script.hpp"
#include "cgahost/trace_file.hpp"
#include "fuzz/script_case.hpp"
#include "host/emulator_backend.hpp"
#include "host/host.hpp"
#include "platform/real/trace_format.hpp"
#include "tests/cgahost_support.hpp"

namespace cgatest {
namespace {

// A statement as the driver receives it: numbers as 16-bit words.
struct Call {
  int slot;
  // A raw call never equals a named one, even with the same slot and words.
  bool raw;
  std::vector<uint16_t> words;
  std::vector<std::vector<uint8_t>> records;
  bool operator==(const Call&) const = default;
};

// GoogleTest finds this by its name and argument types when a comparison of calls fails. Records
// show only their size, so two calls can print alike and still differ in a byte.
void PrintTo(const Call& c, std::ostream* os) {
  *os << "slot " << c.slot << (c.raw ? " raw" : "") << " words";
  for (uint16_t w : c.words) *os << ' ' << w;
  for (const std::vector<uint8_t>& r : c.records) *os << " record of " << r.size() << " bytes";
}

// Words and records go to separate lists, each in input order, so a comparison does not see where
// a record stood among the numbers.
std::vector<Call> callsOf(const std::vector<cgahost::Statement>& statements) {
  std::vector<Call> calls;
  for (const cgahost::Statement& s : statements) {
    Call c{s.slot, s.raw, s.words, {}};
    for (const host::Value& v : s.inputs) {
      if (v.isRecord) {
        c.records.push_back(v.bytes);
      } else {
        // The cast drops the sign: -1 and 65535 both become 0xFFFF, so a script's 65535 matches
        // the -1 that the trace is written back with.
        c.words.push_back(static_cast<uint16_t>(v.number));
      }
    }
    calls.push_back(std::move(c));
  }
  return calls;
}

std::vector<cgahost::Statement> parsed(const std::string& text) {
  cgahost::ParsedScript script = cgahost::parseScript(text);
  EXPECT_TRUE(script.ok()) << (script.ok() ? "" : script.errors.front().reason);
  return script.statements;
}

// Plays the statements on a driver; returns the frame.
sim::Frame play(host::Host& h, const std::vector<cgahost::Statement>& statements) {
  h.load();
  for (const cgahost::Statement& s : statements) {
    if (s.raw) {
      h.callSlot(s.slot, s.words);
    } else {
      h.invoke(s.slot, s.inputs);
    }
  }
  return h.frame();
}

// The same calls, each record traced as far as the call reads it: the
// start of what the script gave.
void expectSameCalls(const std::vector<Call>& traced, const std::vector<Call>& script) {
  // Guards script[i] below. A failure leaves only this function, so the calling test goes on.
  ASSERT_EQ(traced.size(), script.size());
  for (size_t i = 0; i < traced.size(); ++i) {
    Call cut = script[i];
    for (size_t r = 0; r < cut.records.size() && r < traced[i].records.size(); ++r) {
      // Only a shorter traced record cuts the script's: with 4 bytes traced of 8 given, the first
      // 4 are compared. A traced record longer than the script's is left as it is and fails the
      // comparison.
      if (traced[i].records[r].size() < cut.records[r].size()) {
        cut.records[r].resize(traced[i].records[r].size());
      }
    }
    EXPECT_EQ(traced[i], cut) << "call " << i + 1;
  }
}

class TraceFiles : public CgahostCli {
 protected:
  // The trace cgatrace.exe leaves for these statements.
  cgahost::Trace traceOf(const std::vector<cgahost::Statement>& statements) {
    auto backend = host::makeEmulatorBackendFromFile(CGA_TRACE_DRIVER_FILE);
    host::Host h(*backend);
    // Must come before play, which loads the driver: the trace file is created during loading.
    h.pc().dos().files().setFolder(dir_.string());
    play(h, statements);
    // The host is still alive here, so the statements must end with a call that writes out the
    // driver's buffer, such as CloseDisplay or FreeBuffers. Calls still in the buffer would be
    // missing from the file.
    return cgahost::readTrace(readBytes(dir_ / cga::trace::kFileName));
  }
};

TEST_F(TraceFiles, EachExampleTracedGivesItsCallsItsScriptAndItsFrameBack) {
  for (const char* name : {"demo", "lines", "text", "curves", "images"}) {
    SCOPED_TRACE(name);
    const std::string text =
        readText(fs::path(CGA_SOURCE_DIR) / "examples" / (std::string(name) + ".cgs"));
    // A host closes the display at the end, which writes the last buffer.
    const std::vector<cgahost::Statement> example = parsed(text + "\nCloseDisplay\n");
    const cgahost::Trace trace = traceOf(example);
    ASSERT_FALSE(trace.cutShort);
    const std::vector<cgahost::Statement> traced = cgahost::traceStatements(trace);
    expectSameCalls(callsOf(traced), callsOf(example));
    EXPECT_EQ(callsOf(parsed(cgahost::traceScript(trace, "CGATRACE.BIN"))), callsOf(traced));

    std::vector<cgahost::Statement> drawing = traced;
    drawing.pop_back();  // the frame before the display closes
    auto native = host::makeNativeBackend();
    host::Host replay(*native);
    auto exampleBackend = host::makeNativeBackend();
    host::Host original(*exampleBackend);
    // Both sides run on the native backend, the example without the CloseDisplay added above, so
    // both frames are taken before closing.
    EXPECT_EQ(play(replay, drawing), play(original, parsed(text)));
  }
}

TEST_F(TraceFiles, TheScriptPlacesTheRecordedBytesExactly) {
  const std::string script = R"(OpenDisplay 1
SetClipWindow -1 0 65535 199
DrawTextAt "say \"hi\" \\ \x01\xFF" 10 10
DrawCTextAt 2 "ABCDEF" 0 20
DrawCTextAt -1 "ABC" 0 30
DrawCSizedTextAt 40 x"41 00 42 00" 0 40 1
DrawDotList 3 [10 -10 1 1 -1 -1]
DrawBitmapRel [0x8001 0x7FFE] 2 2 0 0 15 1 0
DrawBitmapRel x"FF" 0 1 0 0 7 0 0
DrawSizedTextAt x"00 FF" 0 0 1
Call 6 0xB800 0x0000 0xB800 0x2000
FreeBuffers
)";
  const cgahost::Trace trace = traceOf(parsed(script));
  const std::string text = cgahost::traceScript(trace, "T.BIN");
  // Records come back as the bytes the driver read. A maximum length of 2 records three bytes, 41
  // 42 43, given in hex because no NUL ends them; 41 00 42 00 stops at its first NUL and becomes
  // "A"; the word 0x8001 is stored low byte first, as 01 80. The first line, which names the file,
  // is compared apart.
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            R"(OpenDisplay 1
SetClipWindow -1 0 -1 199
DrawTextAt "say \"hi\" \\ \x01\xFF" 10 10
DrawCTextAt 2 x"41 42 43" 0 20
DrawCTextAt -1 x"" 0 30
DrawCSizedTextAt 40 "A" 0 40 1
DrawDotList 3 [10 -10 1 1 -1 -1]
DrawBitmapRel x"01 80 FE 7F" 2 2 0 0 15 1 0
DrawBitmapRel x"" 0 1 0 0 7 0 0
DrawSizedTextAt x"00 FF" 0 0 1
Call 6 0xB800 0x0000 0xB800 0x2000  # GetScreenLimits, writing into video memory
FreeBuffers
)");
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "# 12 calls traced in T.BIN by CGA 320x200 4-colour display driver 1.0, tracing "
            "calls to CGATRACE.BIN (trace version 1)");
  EXPECT_EQ(callsOf(parsed(text)), callsOf(cgahost::traceStatements(trace)));
}

TEST_F(TraceFiles, AFuzzSeedFromATraceIsTheCaseOfItsScript) {
  std::string script = "OpenDisplay 1\nSetClipWindow 0 0 319 199\nDrawTextAt \"seed\" 0 9\n";
  for (int i = 0; i < 60; ++i) script += "DrawLine 0 0 " + std::to_string(i) + " 199\n";
  const cgahost::Trace trace = traceOf(parsed(script + "CloseDisplay\n"));
  // Three opening calls, 60 lines and CloseDisplay make 64, more than the 48 a case takes.
  ASSERT_EQ(trace.calls.size(), 64u);
  std::vector<std::string> notes;
  const fuzz::Case seed = fuzz::TraceCase(readBytes(dir_ / cga::trace::kFileName), notes);
  EXPECT_EQ(notes, std::vector<std::string>{"the first 48 of 64 calls are taken"});
  std::string first = "OpenDisplay 1\nSetClipWindow 0 0 319 199\nDrawTextAt \"seed\" 0 9\n";
  // The 3 opening calls and 45 lines fill the 48, so the last line kept has i = 44.
  for (int i = 0; i < 45; ++i) first += "DrawLine 0 0 " + std::to_string(i) + " 199\n";
  EXPECT_EQ(seed, fuzz::ScriptCase(first));
  EXPECT_EQ(fuzz::Decode(fuzz::Encode(seed)), seed);
}

}  // namespace
}  // namespace cgatest
