// docs/host-interface.md against the driver: one section per slot of the
// slot list with its number, word count and words in push order; the
// built-in slot reference gives each section as the document has it; the
// load module and resident size are this build's; the memory the document
// says OpenDisplay needs is what it needs, and SaveBuffer lands where its
// rule says; each mistake it tables names tests that run on both drivers;
// and the worked calls, played on the driver, give every byte they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/emulator_backend.hpp"
#include "host/mz.hpp"
#include "host/slot_reference.hpp"
#include "host/slots.hpp"
#include "include/cgadrv.h"
#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

const std::string& Document() {
  static const std::string text = [] {
    std::ifstream in(CGA_SOURCE_DIR "/docs/host-interface.md");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool IsSectionEnd(const std::string& line) {
  return line.starts_with("## ") || line.starts_with("### ");
}

struct SlotSection {
  int slot = -1;
  std::string name;
  int words = -1;
  std::vector<std::string> lines;  // heading first, no blank lines at the end
  std::string text() const {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
  }
};

// The sections whose heading is "### Slot N: Name, W words", in document
// order.
std::vector<SlotSection> SlotSections() {
  static const std::regex heading(R"(### Slot (\d+): (\w+), (\d+) words?)");
  std::vector<SlotSection> sections;
  const std::vector<std::string> lines = Lines(Document());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("### Slot ")) continue;
    SlotSection s;
    std::smatch m;
    if (std::regex_match(lines[i], m, heading)) {
      s.slot = std::stoi(m[1]);
      s.name = m[2];
      s.words = std::stoi(m[3]);
    }
    s.lines.push_back(lines[i]);
    for (size_t j = i + 1; j < lines.size() && !IsSectionEnd(lines[j]); ++j) {
      s.lines.push_back(lines[j]);
    }
    while (s.lines.back().empty()) s.lines.pop_back();
    sections.push_back(std::move(s));
  }
  return sections;
}

