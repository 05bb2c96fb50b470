// The cgahost script language as a user writes it: lines that parse into
// the statements they mean, and lines that are refused with the reason
// cgahost prints.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cgahost/script.hpp"
#include "cgahost/suggestions.hpp"
#include "host/slots.hpp"

namespace cgahost {

// Readable failure messages.
void PrintTo(const Argument& argument, std::ostream* out) {
  // A number prints in decimal. A record prints in the script's own bytes notation, so a failure
  // message can be compared with the script line directly.
  if (!argument.isRecord) {
    *out << argument.number;
    return;
  }
  *out << "x\"";
  // Shifting and masking promote the byte to int, so each half prints as a hex digit and not as a
  // character: 0x4A gives 4a. The hex setting sticks to the stream, so it is set back to decimal
  // after every byte; otherwise numbers printed later would come out in hex.
  for (uint8_t byte : argument.bytes) *out << std::hex << (byte >> 4) << (byte & 15) << std::dec;
  *out << "\"";
}

// GoogleTest finds these printers by argument-dependent lookup, which is why they stand in the
// namespace of the types they print. Both lists are written out: a statement built by op has only
// inputs and one built by raw has only words, so one loop prints nothing for them.
void PrintTo(const Statement& statement, std::ostream* out) {
  *out << "line " << statement.line << (statement.raw ? " Call " : " slot ") << statement.slot;
  for (const Argument& argument : statement.inputs) {
    *out << " ";
    PrintTo(argument, out);
  }
  for (uint16_t word : statement.words) *out << " " << word;
}

void PrintTo(const ScriptError& error, std::ostream* out) {
  *out << error.line << ": " << error.reason;
}

}  // namespace cgahost

