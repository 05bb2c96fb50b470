// cgahost help as a user reads it: the operations by group, each
// operation's script form (which the parser must take, argument for
// argument) and its reference as plain text, the topics of the reference,
// and suggestions for a word it does not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cgahost/operation_help.hpp"
#include "cgahost/plain_text.hpp"
#include "cgahost/script.hpp"
#include "host/slot_reference.hpp"
#include "host/slots.hpp"
#include "tests/cgahost_support.hpp"
#include "text/stroke_font.hpp"

namespace cgatest {
namespace {

using CgahostHelp = CgahostCli;

// Splits at each newline and keeps blank lines inside the text; a final newline adds no empty last
// line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The line under "In a script:" of an operation's help.
std::string formLine(const std::string& help) {
  const std::vector<std::string> lines = linesOf(help);
  const auto at = std::find(lines.begin(), lines.end(), "In a script:");
  // Gives "" when the heading is missing or nothing follows it, so the caller's comparison fails
  // instead of reading past the end. The substr drops the two-space indent of the form.
  return at == lines.end() || at + 1 == lines.end() ? "" : (at + 1)->substr(2);
}

// The form with each placeholder given a value of its literal's kind.
std::string filledIn(const std::string& form) {
  std::istringstream words(form);
  std::string line, word;
  // The first word is the operation's name and is copied as it stands; only the words after it are
  // placeholders. The DrawBitmapRel form, for one, becomes DrawBitmapRel x"00" followed by seven
  // 1s.
  words >> line;
  while (words >> word) {
    if (word.starts_with("x\"")) {
      line += " x\"00\"";
    } else if (word.starts_with("\"")) {
      line += " \"a\"";
    } else if (word.starts_with("[")) {
      line += " [0 0]";
    } else {
      // What is left must be a number's placeholder, written in capitals and digits. EXPECT rather
      // than ASSERT, since ASSERT returns without a value and cannot stand in a function that
      // returns a string.
      EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      })) << word;
      line += " 1";
    }
  }
  return line;
}

// The form of every operation is what the parser takes: exactly as many
// arguments, each of the literal the form shows; one more or one fewer is
// an error.
TEST(CgahostHelpForms, EveryOperationsScriptFormParsesAndNoOtherArity) {
  for (const host::SlotInfo& info : host::slots()) {
    SCOPED_TRACE(info.name);
    const std::string help = cgahost::operationHelp(info.slot);
    const std::string form = formLine(help);
    EXPECT_EQ(form, cgahost::scriptForm(info.slot));
    // The space after the name matters: a bare prefix test would accept the form of DrawBusLineRel
    // for DrawBusLine. An operation without arguments has its name alone as its form.
    EXPECT_TRUE(form == info.name || form.starts_with(info.name + " ")) << form;
    const std::string line = filledIn(form);
    const cgahost::ParsedScript parsed = cgahost::parseScript(line);
    // Must hold before statements[0] is read below. The message is built only on failure, so
    // errors[0] is not touched when the line parses.
    ASSERT_TRUE(parsed.ok()) << line << ": " << parsed.errors[0].reason;
    ASSERT_EQ(parsed.statements.size(), 1u);
    EXPECT_EQ(parsed.statements[0].slot, info.slot);
    EXPECT_EQ(parsed.statements[0].inputs.size(), static_cast<size_t>(info.inputCount()));

    EXPECT_FALSE(cgahost::parseScript(line + " 1").ok()) << "one argument more";
    // With no inputs the line is a bare name without a space: rfind would give npos, substr the
    // whole line, and the parse would rightly succeed.
    if (info.inputCount() > 0) {
      EXPECT_FALSE(cgahost::parseScript(line.substr(0, line.rfind(' '))).ok())
          << "one argument fewer";
    }
    // Each argument a script writes, with its meaning from the table.
    for (const host::ArgumentDecl& arg : info.args) {
      std::string name = arg.name;
      std::transform(name.begin(), name.end(), name.begin(), ::toupper);
      const std::string meaning = arg.meaning;
      // An output is not written in a script, so it has no row to look for; the help must say
      // instead that cgahost supplies it.
      if (arg.isOutput()) {
        EXPECT_NE(help.find("cgahost supplies the "), std::string::npos);
        continue;
      }
      // Name and meaning must share one line, as [^\n]* cannot cross a newline, and the space
      // after the name keeps a longer name from matching. The meaning is literal text, so its
      // regex marks are escaped: (x + 1) becomes \(x \+ 1\).
      const std::regex row("\n    " + name + " +[^\n]*" +
                           std::regex_replace(meaning, std::regex(R"([().+*?\[\]])"), R"(\$&)"));
      EXPECT_TRUE(std::regex_search(help, row)) << name << " " << meaning;
    }
  }
}

