/*
 * Turns a string of bytes into a sequence of driver calls, writes such a sequence back as bytes,
 * and runs it against an emulated machine. Decode and Encode share one format and both walk the
 * argument table from host::slots(), so a change to Reader or DecodeRecord needs its mirror in
 * Writer or EncodeRecord. Run loads the driver, places each call's records in memory, makes the
 * call and stops at the first host error, guard fault or failed check, naming the call's index.
 */
#include "fuzz/call_sequence.hpp"

#include <algorithm>
#include <iterator>

#include "host/hex.hpp"
#include "host/host.hpp"
#include "host/slots.hpp"

namespace fuzz {
namespace {

// Memory left free once the driver is loaded: mostly all of it, sometimes
// so little that its buffers do not fit.
constexpr unsigned kFreeKbChoices[] = {0, 0, 0, 0, 4, 16, 48, 64};

// Where the host may place a record, all in memory it owns: its own block
// (below its stack), the top of a segment in upper memory, so that the
// record runs on at offset 0 of the same segment, and the last paragraph
// of the address space, so that it wraps round to address 0.
enum class Place : uint8_t { HostBlock, SegmentEnd, MegabyteWrap, Raw, Count };

// A number argument is one byte for the small values most calls draw with
// (-48 to 191), or a prefix byte and any word.
constexpr uint8_t kWordPrefix = 0xF0;
constexpr int kSmallBias = 0x30;

constexpr uint16_t kHostRecordSegment = 0x0200;
constexpr uint16_t kHostRecordSpan = 0xA000;
constexpr uint16_t kUpperSegment = 0xF000;
constexpr uint16_t kTopSegment = 0xFFFF;

// A string's length takes one byte of the input, other records' two.
bool IsText(const host::ArgumentDecl& arg) {
  return arg.shown() == host::Shown::LengthPrefixedText ||
         arg.shown() == host::Shown::NulTerminatedText;
}

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> data) : data_(data) {}
  bool done() const { return pos_ >= data_.size(); }
  // Past the end of the input every byte reads as 0, so a call cut short still gets all its
  // arguments.
  uint8_t byte() { return done() ? 0 : data_[pos_++]; }
  uint16_t word() {
    // The low byte is read in its own statement because C++ leaves the operand order of |
    // unspecified.
    const uint16_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
  }
  uint16_t number() {
    const uint8_t b = byte();
    // Byte 0x35 gives 5; byte 0x00 gives -48, carried as the word 0xFFD0.
    return b >= kWordPrefix ? word() : static_cast<uint16_t>(b - kSmallBias);
  }
  std::vector<uint8_t> bytes(size_t n) {
    // The count is cut to the input left, so a record can come out shorter than its encoded
    // length.
    n = std::min(n, data_.size() - std::min(pos_, data_.size()));
    std::vector<uint8_t> out(data_.begin() + static_cast<ptrdiff_t>(pos_),
                             data_.begin() + static_cast<ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
  }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

Record DecodeRecord(Reader& in, const host::ArgumentDecl& arg) {
  Record r;
  r.output = arg.isOutput();
  r.size = arg.outputBytes();
  // Dropping one from the modulus excludes Raw only while Raw stays the last value before Count.
  const int places = static_cast<int>(Place::Count) - (r.output ? 1 : 0);  // outputs are never raw
  const auto place = static_cast<Place>(in.byte() % places);
  const uint16_t a = in.word();
  switch (place) {
    case Place::HostBlock:
      r.segment = kHostRecordSegment;
      r.offset = static_cast<uint16_t>(a % kHostRecordSpan);
      break;
    case Place::SegmentEnd:
      // Bits 8 to 11 pick one of sixteen segments from 0xF000 down to 0xE100, and the low byte is
      // the distance from the segment's end: 0x0203 gives 0xEE00:0xFFFC.
      r.segment = static_cast<uint16_t>(kUpperSegment - ((a >> 8) & 0x0F) * 0x100);
      r.offset = static_cast<uint16_t>(0xFFFF - (a & 0xFF));
      break;
    case Place::MegabyteWrap:
      r.segment = kTopSegment;
      // Offsets below 0x10 start in the last paragraph; from 0x10 on, the start itself is already
      // past the wrap.
      r.offset = static_cast<uint16_t>(a & 0x1FF);
      break;
    case Place::Raw:
    case Place::Count:
      // A raw pointer takes two words of input and carries no bytes, so the call reads whatever
      // memory holds there.
      r.raw = true;
      r.segment = a;
      r.offset = in.word();
      return r;
  }
  if (!r.output) {
    const size_t length = IsText(arg) ? in.byte() : in.word() % (kMaxRecordBytes + 1);
    r.bytes = in.bytes(length);
  }
  return r;
}

class Writer {
 public:
  void byte(unsigned b) { out.push_back(static_cast<uint8_t>(b)); }
  void word(unsigned w) {
    byte(w & 0xFF);
    byte(w >> 8 & 0xFF);
  }
  void number(uint16_t w) {
    // 191 becomes the single byte 0xEF, while 200 would need 0xF8, which lies in the prefix range,
    // and so is written as 0xF0, 0xC8, 0x00.
    const int small = static_cast<int16_t>(w) + kSmallBias;
    if (small >= 0 && small < kWordPrefix) {
      byte(static_cast<unsigned>(small));
    } else {
      byte(kWordPrefix);
      word(w);
    }
  }
  std::vector<uint8_t> out;
};

// The place is not stored in the record but recovered from its segment, which works because the
// three placed kinds use segments that do not overlap. Raw is tested first, since a raw segment
// may equal one of them.
void EncodeRecord(Writer& out, const Record& r, const host::ArgumentDecl& arg) {
  if (r.raw) {
    out.byte(static_cast<unsigned>(Place::Raw));
    out.word(r.segment);
    out.word(r.offset);
    return;
  }
  if (r.segment == kHostRecordSegment) {
    out.byte(static_cast<unsigned>(Place::HostBlock));
    out.word(r.offset);
  } else if (r.segment == kTopSegment) {
    out.byte(static_cast<unsigned>(Place::MegabyteWrap));
    out.word(r.offset);
  } else {
    out.byte(static_cast<unsigned>(Place::SegmentEnd));
    // Reverses the SegmentEnd arithmetic: 0xEE00:0xFFFC gives 2 in the high byte and 3 in the low
    // one.
    out.word(static_cast<unsigned>((kUpperSegment - r.segment) / 0x100) << 8 | (0xFFFF - r.offset));
  }
  if (r.output) return;
  if (IsText(arg)) {
    out.byte(static_cast<unsigned>(r.bytes.size()));
  } else {
    out.word(static_cast<unsigned>(r.bytes.size()));
  }
  for (uint8_t b : r.bytes) out.byte(b);
}

// The linear ranges of `size` bytes from segment:offset, the offset
// wrapping within the segment as the driver addresses them.
std::vector<sim::AddressRange> SegmentRanges(uint16_t segment, uint16_t offset, unsigned size) {
  // Six bytes at offset 0xFFFC split into four up to the segment's end and two at its offset 0.
  const unsigned toEnd = 0x10000u - offset;
  if (size <= toEnd) return {{sim::linear(segment, offset), size}};
  return {{sim::linear(segment, offset), toEnd}, {sim::linear(segment, 0), size - toEnd}};
}

// Outputs are zeroed, so no value from an earlier call remains in them. A raw record has no bytes,
// so nothing is written for it.
void Fill(sim::Memory& m, const Record& r) {
  if (r.output) {
    for (unsigned i = 0; i < r.size; ++i)
      m.write8(r.segment, static_cast<uint16_t>(r.offset + i), 0);
    return;
  }
  for (size_t i = 0; i < r.bytes.size(); ++i) {
    m.write8(r.segment, static_cast<uint16_t>(r.offset + i), r.bytes[i]);
  }
}

}  // namespace

// Accepts any input: choices are reduced by a modulus and missing bytes read as 0. Empty input
// gives a case with no calls and all memory free.
Case Decode(std::span<const uint8_t> input) {
  Reader in(input);
  Case c;
  c.freeKb = kFreeKbChoices[in.byte() % std::size(kFreeKbChoices)];
  while (!in.done() && c.calls.size() < kMaxCalls) {
    Call call;
    call.slot = in.byte() % host::kSlotCount;
    for (const host::ArgumentDecl& arg : host::slots()[static_cast<size_t>(call.slot)].args) {
      if (!arg.isPointer()) {
        call.words.push_back(in.number());
        continue;
      }
      Record r = DecodeRecord(in, arg);
      // Segment goes before offset, and records keep the order of the pointer arguments; Encode
      // relies on both when it steps through words and records.
      call.words.push_back(r.segment);
      call.words.push_back(r.offset);
      call.records.push_back(std::move(r));
    }
    c.calls.push_back(std::move(call));
  }
  return c;
}

// The result decodes to the same case for anything Decode made, but need not repeat the original
// bytes: a small number read through the prefix comes back as one byte.
std::vector<uint8_t> Encode(const Case& c) {
  Writer out;
  // A size not in the list gives index 8, which Decode reduces to 0, all memory free.
  const auto choice = std::find(std::begin(kFreeKbChoices), std::end(kFreeKbChoices), c.freeKb);
  out.byte(static_cast<unsigned>(choice - std::begin(kFreeKbChoices)));
  for (const Call& call : c.calls) {
    out.byte(static_cast<unsigned>(call.slot));
    size_t word = 0;
    size_t record = 0;
    for (const host::ArgumentDecl& arg : host::slots()[static_cast<size_t>(call.slot)].args) {
      if (arg.isPointer()) {
        EncodeRecord(out, call.records[record++], arg);
        word += 2;
      } else {
        out.number(call.words[word++]);
      }
    }
  }
  return out.out;
}

std::string Describe(const Call& call) {
  std::string text = host::slots()[static_cast<size_t>(call.slot)].name;
  for (uint16_t w : call.words) text += " " + host::hex(w, 4);
  for (const Record& r : call.records) {
    text += " " + host::hex(r.segment, 4) + ":" + host::hex(r.offset, 4);
    if (r.output) {
      text += "[out " + std::to_string(r.size) + "]";
    } else if (!r.raw) {
      text += "[" + std::to_string(r.bytes.size()) + "]";
    }
  }
  return text;
}

std::string Describe(const Case& c) {
  std::string text =
      "free " + (c.freeKb == 0 ? std::string("all") : std::to_string(c.freeKb) + " KB") + "\n";
  for (size_t i = 0; i < c.calls.size(); ++i) {
    text += std::to_string(i) + ": " + Describe(c.calls[i]) + "\n";
  }
  return text;
}

std::optional<std::string> CheckWork(uint64_t instructions) {
  if (instructions <= kInstructionBound) return std::nullopt;
  return "the call ran " + std::to_string(instructions) + " instructions, more than its bound of " +
         std::to_string(kInstructionBound);
}

std::unique_ptr<host::EmulatorBackend> MakeCountingEmulator(const std::string& driverFile) {
  host::EmulatorOptions options;
  // One more than the largest count CheckWork accepts.
  options.instructionBudget = kInstructionBound + 1;
  options.countInstructions = true;
  return host::makeEmulatorBackendFromFile(driverFile, options);
}

std::optional<Finding> Run(const Case& c, host::Backend& backend, const CallCheck& check) {
  host::Host h(backend, {c.freeKb, true});
  try {
    h.load();
  } catch (const host::HostError& e) {
    // The last field marks a failed load, which index 0 alone would not tell from a failure of the
    // first call.
    return Finding{0, std::string("load: ") + e.what(), true};
  }
  sim::Pc& pc = h.pc();
  // Faults recorded during loading are dropped here, or the first call would be blamed for them.
  pc.guard().clearFaults();
  for (size_t i = 0; i < c.calls.size(); ++i) {
    const Call& call = c.calls[i];
    // Only output records are listed as writable for the call; input records are filled but not
    // listed.
    std::vector<sim::AddressRange> writable;
    for (const Record& r : call.records) {
      Fill(pc.memory(), r);
      if (r.output) {
        for (const sim::AddressRange& range : SegmentRanges(r.segment, r.offset, r.size)) {
          writable.push_back(range);
        }
      }
    }
    try {
      h.callSlot(call.slot, call.words, std::move(writable));
    } catch (const host::HostError& e) {
      return Finding{i, e.what()};
    }
    // Looking after each call ties a fault to the call that caused it.
    if (!pc.guard().faults().empty()) return Finding{i, pc.guard().faults().front().describe()};
    // The check is optional, and sees only calls that ended without a host error or a fault.
    if (check) {
      if (std::optional<std::string> failure = check(call)) return Finding{i, *failure};
    }
  }
  return std::nullopt;
}

}  // namespace fuzz