namespace {

using cgahost::Argument;
using cgahost::parseScript;
using cgahost::ScriptError;
using cgahost::Statement;

// The number is kept as written, not reduced to 16 bits: 65535 and -1 are different arguments
// here, although as words both would be 0xFFFF.
Argument n(int32_t value) {
  return Argument::of(value);
}
// The complete record as the operation receives it, including any length byte or closing zero that
// the parser adds to a string.
Argument bytes(std::vector<uint8_t> b) {
  return Argument::record(std::move(b));
}

// A statement that names its operation. Its inputs are the arguments a script writes; output
// records do not appear among them, so GetScreenLimits has an empty list.
Statement op(int line, int slot, std::vector<Argument> inputs) {
  return Statement{line, slot, false, std::move(inputs), {}};
}
// A statement written with Call. The words are already 16 bits wide, so a script's -1 is expected
// as 0xFFFF and -32768 as 0x8000; no argument is turned into a record.
Statement raw(int line, int slot, std::vector<uint16_t> words) {
  return Statement{line, slot, true, {}, std::move(words)};
}

// A script and all the statements it must give, in order. The line in each statement counts from 1
// and includes blank and comment lines.
struct GoodCase {
  std::string script;
  std::vector<Statement> statements;
};

// The expected slot numbers are written out, so a renumbered slot shows up here. A # starts a
// comment even without a space before it, but inside a string it is text. The same string gives
// different records: "Hi" becomes 2, H, i for DrawTextAt and H, i, 0 for DrawCTextAt. An octal
// escape takes at most three digits, so \0101 is the byte 010 followed by the character 1. A list
// word is stored low byte first: 0x1234 gives 34 12, and -1 gives FF FF.
const std::vector<GoodCase> kGoodCases = {
    {"DrawLine 10 10 20 14", {op(1, 28, {n(10), n(10), n(20), n(14)})}},
    {"  DrawLine\t1 2  3 4   ", {op(1, 28, {n(1), n(2), n(3), n(4)})}},
    {"CloseDisplay", {op(1, 1, {})}},
    {"MoveTo -5 -0x10", {op(1, 30, {n(-5), n(-16)})}},
    {"MoveTo 0x7fff 0XFFFF", {op(1, 30, {n(0x7FFF), n(0xFFFF)})}},
    {"MoveTo -32768 65535", {op(1, 30, {n(-32768), n(65535)})}},
    {"MoveTo 007 -0", {op(1, 30, {n(7), n(0)})}},
    // The host supplies the output records: only the factor is written.
    {"OpenDisplay 1", {op(1, 0, {n(1)})}},
    {"GetScreenLimits", {op(1, 6, {})}},
    {"GetPrintBand 0 8", {op(1, 51, {n(0), n(8)})}},
    {"SetColour 3  # green", {op(1, 8, {n(3)})}},
    {"SetColour 3#no space needed", {op(1, 8, {n(3)})}},
    {"# only a comment\n\n   \nSetPaintMode\n", {op(4, 47, {})}},
    {"SetXorMode\r\nSetPaintMode\r\n", {op(1, 48, {}), op(2, 47, {})}},
    // Strings become the record the operation expects.
    {"DrawTextAt \"Hi\" 0 0", {op(1, 37, {bytes({2, 'H', 'i'}), n(0), n(0)})}},
    {"DrawCTextAt 10 \"Hi\" 0 0", {op(1, 33, {n(10), bytes({'H', 'i', 0}), n(0), n(0)})}},
    {"DrawTextAt \"\" 0 0", {op(1, 37, {bytes({0}), n(0), n(0)})}},
    {"DrawTextAt \"a # b\" 0 0", {op(1, 37, {bytes({5, 'a', ' ', '#', ' ', 'b'}), n(0), n(0)})}},
    {R"(DrawTextAt "\n\t\r\0\\\"\'" 0 0)",
     {op(1, 37, {bytes({7, '\n', '\t', '\r', 0, '\\', '"', '\''}), n(0), n(0)})}},
    {R"(DrawTextAt "\x41\xff\101\7\0101" 0 0)",
     {op(1, 37, {bytes({6, 'A', 0xFF, 'A', 7, 010, '1'}), n(0), n(0)})}},
    // Bytes literals are placed exactly as written, for any record.
    {"DrawTextAt x\"03 414243\" 1 2", {op(1, 37, {bytes({3, 'A', 'B', 'C'}), n(1), n(2)})}},
    {"DrawCTextAt 5 x\"4100\" 1 2", {op(1, 33, {n(5), bytes({'A', 0}), n(1), n(2)})}},
    {"DrawBitmapRel x\"FF81 81ff\" 2 2 0 0 7 1 0",
     {op(1, 32, {bytes({0xFF, 0x81, 0x81, 0xFF}), n(2), n(2), n(0), n(0), n(7), n(1), n(0)})}},
    {"DrawBitmapRel x\"\" 0 0 0 0 0 0 0",
     {op(1, 32, {bytes({}), n(0), n(0), n(0), n(0), n(0), n(0), n(0)})}},
    // Word lists are little-endian words.
    {"DrawDotList 2 [1 -1 0x1234 65535]",
     {op(1, 27, {n(2), bytes({1, 0, 0xFF, 0xFF, 0x34, 0x12, 0xFF, 0xFF})})}},
    {"DrawDotList 1 [ 5 6 ]", {op(1, 27, {n(1), bytes({5, 0, 6, 0})})}},
    {"DrawDotList 0 []", {op(1, 27, {n(0), bytes({})})}},
    {"DrawDotList 1 x\"0500 0600\"", {op(1, 27, {n(1), bytes({5, 0, 6, 0})})}},
    {"DrawBitmapRel [0x81FF] 1 2 0 0 7 0 0",
     {op(1, 32, {bytes({0xFF, 0x81}), n(1), n(2), n(0), n(0), n(7), n(0), n(0)})}},
    // Raw calls push exactly the words given.
    {"Call 28 10 10 20 14", {raw(1, 28, {10, 10, 20, 14})}},
    {"Call 1", {raw(1, 1, {})}},
    {"Call 0x1C -1 0xFFFF -32768 0", {raw(1, 28, {0xFFFF, 0xFFFF, 0x8000, 0})}},
    {"Call 6 0x100 0x200 0x100 0x202", {raw(1, 6, {0x100, 0x200, 0x100, 0x202})}},
};

