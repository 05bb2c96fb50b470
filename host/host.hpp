// The host program's side of the driver: it loads a driver image into
// memory it got from DOS, applies the relocations, far-calls the load entry,
// places records in its own memory, pushes arguments and calls slots through
// the dispatch table, and reads back results, records, the frame and the
// console.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/load_record.hpp"
#include "host/backend.hpp"
#include "host/host_error.hpp"
#include "host/inputs.hpp"
#include "host/slots.hpp"
#include "sim/pc.hpp"

namespace host {

struct FarAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint32_t linear() const { return sim::linear(segment, offset); }
};

// Memory map of the simulated machine as the host sets it up: the host
// program's block holds its own segment (the return stub at offset 0 and
// the stack below kStackTop) and then its records, each on a paragraph of
// its own so that one of 65,536 bytes fits its segment.
constexpr uint16_t kHostPsp = 0x0100;           // the host program's block
constexpr uint16_t kHostReturnOffset = 0x0000;  // far calls return to kHostPsp:0000
constexpr uint16_t kStackTop = 0xFFF0;          // SP before the first push of a call
// Free stack a call may use below its return address: its writes there
// are the driver's, and below it they are faults.
constexpr uint16_t kCallStackBytes = 4096;
constexpr uint16_t kRecordsSegment = kHostPsp + 0x1000;  // records from kRecordsSegment:0000
constexpr uint32_t kRecordsBytes = 0x11000;              // one segment and 4 KiB for the others
constexpr uint32_t kMostRecordBytes = 0x10000;           // what a far pointer reaches
constexpr uint16_t kHostParagraphs = 0x1000 + kRecordsBytes / 16;
constexpr uint16_t kArenaMcb = kHostPsp + kHostParagraphs;  // first MCB after the host

struct HostConfig {
  // Conventional memory left free once the driver's image has its block,
  // the same for every driver file; 0 means everything up to A000h.
  unsigned freeKb = 0;
  bool guard = true;
};

struct Output {
  enum class Format { Decimal, Hex, FarPointer };
  std::string key;
  uint32_t value = 0;  // FarPointer: segment << 16 | offset
  Format format = Format::Decimal;
  std::string text() const;  // "key=value"
};

// What a call wrote into a band descriptor, with the row count it was
// given.
struct Band {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint16_t rowBytes = 0;
  int16_t rows = 0;
};

struct Outcome {
  uint16_t ax = 0;
  uint16_t dx = 0;
  // The result (AX, AL or DX:AX) then what the call wrote through the
  // output records: status first, then the others in argument order.
  std::vector<Output> outputs;
  std::optional<Band> band;  // for a call handed a band descriptor
  const Output* find(std::string_view key) const;
  uint32_t value(std::string_view key) const;  // throws HostError when absent
  // "Name key=value ..." as cgahost prints it; empty when the operation
  // returns nothing and receives no records.
  std::string line(std::string_view name) const;
};

struct LoadOutcome {
  uint16_t ax = 0;                                           // resident size in paragraphs
  std::array<uint16_t, cga::kLoadRecordBytes / 2> record{};  // LoadRecord words after the call
  uint16_t imageSegment = 0;
  uint16_t blockParagraphs = 0;  // size of the image's DOS block after the call
};

struct LoadOptions {
  uint16_t magic = cga::kMagicColours;
  uint16_t colourWord = 0x5A5A;  // what +8 holds before the call
  // Paragraphs of the block the host gets for the image; by default the
  // load module plus the header's minimum extra paragraphs.
  std::optional<uint16_t> blockParagraphs;
};

class Host {
 public:
  explicit Host(Backend& backend, HostConfig config = {});
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  sim::Pc& pc() { return pc_; }
  const sim::Pc& pc() const { return pc_; }
  Backend& backend() { return backend_; }

  // Loads the backend's image and calls its load entry. May be called again
  // only to call the load entry again (the image stays where it is).
  LoadOutcome load(LoadOptions options = {});
  LoadOutcome callLoadEntry(LoadOptions options);
  bool loaded() const { return imageSegment_ != 0; }
  uint16_t imageSegment() const { return imageSegment_; }
  uint16_t entryOffset(int slot) const;  // read from the table in memory