// The host's words follow as plain text: no Markdown marks, tables in
// columns, links that name the help topic they lead to.
TEST(CgahostHelpForms, TheReferenceFollowsAsPlainText) {
  for (const host::SlotInfo& info : host::slots()) {
    SCOPED_TRACE(info.name);
    const std::string help = cgahost::operationHelp(info.slot);
    // Stops at the number of words, so that it fits both "1 word" and a plural.
    const std::string heading =
        "Slot " + std::to_string(info.slot) + ": " + info.name + ", " + std::to_string(info.words);
    EXPECT_NE(help.find("\n" + heading), std::string::npos);
    for (const char* mark : {"](#", "**", "`", "|---", "### "}) {
      EXPECT_EQ(help.find(mark), std::string::npos) << mark;
    }
  }
  // One sample of each case: a link to a known topic, a link broken over two lines whose anchor
  // has no topic, a link to another file, an empty last cell, and an item too long for one line.
  const std::string markdown =
      "### Slot 9: Demo, 1 word\n"
      "\n"
      "Sets **the** `FillByte`; see [Records](#records),\n"
      "[Worked\ncalls](#worked-calls) and [a file](other.md).\n"
      "\n"
      "| Word | Argument | Meaning |\n"
      "|---|---|---|\n"
      "| 1 | x | x − 1, world |\n"
      "| 2 | longer | |\n"
      "\n"
      "- an item that goes on and on and on and on and on and on and on and on and on\n"
      "- another\n";
  // Maps an anchor to its help topic. The empty string means there is none, and the link is then
  // reduced to its words, as with Worked calls below.
  const std::string text = cgahost::plainText(markdown, [](std::string_view anchor) {
    return anchor == "records" ? std::string("records") : std::string();
  });
  // The first text line has 73 columns, and "file" would have made it 78, so it wraps. Column
  // widths count characters, not bytes: "x − 1, world" gets 12 dashes though its minus sign takes
  // three bytes in UTF-8. The row with the empty cell has no trailing spaces, and the final
  // newline is dropped.
  EXPECT_EQ(text,
            "Slot 9: Demo, 1 word\n"
            "--------------------\n"
            "\n"
            "Sets the FillByte; see Records (cgahost help records), Worked calls and a\n"
            "file (other.md).\n"
            "\n"
            "  Word  Argument  Meaning\n"
            "  ----  --------  ------------\n"
            "  1     x         x − 1, world\n"
            "  2     longer\n"
            "\n"
            "- an item that goes on and on and on and on and on and on and on and on and\n"
            "  on\n"
            "- another");
}