TEST(ScriptParser, GoodLinesGiveTheirStatements) {
  for (const GoodCase& good : kGoodCases) {
    cgahost::ParsedScript parsed = parseScript(good.script);
    // The streamed message is evaluated only when the check fails, and then there is at least one
    // error. That is what makes front() valid here; called outside the message it would be
    // undefined for the empty list of a good script.
    EXPECT_TRUE(parsed.errors.empty())
        << good.script << "\n  first error: " << parsed.errors.front().reason;
    // Compares line, slot, kind and arguments together, and also the number of statements, so a
    // line that wrongly gave two would fail.
    EXPECT_EQ(parsed.statements, good.statements) << good.script;
  }
}

// An empty script is not an error: ok() holds with no statements. Comments and blank lines alone
// give the same empty result.
TEST(ScriptParser, EmptyScriptHasNothingToRun) {
  EXPECT_TRUE(parseScript("").ok());
  EXPECT_TRUE(parseScript("").statements.empty());
  EXPECT_TRUE(parseScript("\n# nothing\n\n").statements.empty());
}

// The reason is compared as a whole, so a change to the wording of a message in the parser has to
// be made here too.
struct BadCase {
  std::string script;
  int line;
  std::string reason;
};

// Every script here gives exactly one error, even where a line has several faults. Malformed
// literals come first: an unclosed string is reported although the argument count is wrong too.
// The count comes before the values, so "(1 2 3 4)" is refused as 5 arguments and not for its
// parenthesis. Among the values the first bad one is named: "0, 0, 10, 10" reports x1 alone. A #
// inside a word list starts a comment, which leaves the list without its closing bracket. The
// string of 256 bytes is one more than a length byte can hold.
const std::vector<BadCase> kBadCases = {
    // Names and argument counts.
    {"Drawline 1 2 3 4", 1, "unknown operation 'Drawline' (did you mean DrawLine?)"},
    {"Frobnicate", 1, "unknown operation 'Frobnicate'"},
    {"call 1", 1, "unknown operation 'call' (did you mean Call?)"},
    // The nearest name, and the American spelling read as the driver's.
    {"SetColor 2", 1, "unknown operation 'SetColor' (did you mean SetColour?)"},
    {"GetColor", 1, "unknown operation 'GetColor' (did you mean GetColour?)"},
    {"DrawTxtAt \"a\" 1 1", 1, "unknown operation 'DrawTxtAt' (did you mean DrawTextAt?)"},
    {"FilRect 0 0 1 1", 1, "unknown operation 'FilRect' (did you mean FillRect?)"},
    {"DrawLines 0 0 1 1", 1, "unknown operation 'DrawLines' (did you mean DrawLine?)"},
    {"DrawLien 0 0 1 1", 1, "unknown operation 'DrawLien' (did you mean DrawLine?)"},
    {"Elipse 0 0 1 1 0", 1, "unknown operation 'Elipse'"},
    // Commas, parentheses and brackets as other languages write them.
    {"FillRect 0,0,10,10", 1,
     "FillRect takes 4 arguments (x1 y1 x2 y2), got 1; arguments are separated by spaces, not "
     "commas"},
    {"FillRect 0, 0, 10, 10", 1,
     "FillRect x1: '0,' is not a number (decimal or 0x hex); arguments and list words are "
     "separated by spaces, not commas"},
    {"DrawDotList 3 (1 2 3 4)", 1,
     "DrawDotList takes 2 arguments (count points), got 5; a word list is written in brackets, "
     "[1 2 3 4], not parentheses"},
    {"DrawLine(0 0 5 5)", 1,
     "unknown operation 'DrawLine(0': a script writes no parentheses, only the name and its "
     "arguments separated by spaces (DrawLine 0 0 5 5)"},
    {"DrawLine(0, 0, 5, 5)  # a line", 1,
     "unknown operation 'DrawLine(0,': a script writes no parentheses, only the name and its "
     "arguments separated by spaces (DrawLine 0 0 5 5)"},
    {"SetColour (2)", 1,
     "SetColour colour: '(2)' is not a number (decimal or 0x hex); a script writes no "
     "parentheses: the arguments follow the name, separated by spaces"},
    {"DrawDotList 2 [1, 2, 3, 4]", 1,
     "DrawDotList points item 1: '1,' is not a number (decimal or 0x hex); arguments and list "
     "words are separated by spaces, not commas"},
    {"DrawDotList 2 [FF 81 1 1]", 1,
     "DrawDotList points item 1: 'FF' is not a number (decimal or 0x hex); a hex number starts "
     "with 0x, as in 0xFF"},
    {"DrawLine 10 10 20", 1, "DrawLine takes 4 arguments (x1 y1 x2 y2), got 3"},
    {"SetColour", 1, "SetColour takes 1 argument (colour), got 0"},
    {"CloseDisplay 1", 1, "CloseDisplay takes no arguments, got 1"},
    {"OpenDisplay 0 1 0", 1,
     "OpenDisplay takes 1 argument (factor; the host supplies segment and status), got 3"},
    {"GetScreenLimits 0 0", 1,
     "GetScreenLimits takes no arguments (the host supplies maxx and maxy), got 2"},
    {"\"DrawLine\" 1 2 3 4", 1, "expected an operation name, got a string literal"},
    // Numbers.
    {"MoveTo 1O 2", 1, "MoveTo x: '1O' is not a number (decimal or 0x hex)"},
    {"MoveTo 1 0x", 1, "MoveTo y: '0x' is not a number (decimal or 0x hex)"},
    {"MoveTo +1 2", 1, "MoveTo x: '+1' is not a number (decimal or 0x hex)"},
    {"MoveTo 1 0x1G", 1, "MoveTo y: '0x1G' is not a number (decimal or 0x hex)"},
    {"MoveTo - 2", 1, "MoveTo x: '-' is not a number (decimal or 0x hex)"},
    {"MoveTo 65536 0", 1, "MoveTo x: 65536 does not fit 16 bits (-32768 to 65535)"},
    {"MoveTo 0 -32769", 1, "MoveTo y: -32769 does not fit 16 bits (-32768 to 65535)"},
    {"MoveTo 0 0x10000", 1, "MoveTo y: 0x10000 does not fit 16 bits (-32768 to 65535)"},
    {"MoveTo 0 99999999999999999999", 1,
     "MoveTo y: 99999999999999999999 does not fit 16 bits (-32768 to 65535)"},
    // Literals where numbers belong, and the reverse.
    {"MoveTo \"1\" 2", 1, "MoveTo x: expected a number, got a string literal"},
    {"MoveTo 1 x\"02\"", 1, "MoveTo y: expected a number, got a bytes literal"},
    {"MoveTo [1] 2", 1, "MoveTo x: expected a number, got a word list"},
    {"DrawTextAt hello 0 0", 1,
     "DrawTextAt text: expected a string \"...\" or bytes x\"...\", got 'hello'"},
    {"DrawTextAt [1 2] 0 0", 1,
     "DrawTextAt text: expected a string \"...\" or bytes x\"...\", got a word list"},
    {"DrawDotList 1 \"ab\"", 1,
     "DrawDotList points: expected bytes x\"...\" or words [...], got a string literal"},
    {"DrawBitmapRel 7 1 1 0 0 7 0 0", 1,
     "DrawBitmapRel image: expected bytes x\"...\" or words [...], got '7'"},
    // Malformed literals.
    {"DrawTextAt \"abc 0 0", 1, "unterminated string literal (missing closing \")"},
    {"DrawTextAt \"abc\\", 1, "unterminated string literal (missing closing \")"},
    {"DrawTextAt \"a\\qb\" 0 0", 1, "unknown escape '\\q' in a string literal"},
    {"DrawTextAt \"\\x4\" 0 0", 1, "\\x in a string literal needs two hex digits"},
    {"DrawTextAt \"\\777\" 0 0", 1, "octal escape in a string literal is over \\377"},
    {"DrawTextAt \"ab\"0 0", 1, "missing space after a string literal"},
    {"DrawTextAt x\"0102 0 0", 1, "unterminated bytes literal (missing closing \")"},
    {"DrawTextAt x\"010\" 0 0", 1,
     "'010' in a bytes literal is not whole bytes (two hex digits each)"},
    {"DrawTextAt x\"0 1\" 0 0", 1,
     "'0' in a bytes literal is not whole bytes (two hex digits each)"},
    {"DrawTextAt x\"zz\" 0 0", 1, "'zz' in a bytes literal is not hex"},
    {"DrawDotList 1 [1 2", 1, "unterminated word list (missing ])"},
    {"DrawDotList 1 [1 2 # 3]", 1, "unterminated word list (missing ])"},
    {"DrawDotList 1 [1 \"2\"]", 1, "a word list holds numbers only"},
    {"DrawDotList 1 [1 [2]]", 1, "a word list holds numbers only"},
    {"DrawDotList 1 2]", 1, "missing space after '2'"},
    {"DrawDotList 1 [2]]", 1, "missing space after a word list"},
    {"DrawDotList 1 ] 2", 1, "unexpected ] outside a word list"},
    {"DrawDotList 1 [1 q]", 1,
     "DrawDotList points item 2: 'q' is not a number (decimal or 0x hex)"},
    {"DrawDotList 1 [70000]", 1,
     "DrawDotList points item 1: 70000 does not fit 16 bits (-32768 to 65535)"},
    {"DrawTextAt \"" + std::string(256, 'a') + "\" 0 0", 1,
     "DrawTextAt text: string of 256 bytes is too long for a length-prefixed string (at most 255)"},
    // Raw calls.
    {"Call", 1, "Call takes a slot number (0 to 51) and then that slot's words"},
    {"Call 52", 1, "Call: the slot must be a number from 0 to 51, got '52'"},
    {"Call -1", 1, "Call: the slot must be a number from 0 to 51, got '-1'"},
    {"Call DrawLine 1 2 3 4", 1, "Call: the slot must be a number from 0 to 51, got 'DrawLine'"},
    {"Call 28 1 2 3", 1, "Call 28 (DrawLine) takes 4 words, got 3"},
    {"Call 8", 1, "Call 8 (SetColour) takes 1 word, got 0"},
    {"Call 1 0", 1, "Call 1 (CloseDisplay) takes no words, got 1"},
    {"Call 8 \"a\"", 1, "Call 8 word 1: expected a number, got a string literal"},
    {"Call 8 70000", 1, "Call 8 word 1: 70000 does not fit 16 bits (-32768 to 65535)"},
    // The line number is that of the bad line.
    {"SetPaintMode\n# fine\n\nDrawLine 1 2 3", 4,
     "DrawLine takes 4 arguments (x1 y1 x2 y2), got 3"},
};

