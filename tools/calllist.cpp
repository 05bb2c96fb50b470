// calllist SCRIPT OUT: turns a cgahost script into a call list (see
// host/dos/call_list.hpp) for hosts that cannot parse scripts. Input
// records are stored as they are; output records as zeroed bytes of the
// size the call writes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "cgahost/script.hpp"
#include "host/dos/call_list.hpp"
#include "host/slots.hpp"

namespace {

// Low byte first, whatever the byte order of the machine running the tool.
void PutWord(std::vector<uint8_t>& out, uint16_t w) {
  out.push_back(static_cast<uint8_t>(w));
  out.push_back(static_cast<uint8_t>(w >> 8));
}

// Gathers records and calls apart, since File() must put every record ahead of the first call.
// Records are only appended, so an index from AddRecord stays valid.
struct Builder {
  std::vector<std::vector<uint8_t>> records;
  std::vector<uint8_t> calls;
  uint16_t callCount = 0;

  uint16_t AddRecord(std::vector<uint8_t> bytes) {
    records.push_back(std::move(bytes));
    return static_cast<uint16_t>(records.size() - 1);
  }
  void Word(uint16_t tag, uint16_t value) {
    PutWord(calls, tag);
    PutWord(calls, value);
  }
  // Writes the slot number and its word count, then a tag and a value for each argument word. A
  // raw statement supplies its words itself, so the argument declarations are not consulted.
  void Add(const cgahost::Statement& s) {
    const host::SlotInfo& slot = host::slots()[static_cast<size_t>(s.slot)];
    PutWord(calls, static_cast<uint16_t>(s.slot));
    PutWord(calls, static_cast<uint16_t>(slot.words));
    ++callCount;
    if (s.raw) {
      for (uint16_t w : s.words) Word(calllist::kLiteral, w);
      return;
    }
    // Counts inputs, not arguments, because an output takes nothing from the script: for input
    // pointer, output pointer, number, the number is inputs[1].
    size_t next = 0;
    for (const host::ArgumentDecl& arg : slot.args) {
      if (arg.isPointer()) {
        const uint16_t record = arg.isOutput()
                                    ? AddRecord(std::vector<uint8_t>(arg.outputBytes(), 0))
                                    : AddRecord(s.inputs[next++].bytes);
        // A far pointer fills two words, segment before offset; both name the same record, whose
        // address is not known here.
        Word(calllist::kRecordSegment, record);
        Word(calllist::kRecordOffset, record);
      } else {
        Word(calllist::kLiteral, static_cast<uint16_t>(s.inputs[next++].number));
      }
    }
  }

  std::vector<uint8_t> File() const {
    std::vector<uint8_t> out(calllist::kMagic, calllist::kMagic + 4);
    PutWord(out, static_cast<uint16_t>(records.size()));
    for (const std::vector<uint8_t>& r : records) {
      PutWord(out, static_cast<uint16_t>(r.size()));
      out.insert(out.end(), r.begin(), r.end());
      // Padding keeps the next word at an even offset, but the stored size leaves it out: a 3-byte
      // record stores 3 and occupies 4 bytes.
      if (r.size() % 2 != 0) out.push_back(0);
    }
    PutWord(out, callCount);
    out.insert(out.end(), calls.begin(), calls.end());
    return out;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: calllist SCRIPT OUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read the script\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  const cgahost::ParsedScript script = cgahost::parseScript(text.str());
  for (const cgahost::ScriptError& e : script.errors) {
    std::cerr << argv[1] << ":" << e.line << ": " << e.reason << "\n";
  }
  // Stops only after all errors are printed, and before the output file is opened, so a bad script
  // leaves an existing one untouched.
  if (!script.ok()) return 1;
  Builder builder;
  for (const cgahost::Statement& s : script.statements) builder.Add(s);
  const std::vector<uint8_t> file = builder.File();
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Also catches a failed open, as the stream stays in its failed state through the write.
  if (!out) {
    std::cerr << argv[2] << ": cannot write the call list\n";
    return 1;
  }
  return 0;
}