// Checks that the printed list is operationList() unchanged, then looks up each operation and
// topic in it.
TEST_F(CgahostHelp, ListsEveryOperationOnceByGroupAndTheTopics) {
  const Result list = cgahost({"help"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.err, "");
  EXPECT_EQ(list.out, cgahost::operationList());
  for (const host::SlotInfo& info : host::slots()) {
    const std::string slot = std::to_string(info.slot);
    // Slot numbers are right-aligned in four columns: 32 gets two spaces before it, 0 gets three.
    // A number of more than four digits would wrap the unsigned subtraction.
    const std::string line =
        std::string(4 - slot.size(), ' ') + slot + " " + cgahost::scriptForm(info.slot) + "\n";
    const size_t at = list.out.find("\n" + line);
    EXPECT_NE(at, std::string::npos) << line;
    // If the first search failed, at + 1 wraps from npos to 0 and this searches the whole text
    // again, so a missing line is reported once, not also as a duplicate.
    EXPECT_EQ(list.out.find("\n" + line, at + 1), std::string::npos) << "twice: " << line;
  }
  for (const cgahost::HelpTopic& topic : cgahost::helpTopics()) {
    EXPECT_NE(list.out.find("\n  " + std::string(topic.name) + " "), std::string::npos)
        << topic.name;
  }
  EXPECT_NE(list.out.find("Call SLOT WORD..."), std::string::npos);
}

// An operation by name or by slot number; topics however a user writes
// them; Call is the raw call's topic.
TEST_F(CgahostHelp, OperationsBySlotAndTopicsAsUsersWriteThem) {
  const Result byName = cgahost({"help", "DrawBitmapRel"});
  ASSERT_EQ(byName.exitCode, 0) << byName.err;
  EXPECT_EQ(byName.out, cgahost::operationHelp(32) + "\n");
  EXPECT_TRUE(byName.out.starts_with(
      "DrawBitmapRel, slot 32\n\nIn a script:\n"
      "  DrawBitmapRel x\"IMAGE\" ROWS ROWBYTES DX DY LASTCOL LASTROW ORIENTATION\n"))
      << byName.out;
  EXPECT_EQ(cgahost({"help", "32"}).out, byName.out);
  // Slot 0 is an operation like the others, not a missing number.
  EXPECT_TRUE(cgahost({"help", "0"}).out.starts_with("OpenDisplay, slot 0\n"));
  EXPECT_NE(cgahost({"help", "OpenDisplay"}).out.find("OpenDisplay FACTOR\n"), std::string::npos)
      << "one argument in a script";

  // Each row lists spellings that must lead to the same topic: other case, a space or underscore
  // for the hyphen, no separator, singular for plural, American spelling, a leading "the".
  const struct {
    std::vector<const char*> typed;
    const char* starts;
  } topics[] = {
      {{"records", "Records"}, "Records\n=======\n"},
      {{"coordinates"}, "Coordinates\n-----------\n"},
      {{"colours", "colors", "Colours"}, "Colours\n-------\n"},
      {{"write-modes", "write modes", "Write_Modes"}, "Write modes\n"},
      {{"orientations", "orientation"}, "Orientations\n"},
      {{"stroke-symbols", "stroke symbols", "strokesymbols"}, "Stroke symbols\n"},
      {{"state", "the state"}, "The state\n"},
      {{"Call", "call"}, "Raw calls\n"},
      {{"script"}, "The script language\n"},
  };
  for (const auto& topic : topics) {
    for (const char* typed : topic.typed) {
      const Result r = cgahost({"help", typed});
      EXPECT_EQ(r.exitCode, 0) << typed << ": " << r.err;
      EXPECT_TRUE(r.out.starts_with(topic.starts)) << typed << ": " << r.out.substr(0, 80);
    }
  }
  // The first and last codes stand for the table. For a bitmap 8 wide and 2 high, code 7 takes
  // pixel (0, 0) to (1, 7).
  const std::string orientations = cgahost({"help", "orientations"}).out;
  for (const char* row : {"  0     (x, y)", "  7     (H − 1 − y, W − 1 − x)"}) {
    EXPECT_NE(orientations.find(row), std::string::npos) << row;
  }
  // Every topic of the reference has its section there.
  for (const cgahost::HelpTopic& topic : cgahost::helpTopics()) {
    // A topic may have no heading in the reference, and then there is no section to look up.
    if (topic.heading != nullptr) {
      EXPECT_FALSE(host::documentSection(topic.heading).empty()) << topic.heading;
    }
  }
}

// Suggestions cover a changed, missing or swapped letter and wrong case, for operations and topics
// alike. The complaint goes to standard error with exit code 1, and standard output stays empty.
TEST_F(CgahostHelp, WordsItDoesNotKnowGetTheNearestOne) {
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {
      {"SetColor", "cgahost: no operation or help topic 'SetColor' (did you mean SetColour?)"},
      {"drawline", "cgahost: no operation or help topic 'drawline' (did you mean DrawLine?)"},
      {"FilRect", "cgahost: no operation or help topic 'FilRect' (did you mean FillRect?)"},
      {"Recrods", "cgahost: no operation or help topic 'Recrods' (did you mean records?)"},
      {"52", "cgahost: no operation or help topic '52'"},
      {"Circle", "cgahost: no operation or help topic 'Circle'"},
  };
  for (const auto& c : cases) {
    const Result r = cgahost({"help", c.typed});
    EXPECT_EQ(r.exitCode, 1) << c.typed;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
    EXPECT_TRUE(r.err.ends_with("; cgahost help lists them\n")) << r.err;
  }
}

// The stroke symbols' table ends each symbol where the font leaves the pen.
TEST(CgahostHelpTopics, StrokeSymbolTableEndsWhereTheFontEnds) {
  // A named copy, because the regex iterators and their matches point into this string throughout
  // the loop below.
  const std::string table = std::string(host::documentSection("Stroke symbols"));
  // Groups: the code in hex, then x and y of the main set's end, then x and y of the larger set's.
  // The minus sign is an alternative of its own, not part of a character class, since it is
  // several bytes long and the regex matches byte by byte.
  const std::regex row(
      R"(\| ([0-9A-F]{2})h \| [^|]+ \| \((-?\d+|−\d+), (-?\d+|−\d+)\) \| [^|]+ \| \((-?\d+|−\d+), (-?\d+|−\d+)\) \|)");
  const auto number = [](std::string text) {
    // stoi knows only the ASCII hyphen, so the typographic minus is replaced first.
    if (text.starts_with("−")) text = "-" + text.substr(std::string("−").size());
    return std::stoi(text);
  };
  // Where a glyph's moves leave the pen.
  const auto end = [](int entry) {
    // The moves are relative, so their sum from (0, 0) is the final pen position. The end word is
    // tested before it is decoded and adds nothing.
    int x = 0, y = 0;
    for (size_t at = cga::StrokeFont.index[static_cast<size_t>(entry)];
         cga::StrokeFont.words[at] != cga::kStrokeEnd; ++at) {
      const uint16_t word = cga::StrokeFont.words[at];
      x += static_cast<int8_t>(word & 0xFF);
      // Bits 8 to 14 hold a signed 7-bit y move. They are shifted to the top of a byte so that the
      // cast takes bit 14 as the sign, then halved; bit 15 is masked off. The word 0x7F05 moves x
      // by 5 and y by -1: 0xFE as a signed byte is -2, and half of that is -1.
      y += static_cast<int8_t>((word >> 7) & 0xFE) >> 1;
    }
    return std::pair{x, y};
  };
  int rows = 0;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row);
       it != std::sregex_iterator(); ++it, ++rows) {
    const std::smatch& m = *it;
    const int code = std::stoi(m[1].str(), nullptr, 16);
    // Rows must run from code 0 without a gap; a row the regex cannot read would put the following
    // ones out of step.
    EXPECT_EQ(code, rows);
    EXPECT_EQ(end(code), std::pair(number(m[2]), number(m[3]))) << "main set, code " << code;
    EXPECT_EQ(end(cga::kLargeSymbolIndex + code), std::pair(number(m[4]), number(m[5])))
        << "larger set, code " << code;
  }
  // Codes 00h to 1Ah make 27 rows. Without this count, a table in which the regex matched nothing
  // would pass, as the loop would check nothing.
  EXPECT_EQ(rows, 0x1B);
}

}  // namespace
}  // namespace cgatest