TEST(ScriptParser, BadLinesAreRefusedWithTheirLineAndReason) {
  for (const BadCase& bad : kBadCases) {
    cgahost::ParsedScript parsed = parseScript(bad.script);
    // This has to be an ASSERT, because the next line reads errors[0]. It also ends the whole
    // loop, so cases after the first wrong count are not tried until that one is mended.
    ASSERT_EQ(parsed.errors.size(), 1u) << bad.script;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(parsed.errors[0], (ScriptError{bad.line, bad.reason})) << bad.script;
  }
}

TEST(ScriptParser, EveryBadLineIsReported) {
  cgahost::ParsedScript parsed = parseScript("MoveTo 1\nSetPaintMode\nFoo\n");
  EXPECT_FALSE(parsed.ok());
  ASSERT_EQ(parsed.errors.size(), 2u);
  EXPECT_EQ(parsed.errors[0].line, 1);
  EXPECT_EQ(parsed.errors[1].line, 3);
}

// Builds a minimal line for each slot from its declared arguments and parses it, so a slot added
// to the table is covered without a new case. Only the syntax matters: a list of one word is
// accepted even where the count beside it asks for more, as in DrawDotList 1 [1], whose single dot
// needs two words.
TEST(ScriptParser, EveryOperationIsKnownByItsName) {
  for (const host::SlotInfo& info : host::slots()) {
    std::string line = info.name;
    for (const host::ArgumentDecl& arg : info.args) {
      // Output records are supplied by the host; writing them would make the argument count wrong.
      if (arg.isOutput()) continue;
      bool text = arg.shown() == host::Shown::LengthPrefixedText ||
                  arg.shown() == host::Shown::NulTerminatedText;
      // The literal has to suit the record, since the parser refuses a word list for text and a
      // string for any other record. Numbers get 1, text gets "a" and the remaining records get
      // [1].
      line += !arg.isRecord() ? " 1" : text ? " \"a\"" : " [1]";
    }
    cgahost::ParsedScript parsed = parseScript(line);
    // Stops at the first operation that does not parse, before the checks below index the
    // statements.
    ASSERT_TRUE(parsed.ok()) << line << ": " << parsed.errors.front().reason;
    ASSERT_EQ(parsed.statements.size(), 1u);
    EXPECT_EQ(parsed.statements[0].slot, info.slot) << line;
    // The arguments skipped above must not be counted, so this ties inputCount() to the same
    // notion of an output.
    EXPECT_EQ(parsed.statements[0].inputs.size(), static_cast<size_t>(info.inputCount())) << line;
  }
}

