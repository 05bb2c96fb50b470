// docs/host-interface.md against the driver: one section per slot of the
// slot list with its number, word count and words in push order; the
// built-in slot reference gives each section as the document has it; the
// load module and resident size are this build's; the memory the document
// says OpenDisplay needs is what it needs; and the worked calls, played
// on the driver, give every byte they show.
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
    for (const host::ArgSpec& a : slot.args) {
      if (a.isPointer()) {
        expected.push_back(a.name + " (segment)");
        expected.push_back(a.name + " (offset)");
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
  EXPECT_EQ(host::HostInterfaceDocument(), Document()) << "the built-in copy is out of date";
  const std::vector<SlotSection> sections = SlotSections();
  ASSERT_EQ(sections.size(), host::slots().size());
  for (size_t i = 0; i < sections.size(); ++i) {
    const std::string& name = host::slots()[i].name;
    EXPECT_EQ(host::SlotReference(name), sections[i].text()) << name;
  }
  for (const char* notASlot : {"", "drawline", "DrawLines", "Slot", "28"}) {
    EXPECT_EQ(host::SlotReference(notASlot), "") << notASlot;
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

// OpenDisplay obtains both blocks with the largest free block the header
// and the document give, CGA_FREE_PARAGRAPHS_NEEDED, and reports no memory
// with one paragraph less.
struct MemoryCase {
  uint16_t factor;
  int short_;  // paragraphs fewer than needed
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
  *os << "factor " << c.factor << ", " << c.short_ << " paragraphs short";
}

class MemoryNeeds : public DriverTest, public ::testing::WithParamInterface<MemoryCase> {
 protected:
  // Leaves exactly `paragraphs` free above a block that takes the rest.
  void LeaveFree(uint16_t paragraphs) {
    const sim::DosReply probe = pc().dos().allocate(0xFFFF);
    ASSERT_FALSE(probe.ok);
    ASSERT_GT(probe.bx, paragraphs);
    ASSERT_TRUE(pc().dos().allocate(static_cast<uint16_t>(probe.bx - paragraphs - 1)).ok);
    ASSERT_EQ(pc().dos().allocate(0xFFFF).bx, paragraphs);
  }
};

TEST_P(MemoryNeeds, OpenDisplayNeedsTheLargestFreeBlockTheDocumentGives) {
  const MemoryCase c = GetParam();
  Load();
  LeaveFree(static_cast<uint16_t>(CGA_FREE_PARAGRAPHS_NEEDED(c.factor) - c.short_));
  const host::Outcome out = h().invoke("OpenDisplay", {c.factor});
  EXPECT_EQ(out.value("status"), c.short_ == 0 ? CGA_STATUS_OK : CGA_STATUS_NO_MEMORY);
}

INSTANTIATE_TEST_SUITE_P(Factors, MemoryNeeds,
                         ::testing::Values(MemoryCase{1, 0}, MemoryCase{1, 1}, MemoryCase{4, 0},
                                           MemoryCase{4, 1}, MemoryCase{103, 0},
                                           MemoryCase{103, 1}));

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
      for (const host::ArgSpec& a : info.args) {
        if (a.isOutput())
          records.push_back({sim::linear(pushed[w], pushed[w + 1]), a.outputSize()});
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