// The stack a call may use below its return address is the one the host
// library gives it.
TEST(HostInterfaceDocument, StatesTheHostsStackACallMayUse) {
  std::string text = Document();
  std::replace(text.begin(), text.end(), '\n', ' ');
  const std::regex stated(
      R"(A host gives each call ([0-9,]+) bytes of free stack below the return)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, stated));
  std::string digits = m[1];
  std::erase(digits, ',');
  EXPECT_EQ(std::stoul(digits), host::kCallStackBytes);
}

TEST(HostInterfaceDocument, HasOneSectionPerSlotWithItsNumberNameAndWordCount) {
  const std::vector<SlotSection> sections = SlotSections();
  ASSERT_EQ(sections.size(), host::slots().size()) << "slot sections in docs/host-interface.md";
  for (size_t i = 0; i < sections.size(); ++i) {
    const host::SlotInfo& slot = host::slots()[i];
    EXPECT_EQ(sections[i].slot, slot.slot) << sections[i].lines[0];
    EXPECT_EQ(sections[i].name, slot.name) << sections[i].lines[0];
    EXPECT_EQ(sections[i].words, slot.words)
        << sections[i].lines[0] << ": " << slot.name << " takes " << slot.words << " words";
  }
}

// "| 3 | text (offset) | ... |" gives "text (offset)"; other lines nothing.
std::string ArgumentOfRow(const std::string& line, int row) {
  const std::string prefix = "| " + std::to_string(row) + " | ";
  if (!line.starts_with(prefix)) return {};
  const size_t end = line.find(" |", prefix.size());
  return end == std::string::npos ? std::string() : line.substr(prefix.size(), end - prefix.size());
}

TEST(HostInterfaceDocument, ListsEachSlotsWordsInPushOrderUnderTheSlotListsNames) {
  const std::vector<SlotSection> sections = SlotSections();
  ASSERT_EQ(sections.size(), host::slots().size());
  for (size_t i = 0; i < sections.size(); ++i) {
    const host::SlotInfo& slot = host::slots()[i];
    SCOPED_TRACE(slot.name);
    std::vector<std::string> expected;
    for (const host::ArgumentDecl& a : slot.args) {
      if (a.isPointer()) {
        expected.push_back(std::string(a.name) + " (segment)");
        expected.push_back(std::string(a.name) + " (offset)");
      } else {
        expected.push_back(a.name);
      }
    }
    std::vector<std::string> rows;
    for (const std::string& line : sections[i].lines) {
      const std::string argument = ArgumentOfRow(line, static_cast<int>(rows.size()) + 1);
      if (!argument.empty()) rows.push_back(argument);
    }
    EXPECT_EQ(rows, expected);
    if (slot.words == 0) {
      EXPECT_NE(sections[i].text().find("No argument words."), std::string::npos);
    }
  }
}

TEST(SlotReference, GivesEachSlotsSectionAsTheDocumentHasIt) {
  EXPECT_EQ(host::hostInterfaceDocument(), Document()) << "the built-in copy is out of date";
  const std::vector<SlotSection> sections = SlotSections();
  ASSERT_EQ(sections.size(), host::slots().size());
  for (size_t i = 0; i < sections.size(); ++i) {
    const std::string& name = host::slots()[i].name;
    EXPECT_EQ(host::slotReference(name), sections[i].text()) << name;
  }
  for (const char* notASlot : {"", "drawline", "DrawLines", "Slot", "28"}) {
    EXPECT_EQ(host::slotReference(notASlot), "") << notASlot;
  }
}

uint32_t Figure(const std::string& digits) {
  std::string plain;
  std::copy_if(digits.begin(), digits.end(), std::back_inserter(plain),
               [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  return static_cast<uint32_t>(std::stoul(plain));
}

TEST(HostInterfaceDocument, GivesThisBuildsLoadModuleAndResidentSize) {
  const std::string flat = std::regex_replace(Document(), std::regex(R"(\s+)"), " ");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(flat, m,
                                std::regex(R"(This build's load module has ([0-9,]+) bytes and )"
                                           R"(its resident size is ([0-9,]+) paragraphs )"
                                           R"(\(([0-9,]+) bytes\))")))
      << "docs/host-interface.md no longer gives the sizes of this build";
  const std::vector<uint8_t> file = host::readDriverFile(CGA_DRIVER_FILE);
  const size_t moduleBytes = host::parseMz(file).loadModule.size();
  const std::unique_ptr<host::Backend> backend = host::makeEmulatorBackend(file);
  host::Host h(*backend);
  host::LoadOptions quiet;
  quiet.magic = CGA_MAGIC_QUIET;
  const uint16_t resident = h.load(quiet).ax;
  EXPECT_EQ(Figure(m[1]), moduleBytes) << "write the driver file's load module size there";
  EXPECT_EQ(Figure(m[2]), resident) << "write the resident size the load entry returns there";
  EXPECT_EQ(Figure(m[3]), 16u * resident);
}

// The rows of the table of the largest free block OpenDisplay needs: the
// factor, N, P and the paragraphs needed ("none" entries count 0).
struct MemoryRow {
  uint16_t factor = 0;
  uint32_t entries = 0;
  uint32_t tableParagraphs = 0;
  uint32_t needed = 0;
};

void PrintTo(const MemoryRow& r, std::ostream* os) {
  *os << "factor " << r.factor;
}

std::vector<MemoryRow> MemoryRows() {
  static const std::regex row(
      R"(\| (\d+)[^|]* \| (none|[0-9,]+) \| ([0-9,]+) \| ([0-9,]+) paragraphs \|)");
  std::vector<MemoryRow> rows;
  bool inTable = false;
  for (const std::string& line : Lines(Document())) {
    if (line.starts_with("| Largest zoom factor F |")) inTable = true;
    if (!inTable) continue;
    if (!line.starts_with("|")) break;
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    rows.push_back({static_cast<uint16_t>(Figure(m[1])), m[2] == "none" ? 0u : Figure(m[2]),
                    Figure(m[3]), Figure(m[4])});
  }
  return rows;
}

TEST(HostInterfaceDocument, TablesTheMemoryOfFactorsOneFourOneHundredTwoAndThree) {
  std::vector<uint16_t> factors;
  for (const MemoryRow& r : MemoryRows()) factors.push_back(r.factor);
  EXPECT_EQ(factors, (std::vector<uint16_t>{1, 4, 102, 103}));
}

// Each row against cgadrv.h and against the driver: with exactly the
// largest free block the row gives, OpenDisplay holds a table of P
// paragraphs and SaveBuffer with status 0; with one paragraph less it
// reports no memory.
class MemoryNeeds : public DriverTest, public ::testing::WithParamInterface<MemoryRow> {};

TEST_P(MemoryNeeds, AreTheDocumentsFiguresForTheFactor) {
  const MemoryRow r = GetParam();
  EXPECT_EQ(r.entries, r.factor == 1 ? 0 : CGA_SCALE_TABLE_ENTRIES(r.factor));
  EXPECT_EQ(r.tableParagraphs, CGA_SCALE_TABLE_PARAGRAPHS(r.factor));
  EXPECT_EQ(r.needed, CGA_FREE_PARAGRAPHS_NEEDED(r.factor));
  for (const uint32_t shortBy : {0u, 1u}) {
    SCOPED_TRACE(shortBy == 0 ? "exactly the block needed" : "one paragraph less");
    host::Host h(*backend_);
    h.load();
    sim::Pc& machine = h.pc();
    const sim::DosReply probe = machine.dos().allocate(0xFFFF);
    ASSERT_GT(probe.bx, r.needed);
    ASSERT_TRUE(
        machine.dos().allocate(static_cast<uint16_t>(probe.bx - r.needed + shortBy - 1)).ok);
    ASSERT_EQ(machine.dos().allocate(0xFFFF).bx, r.needed - shortBy);
    const host::Outcome out = h.invoke("OpenDisplay", {r.factor});
    EXPECT_EQ(out.value("status"), shortBy == 0 ? CGA_STATUS_OK : CGA_STATUS_NO_MEMORY);
    EXPECT_TRUE(machine.guard().faults().empty());
    if (shortBy != 0) continue;
    std::vector<uint32_t> sizes;
    for (uint16_t segment : machine.driverBlocks()) {
      sizes.push_back(machine.memory().read16(static_cast<uint16_t>(segment - 1), 3));
    }
    std::sort(sizes.begin(), sizes.end());
    std::vector<uint32_t> expected = {CGA_SAVE_BUFFER_PARAGRAPHS};
    if (r.tableParagraphs != 0) expected.push_back(r.tableParagraphs);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sizes, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(DocumentRows, MemoryNeeds, ::testing::ValuesIn(MemoryRows()));

// "Where SaveBuffer lands": the segments the rule gives from the end of
// the largest free block, for memory that ends at A000h and lower, at
// factors 1 and 4.
TEST_F(DriverTest, SaveBufferAndTheTableLandWhereTheDocumentsRuleSays) {
  for (const unsigned freeKb : {0u, 300u, 100u}) {
    for (const uint16_t factor : {1, 4}) {
      SCOPED_TRACE("free KB " + std::to_string(freeKb) + ", factor " + std::to_string(factor));
      host::Host h(*backend_, host::HostConfig{freeKb, true});
      h.load();
      uint32_t end = 0, largest = 0;
      for (const sim::MemoryBlock& b : h.pc().dos().blocks()) {
        if (b.owner == 0 && b.size > largest) {
          largest = b.size;
          end = uint32_t{b.segment} + b.size;
        }
      }
      if (freeKb == 0) {
        EXPECT_EQ(end, 0xA000u);
      }
      const uint32_t p = CGA_SCALE_TABLE_PARAGRAPHS(factor);
      const uint32_t saveBuffer = p == 0 ? end - 1025 : end - p - 1027;
      EXPECT_EQ(h.invoke("OpenDisplay", {factor}).value("segment"), saveBuffer);
      if (p != 0) {
        const std::vector<uint16_t>& blocks = h.pc().driverBlocks();
        EXPECT_NE(std::find(blocks.begin(), blocks.end(), end - p - 1), blocks.end());
      }
      EXPECT_TRUE(h.pc().guard().faults().empty());
    }
  }
}

// ---- The mistakes a host makes --------------------------------------------

// The test names in the last column of the table of "## Mistakes a host
// makes", one list a row.
std::vector<std::vector<std::string>> MistakeTests() {
  std::vector<std::vector<std::string>> rows;
  bool inSection = false;
  for (const std::string& line : Lines(Document())) {
    if (line.starts_with("## ")) inSection = line == "## Mistakes a host makes";
    if (!inSection || !line.starts_with("| ") || line.starts_with("| Mistake")) continue;
    const std::string tests = line.substr(line.rfind(" | ") + 3);
    std::vector<std::string> names;
    static const std::regex name(R"(`([A-Za-z0-9_/]+\.[A-Za-z0-9_]+)`)");
    for (std::sregex_iterator it(tests.begin(), tests.end(), name), end; it != end; ++it) {
      names.push_back((*it)[1]);
    }
    rows.push_back(names);
  }
  return rows;
}

// This program holds the driver tests, which ctest runs on both drivers:
// each test a row names is one of its own.
TEST(HostInterfaceDocument, BacksEachMistakeWithTestsThatRunOnBothDrivers) {
  const std::vector<std::vector<std::string>> rows = MistakeTests();
  EXPECT_GE(rows.size(), 9u);
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (const std::vector<std::string>& names : rows) {
    EXPECT_FALSE(names.empty()) << "a mistake without a test";
    for (const std::string& name : names) {
      bool found = false;
      for (int i = 0; i < unit.total_test_suite_count() && !found; ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count() && !found; ++j) {
          const std::string full = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
          found = full == name || full.starts_with(name + "/");
        }
      }
      EXPECT_TRUE(found) << name << " is no driver test";
    }
  }
}

// ---- The worked calls -----------------------------------------------------

// The lines of the fenced blocks of the section "## Worked calls".
std::vector<std::string> WorkedCallLines() {
  std::vector<std::string> out;
  bool inSection = false, inBlock = false;
  for (const std::string& line : Lines(Document())) {
    if (line.starts_with("## ")) inSection = line == "## Worked calls";
    if (!inSection) continue;
    if (line.starts_with("```")) {
      inBlock = !inBlock;
    } else if (inBlock) {
      out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream in(line.substr(0, line.find(';')));
  for (std::string t; in >> t;) tokens.push_back(t);
  return tokens;
}

bool IsHexByte(const std::string& t) {
  return t.size() == 2 && std::isxdigit(static_cast<unsigned char>(t[0])) &&
         std::isxdigit(static_cast<unsigned char>(t[1]));
}

// The listings are played in document order: pushes gather words, a call
// makes it, a stack picture is checked against the words of the call
// before it, and a memory dump against memory as it is then.
TEST_F(DriverTest, WorkedCallsGiveTheBytesTheDocumentShows) {
  Load(CGA_MAGIC_QUIET);
  const uint16_t ds = host::kHostPsp;
  const std::regex push(R"(push (DS|[0-9A-F]+h))");
  const std::regex call(R"(call far \[entry (\d+)\])");
  const std::regex dump(R"((DS|[0-9A-F]{4}):([0-9A-F]{4}))");
  const std::regex stack(R"(SP\+(\d+))");
  std::vector<uint16_t> pushed, lastCall;
  std::map<uint16_t, uint8_t> frameShown;  // video memory offsets the listings show
  int calls = 0, checkedBytes = 0;
  for (const std::string& line : WorkedCallLines()) {
    SCOPED_TRACE(line);
    const std::vector<std::string> t = Tokens(line);
    if (t.empty()) continue;
    std::smatch m;
    std::string code;  // the tokens before the comment, one space apart
    for (const std::string& token : t) code += (code.empty() ? "" : " ") + token;
    if (std::regex_match(code, m, push)) {
      const std::string v = m[1];
      pushed.push_back(v == "DS" ? ds : static_cast<uint16_t>(std::stoul(v, nullptr, 16)));
    } else if (std::regex_match(code, m, call)) {
      const int slot = std::stoi(m[1]);
      const host::SlotInfo& info = host::slots()[static_cast<size_t>(slot)];
      ASSERT_EQ(static_cast<int>(pushed.size()), info.words) << info.name;
      // The records the call writes, from the pointers pushed for them.
      std::vector<sim::AddressRange> records;
      size_t w = 0;
      for (const host::ArgumentDecl& a : info.args) {
        if (a.isOutput())
          records.push_back({sim::linear(pushed[w], pushed[w + 1]), a.outputBytes()});
        w += static_cast<size_t>(a.words());
      }
      h().callSlot(slot, pushed, records);
      lastCall = pushed;
      pushed.clear();
      ++calls;
    } else if (std::regex_match(t[0], m, stack)) {
      const size_t at = std::stoul(m[1]);
      ASSERT_EQ(t.size(), 3u);
      if (at < 4) continue;  // the return address is the host's
      const size_t k = (at - 4) / 2;
      ASSERT_LT(k, lastCall.size()) << "the stack picture shows more words than were pushed";
      const uint16_t word = lastCall[lastCall.size() - 1 - k];
      if (IsHexByte(t[1])) {
        EXPECT_EQ(std::stoul(t[1], nullptr, 16), word & 0xFFu);
      }
      if (IsHexByte(t[2])) {
        EXPECT_EQ(std::stoul(t[2], nullptr, 16), word >> 8u);
      }
    } else if (std::regex_match(t[0], m, dump)) {
      const uint16_t segment =
          m[1] == "DS" ? ds : static_cast<uint16_t>(std::stoul(m[1], nullptr, 16));
      auto offset = static_cast<uint16_t>(std::stoul(m[2], nullptr, 16));
      for (size_t i = 1; i < t.size(); ++i, ++offset, ++checkedBytes) {
        ASSERT_TRUE(IsHexByte(t[i]));
        const auto shown = static_cast<uint8_t>(std::stoul(t[i], nullptr, 16));
        EXPECT_EQ(pc().memory().read8(segment, offset), shown)
            << std::hex << segment << ":" << offset;
        if (segment == 0xB800) frameShown[offset] = shown;
      }
    } else {
      ADD_FAILURE() << "a line the listings do not use";
    }
  }
  EXPECT_EQ(calls, 5);
  EXPECT_GT(checkedBytes, 200);
  // "Every other byte still 0": the frame holds nothing the listings do
  // not show.
  const Frame frame = h().frame();
  for (size_t i = 0; i < frame.size(); ++i) {
    if (frame[i] != 0) {
      EXPECT_TRUE(frameShown.contains(static_cast<uint16_t>(i))) << i;
    }
  }
}

}  // namespace
}  // namespace cgatest