// A byte-order mark is not part of the first line; LF, CR LF and a lone CR
// all end lines, so every form gives the same statements and line numbers.
TEST(ScriptParser, ByteOrderMarkIsSkippedAndEveryLineEndIsRead) {
  // The forms are LF, LF with a mark, CR LF, lone CR, and a mark with mixed line ends and no end
  // after the last line. CR LF has to count as one line end, while two CRs in a row enclose an
  // empty line; getting either wrong would shift the line numbers.
  const std::vector<std::string> forms = {
      "SetPaintMode\n\nMoveTo 1 2\nDrawLine 0 0 3 3\n",
      "\xEF\xBB\xBFSetPaintMode\n\nMoveTo 1 2\nDrawLine 0 0 3 3\n",
      "SetPaintMode\r\n\r\nMoveTo 1 2\r\nDrawLine 0 0 3 3\r\n",
      "SetPaintMode\r\rMoveTo 1 2\rDrawLine 0 0 3 3\r",
      "\xEF\xBB\xBFSetPaintMode\r\rMoveTo 1 2\r\nDrawLine 0 0 3 3",
  };
  // The first form is the reference for the others. It is checked by itself first, so that the
  // forms cannot all agree on a wrong result.
  const cgahost::ParsedScript expected = parseScript(forms[0]);
  ASSERT_TRUE(expected.ok());
  ASSERT_EQ(expected.statements.size(), 3u);
  EXPECT_EQ(expected.statements[2].line, 4);
  for (const std::string& form : forms) {
    const cgahost::ParsedScript parsed = parseScript(form);
    EXPECT_TRUE(parsed.ok()) << cgahost::printable(form) << ": "
                             << (parsed.ok() ? "" : parsed.errors.front().reason);
    EXPECT_EQ(parsed.statements, expected.statements) << cgahost::printable(form);
  }
  // A mark anywhere else is a byte like any other.
  const cgahost::ParsedScript late = parseScript("SetPaintMode\n\xEF\xBB\xBFSetPaintMode\n");
  // The three bytes become part of the name and are shown escaped. The suggestion still appears:
  // the name is 15 bytes long, which allows a distance of 3, exactly the three bytes to be
  // dropped.
  ASSERT_EQ(late.errors.size(), 1u);
  EXPECT_EQ(late.errors[0], (ScriptError{2,
                                         "unknown operation '\\xEF\\xBB\\xBFSetPaintMode' (did "
                                         "you mean SetPaintMode?)"}));
}