  // Calls a slot with the caller's inputs (every argument but the outputs,
  // in declaration order); output records are supplied by the host. Input
  // records are placed in host memory for the call. Throws HostError for
  // inputs that do not fit the slot (inputProblem) or a broken calling
  // convention.
  Outcome invoke(int slot, std::span<const Value> inputs);
  Outcome invoke(std::string_view name, std::span<const Value> inputs);
  Outcome invoke(std::string_view name, std::initializer_list<int32_t> numbers);

  // The bare far call: pushes the words in order, far-calls
  // segment:offset with the registers in `regs`, and leaves there the
  // registers after the return. The driver may write only to `records`
  // besides its own areas. Checks that the call returned to the host with
  // the stack balanced; throws HostError otherwise. `operation` names the
  // call in guard faults and errors.
  void callRaw(FarAddress target, std::span<const uint16_t> words,
               std::span<const sim::AddressRange> records, std::string_view operation,
               sim::Regs& regs);
  // Calls slot n through the dispatch table with raw words.
  sim::Regs callSlot(int slot, std::span<const uint16_t> words,
                     std::span<const sim::AddressRange> records = {});

  // Registers the host calls with: distinct values in BP, SI, DI and DS so
  // that a change shows; the direction flag clear.
  static constexpr sim::Regs defaultRegs() {
    sim::Regs r;
    r.ax = 0xAAAA;
    r.bx = 0xBBBB;
    r.cx = 0xCCCC;
    r.dx = 0xDDDD;
    r.si = 0x5151;
    r.di = 0xD1D1;
    r.bp = 0xB0B0;
    r.ds = kHostPsp;
    r.es = 0xE5E5;
    r.flags = sim::kInterruptFlag;
    return r;
  }

  // Host memory for records: a bump area of the host block from
  // kRecordsSegment:0000, reset at the start of every invoke(). Each record
  // starts a paragraph and is addressed at offset 0 of it.
  FarAddress place(std::span<const uint8_t> bytes);
  FarAddress reserve(unsigned size, uint8_t fill = 0);
  void resetRecords();

  sim::Frame frame() const;
  const std::string& console() const { return pc_.dos().console(); }

 private:
  // A slot's words and records for the caller's inputs, with the host's
  // output records placed.
  struct Encoded {
    std::vector<uint16_t> words;
    std::vector<sim::AddressRange> records;
    std::vector<FarAddress> outputs;  // by argument; used for outputs only
  };
  // What callRaw does, inlined in callSlot as well.
  void farCall(FarAddress target, std::span<const uint16_t> words,
               std::span<const sim::AddressRange> records, std::string_view operation,
               sim::Regs& regs);
  // The slot of this number; throws HostError when there is none.
  const SlotInfo& slotAt(int slot) const;
  // invoke() and callSlot() once the slot is known to exist.
  Outcome invokeSlot(const SlotInfo& info, std::span<const Value> inputs);
  sim::Regs callEntry(const SlotInfo& info, std::span<const uint16_t> words,
                      std::span<const sim::AddressRange> records);
  // Inputs that fit the slot, as the words to push.
  Encoded encodeInputs(const SlotInfo& info, std::span<const Value> inputs);
  Outcome decodeResults(const SlotInfo& info, const sim::Regs& after,
                        std::span<const FarAddress> outputs) const;
  // Lays out DOS memory so that freeKb stay free once an image block of
  // this many paragraphs is taken.
  void layOutMemory(uint16_t imageParagraphs);

  Backend& backend_;
  const std::vector<SlotInfo>& slots_ = slots();  // looked up once, not at every call
  HostConfig config_;
  sim::Pc pc_;
  uint16_t imageSegment_ = 0;
  FarAddress table_;
  uint32_t recordsTop_ = 0;  // bytes of the records area taken
};

}  // namespace host