// Messages quote the script, but never its control bytes or bytes above
// 7Eh: a terminal would act on an ESC sequence.
TEST(ScriptParser, MessagesShowRawBytesEscaped) {
  // The first script is split after \x1b because a hex escape in C++ takes every hex digit that
  // follows, and the c would be read as one. The second needs its length of 12 spelled out, since
  // a string built from the literal alone would end at the zero byte. In the case with byte 07 the
  // message shows two backslashes: the first is the script's own, the second begins the escape for
  // the byte after it.
  const struct {
    std::string script;
    std::string reason;
  } cases[] = {
      {"\x1b"
       "cDrawLine 1 2 3 4",
       "unknown operation '\\x1B"
       "cDrawLine' (did you mean DrawLine?)"},
      {std::string("Set\0Colour 1", 12),
       "unknown operation 'Set\\x00Colour' (did you mean SetColour?)"},
      {"MoveTo 1\x9b 2", "MoveTo x: '1\\x9B' is not a number (decimal or 0x hex)"},
      {"DrawTextAt \"a\\\x07\" 1 2", "unknown escape '\\\\x07' in a string literal"},
      {"DrawBitmapRel x\"0\xff\" 1 1 0 0 0 0 0", "'0\\xFF' in a bytes literal is not hex"},
      {"Call \xc3\xa9", "Call: the slot must be a number from 0 to 51, got '\\xC3\\xA9'"},
  };
  for (const auto& c : cases) {
    const cgahost::ParsedScript parsed = parseScript(c.script);
    ASSERT_EQ(parsed.errors.size(), 1u) << cgahost::printable(c.script);
    EXPECT_EQ(parsed.errors[0].reason, c.reason) << cgahost::printable(c.script);
    // Holds whether char is signed or not: a byte from 80h up is negative and fails the lower
    // bound, or is too large and fails the upper one. 7Fh is excluded as well, being a control
    // character.
    for (char byte : parsed.errors[0].reason) {
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << cgahost::printable(c.script);
    }
  }
}

// The distance behind "did you mean": letters inserted, dropped, changed or
// swapped, case ignored; a name is suggested within a letter for every
// four typed.
TEST(Suggestions, NearestNameByEditDistance) {
  // Swapping two neighbouring letters costs 1, as in DrawLien, where counting changed letters
  // alone would give 2. Against an empty string the distance is the length of the other, 4 for
  // Call.
  const struct {
    const char* a;
    const char* b;
    size_t distance;
  } distances[] = {
      {"DrawLine", "DrawLine", 0},    {"drawline", "DrawLine", 0},
      {"DrawLien", "DrawLine", 1},    {"FilRect", "FillRect", 1},
      {"DrawTxtAt", "DrawTextAt", 1}, {"", "Call", 4},
      {"SetColor", "SetColour", 1},   {"abc", "xyz", 3},
  };
  for (const auto& d : distances) {
    EXPECT_EQ(cgahost::editDistance(d.a, d.b), d.distance) << d.a << " " << d.b;
  }
  const std::vector<std::string> options = {"--png", "--colours", "--scale", "--quiet"};
  EXPECT_EQ(cgahost::closestName("--colors", options), "--colours");
  // By letters alone this would fail: --color is 7 characters, which allows a distance of 1, but
  // --colours is 2 away. Read as --colour it is only 1 away.
  EXPECT_EQ(cgahost::closestName("--color", options), "--colours") << "Color read as Colour";
  EXPECT_EQ(cgahost::closestName("--qiuet", options), "--quiet");
  // Five characters allow one edit, and the swap of g and n is one.
  EXPECT_EQ(cgahost::closestName("--pgn", options), "--png");
  EXPECT_EQ(cgahost::closestName("--frames", options), std::nullopt);
  // An exact match yields no suggestion. A name that differs only in case does get one, as "call"
  // does among the bad lines, though its distance is 0.
  EXPECT_EQ(cgahost::closestName("--png", options), std::nullopt) << "a name itself";
  // The text brings its own leading space and parentheses, so it can be appended to a message as
  // it is.
  EXPECT_EQ(cgahost::didYouMean("SetColor", cgahost::operationNames()),
            " (did you mean SetColour?)");
}

}  // namespace
