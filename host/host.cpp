/*
 * Loads a driver image into simulated DOS memory and calls it as a real-mode program would. The
 * constructor lays out memory, then load() allocates a block, relocates the image and runs the
 * load entry, whose record gives the dispatch table address that later slot calls read. An
 * invoke() passes through input checks, encoding into stack words and records, the far call,
 * register checks and decoding into an Outcome. Records share one bump area that invoke() and
 * callLoadEntry() rewind, so an address from place() or reserve() must not be kept across either.
 */
#include "host/host.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/hex.hpp"
#include "host/mz.hpp"

namespace host {

namespace {

constexpr unsigned kParagraphsPerKb = 64;
constexpr unsigned kControlBlock = 1;  // the paragraph heading what stays free after the image
constexpr uint8_t kOutputFill = 0;
// The key of a band descriptor's third word in a result line.
constexpr const char* kBandRowBytesKey = "rowbytes";

std::string hexWord(uint32_t v) {
  return "0x" + hex(v & 0xFFFF, 4);
}

// The block the host gets for an image: its load module and the minimum
// extra paragraphs its header asks for.
size_t ImageBlockParagraphs(const MzModule& module) {
  // Rounds up to whole 16-byte paragraphs: 33 bytes give (33 + 15) / 16 = 3. The cap below matters
  // because callers narrow the sum to 16 bits, where a large header minimum would otherwise wrap
  // to a small block.
  const size_t loadParagraphs = (module.loadModule.size() + 15) / 16;
  return std::min<size_t>(loadParagraphs + module.minExtraParagraphs, 0xFFFF);
}

[[noreturn, gnu::cold]] void noSlot(int slot) {
  throw HostError("no slot " + std::to_string(slot));
}

Output::Format formatOf(Shown shown) {
  switch (shown) {
    case Shown::Hex:
      return Output::Format::Hex;
    case Shown::Band:
      return Output::Format::FarPointer;
    default:
      return Output::Format::Decimal;
  }
}

}  // namespace

std::string Output::text() const {
  switch (format) {
    case Format::Hex:
      return key + "=" + hexWord(value);
    case Format::FarPointer:
      // hexWord() masks to 16 bits, so the low half can be passed unshifted: 0xB8000010 prints as
      // 0xB800:0x0010.
      return key + "=" + hexWord(value >> 16) + ":" + hexWord(value);
    case Format::Decimal:
      break;
  }
  return key + "=" + std::to_string(value);
}

const Output* Outcome::find(std::string_view key) const {
  for (const Output& o : outputs) {
    // The first match wins. The pointer leads into `outputs`, so it is valid only while that
    // vector is neither changed nor destroyed.
    if (o.key == key) return &o;
  }
  return nullptr;
}

uint32_t Outcome::value(std::string_view key) const {
  const Output* o = find(key);
  if (o == nullptr) throw HostError("the call gave no output named " + std::string(key));
  return o->value;
}

std::string Outcome::line(std::string_view name) const {
  if (outputs.empty()) return "";
  std::string s(name);
  for (const Output& o : outputs) {
    s += ' ';
    s += o.text();
  }
  return s;
}

// The image is parsed here only for its size, which the memory layout needs before load() can
// allocate. An image that fails to parse counts as 0 paragraphs, and construction goes on.
Host::Host(Backend& backend, HostConfig config) : backend_(backend), config_(config) {
  size_t imageParagraphs = 0;
  try {
    imageParagraphs = ImageBlockParagraphs(parseMz(backend_.image()));
  } catch (const HostError&) {
    // load() reports what is wrong with the file.
  }
  layOutMemory(static_cast<uint16_t>(imageParagraphs));
  pc_.guard().setEnabled(config.guard);
  // The host's far calls return to an "int 20h" at the start of its block.
  pc_.memory().write8(kHostPsp, kHostReturnOffset, 0xCD);
  pc_.memory().write8(kHostPsp, kHostReturnOffset + 1, 0x20);
  // A text screen with the cursor somewhere, as a DOS prompt leaves it.
  pc_.bios().setMode(3);
  pc_.bios().setCursor(0, 12, 2);
}

void Host::layOutMemory(uint16_t imageParagraphs) {
  // A chain laid out before (by the constructor, for another image size)
  // leaves no control block behind in what is now free memory.
  if (!pc_.dos().blocks().empty()) {
    // Zeroes everything from the first control block after the host up to the top of conventional
    // memory; the host's own block, with its return stub, stays as it is.
    pc_.memory().fill(sim::linear(kArenaMcb, 0),
                      (uint32_t{sim::kTopOfConventional} - kArenaMcb) * 16, 0);
  }
  // The image's block and the control block behind it are added on top of the wanted free memory:
  // 64 KB free with a 100-paragraph image needs 64 * 64 + 100 + 1 = 4197 paragraphs.
  const unsigned freeParagraphs =
      config_.freeKb == 0
          ? 0xFFFF
          : std::min(config_.freeKb * kParagraphsPerKb + imageParagraphs + kControlBlock, 0xFFFFu);
  // A DOS memory control block occupies the paragraph just before the block it describes, hence
  // kHostPsp - 1.
  pc_.dos().layout(kHostPsp - 1, kHostPsp, kHostParagraphs, static_cast<uint16_t>(freeParagraphs));
  pc_.dos().setCurrentOwner(kHostPsp);
}

LoadOutcome Host::load(LoadOptions options) {
  if (loaded()) throw HostError("the driver is loaded already");
  const MzModule module = parseMz(backend_.image());
  const size_t loadParagraphs = (module.loadModule.size() + 15) / 16;
  const size_t wanted =
      options.blockParagraphs.value_or(static_cast<uint16_t>(ImageBlockParagraphs(module)));
  // The constructor sized memory for the default block, so another size needs a new layout to
  // leave the same freeKb. With freeKb at 0 the layout does not depend on the image size and can
  // stay.
  if (options.blockParagraphs && config_.freeKb != 0) layOutMemory(*options.blockParagraphs);
  // Checked before allocating, because copying an image into too small a block would overwrite the
  // control block and memory behind it.
  if (wanted < loadParagraphs) {
    throw HostError("a block of " + std::to_string(wanted) + " paragraphs cannot hold the " +
                    std::to_string(loadParagraphs) + "-paragraph driver image");
  }
  const sim::DosReply block = pc_.dos().allocate(static_cast<uint16_t>(wanted));
  if (!block.ok) {
    throw HostError("not enough memory: the driver's image needs " + std::to_string(wanted) +
                    " paragraphs, the largest free block has " + std::to_string(block.bx));
  }
  const uint16_t segment = block.ax;
  pc_.memory().writeBytes(sim::linear(segment, 0), module.loadModule);
  // Each relocation names a word inside the image that holds a segment relative to the image's
  // start, so the image must be copied first. Loaded at 0x2200, an entry 0x0010:0x0004 selects the
  // word at 0x2210:0x0004, and a 0x0123 there becomes 0x2323.
  for (const Relocation& r : module.relocations) {
    const uint16_t s = static_cast<uint16_t>(segment + r.segment);
    pc_.memory().write16(s, r.offset,
                         static_cast<uint16_t>(pc_.memory().read16(s, r.offset) + segment));
  }
  pc_.setDriverImage(segment);
  // Set before the load entry is called, since callLoadEntry() refuses to run while loaded() is
  // false.
  imageSegment_ = segment;
  return callLoadEntry(options);
}

LoadOutcome Host::callLoadEntry(LoadOptions options) {
  if (!loaded()) throw HostError("no driver is loaded");
  resetRecords();
  // Filled with 0xFF so that a field which neither the two writes below nor the driver sets reads
  // back as 0xFFFF.
  const FarAddress record = reserve(cga::kLoadRecordBytes, 0xFF);
  pc_.memory().write16(record.segment, record.offset + cga::kMagicField, options.magic);
  pc_.memory().write16(record.segment, record.offset + cga::kColourCountField, options.colourWord);
  // Segment first: the stack grows down, so the offset lands at the lower address and the pair
  // forms an ordinary far pointer for the callee.
  const uint16_t words[] = {record.segment, record.offset};
  const sim::AddressRange records[] = {{record.linear(), cga::kLoadRecordBytes}};
  constexpr sim::Regs before = defaultRegs();
  sim::Regs after = before;
  callRaw({imageSegment_, 0}, words, records, "the load entry", after);
  // DI is not part of this check, whereas callEntry() checks it for slot calls.
  if (after.bp != before.bp || after.si != before.si || after.ds != before.ds) {
    throw HostError("the load entry did not preserve BP, SI and DS");
  }
  LoadOutcome out;
  out.ax = after.ax;
  for (size_t i = 0; i < out.record.size(); ++i) {
    out.record[i] =
        pc_.memory().read16(record.segment, static_cast<uint16_t>(record.offset + 2 * i));
  }
  // The field constants are byte offsets while `record` is an array of words, hence the division
  // by 2. Slot calls depend on this address, so it is taken again after each run of the load
  // entry.
  table_ = {out.record[cga::kTableSegmentField / 2], out.record[cga::kTableOffsetField / 2]};
  out.imageSegment = imageSegment_;
  // The control block one paragraph below the image holds the block's size at offset 3. It is read
  // after the call, so a resize made by the driver shows.
  out.blockParagraphs = pc_.memory().read16(static_cast<uint16_t>(imageSegment_ - 1), 3);
  return out;
}

const SlotInfo& Host::slotAt(int slot) const {
  if (slot < 0 || slot >= kSlotCount) [[unlikely]] {
    noSlot(slot);
  }
  return slots_[static_cast<size_t>(slot)];
}

uint16_t Host::entryOffset(int slot) const {
  // Called only for its range check; the result is not needed.
  slotAt(slot);
  // Table entries are 16-bit offsets within the table's own segment, so slot 5 is read 10 bytes
  // into the table.
  return pc_.memory().read16(table_.segment, static_cast<uint16_t>(table_.offset + 2 * slot));
}

namespace {

// Why a far call did not come back as it should: it returned elsewhere or
// popped a wrong number of bytes.
[[noreturn, gnu::cold]] void BadReturn(std::string_view operation, const sim::Regs& regs,
                                       size_t wordCount) {
  // Tested first, because the stack arithmetic below means something only if the call came back to
  // the host's return address.
  if (regs.cs != kHostPsp || regs.ip != kHostReturnOffset) {
    throw HostError(std::string(operation) + " returned to " + hexWord(regs.cs) + ":" +
                    hexWord(regs.ip) + " instead of the host");
  }
  const int pushed = static_cast<int>(2 * wordCount);
  // A bare far return leaves SP at kStackTop minus the argument bytes, so adding `pushed` gives
  // what the callee removed. With two words pushed, SP 0xFFEC gives -4 + 4 = 0 bytes popped. The
  // 16-bit cast handles SP wrapping past the segment's end: 0x0002 counts as 18 bytes above
  // kStackTop.
  const int popped = static_cast<int16_t>(regs.sp - kStackTop) + pushed;
  if (popped < 0) {
    throw HostError(std::string(operation) + " left the stack unbalanced: SP is " +
                    hexWord(regs.sp) + " after the return, not " + hexWord(kStackTop) +
                    ", so it did not even pop its return address");
  }
  throw HostError(std::string(operation) + " left the stack unbalanced: it popped " +
                  std::to_string(popped) + " bytes of arguments, not " + std::to_string(pushed));
}

}  // namespace

// The far call itself, inlined in both of its callers: it is most of the
// host's part of a small call.
[[gnu::always_inline]] inline void Host::farCall(FarAddress target, std::span<const uint16_t> words,
                                                 std::span<const sim::AddressRange> records,
                                                 std::string_view operation, sim::Regs& regs) {
  // The stack pointer is kept in a register while the words go to memory.
  sim::Memory& memory = pc_.memory();
  uint16_t sp = kStackTop;
  const auto push = [&](uint16_t w) {
    sp = static_cast<uint16_t>(sp - 2);
    memory.write16(kHostPsp, sp, w);
  };
  for (uint16_t w : words) push(w);
  // The return address goes last, segment before offset, because a far return pops the offset
  // first and then the segment.
  push(kHostPsp);
  push(kHostReturnOffset);
  regs.ss = kHostPsp;
  regs.sp = sp;
  regs.cs = target.segment;
  regs.ip = target.offset;
  // The window ends right below the return address, so arguments and return address lie outside
  // it. With two argument words SP is 0xFFE8 and the window covers 0xEFE8 to 0xFFE7.
  const sim::AddressRange stack{sim::linear(kHostPsp, static_cast<uint16_t>(sp - kCallStackBytes)),
                                kCallStackBytes};
  pc_.guard().beginCall(operation, records, stack);
  // The guard's call is closed on both paths; otherwise an exception from the backend would leave
  // the guard inside a call that has ended.
  try {
    backend_.farCall(pc_, regs);
  } catch (...) {
    pc_.guard().endCall();
    throw;
  }
  pc_.guard().endCall();
  // SP must be back at kStackTop itself, which means the callee removes its own arguments.
  if (regs.cs != kHostPsp || regs.ip != kHostReturnOffset || regs.sp != kStackTop) [[unlikely]] {
    BadReturn(operation, regs, words.size());
  }
}

void Host::callRaw(FarAddress target, std::span<const uint16_t> words,
                   std::span<const sim::AddressRange> records, std::string_view operation,
                   sim::Regs& regs) {
  // Adds no check of loaded() or of preserved registers; callLoadEntry() makes both itself.
  farCall(target, words, records, operation, regs);
}

// Inlined in both callers, like the far call.
[[gnu::always_inline]] inline sim::Regs Host::callEntry(
    const SlotInfo& info, std::span<const uint16_t> words,
    std::span<const sim::AddressRange> records) {
  if (!loaded()) [[unlikely]] {
    throw HostError("no driver is loaded");
  }
  // The offset is read from simulated memory at every call, so a change to the table there takes
  // effect at the next call.
  const uint16_t entry =
      pc_.memory().read16(table_.segment, static_cast<uint16_t>(table_.offset + 2 * info.slot));
  constexpr sim::Regs before = defaultRegs();
  sim::Regs after = before;
  farCall({table_.segment, entry}, words, records, info.name, after);
  // AX, BX, CX, DX and ES may change freely; only the registers compared here must survive.
  if (after.bp != before.bp || after.si != before.si || after.di != before.di ||
      after.ds != before.ds) [[unlikely]] {
    throw HostError(info.name + " did not preserve BP, SI, DI and DS");
  }
  // With the direction flag left set, string instructions in the caller would run backwards
  // through memory.
  if (after.flags & sim::kDirectionFlag) [[unlikely]] {
    throw HostError(info.name + " returned with the direction flag set");
  }
  return after;
}

sim::Regs Host::callSlot(int slot, std::span<const uint16_t> words,
                         std::span<const sim::AddressRange> records) {
  // Unlike invoke(), this neither checks inputs nor rewinds the records area, so addresses
  // obtained from place() beforehand can be passed as words.
  return callEntry(slotAt(slot), words, records);
}

Outcome Host::invoke(int slot, std::span<const Value> inputs) {
  return invokeSlot(slotAt(slot), inputs);
}

Outcome Host::invokeSlot(const SlotInfo& info, std::span<const Value> inputs) {
  // Must come first: encodeInputs() indexes the inputs and narrows numbers without checking them
  // again.
  if (std::optional<std::string> problem = inputProblem(info, inputs)) throw HostError(*problem);
  resetRecords();
  Encoded call = encodeInputs(info, inputs);
  const sim::Regs after = callEntry(info, call.words, call.records);
  Outcome out = decodeResults(info, after, call.outputs);
  if (out.band) {
    const int rows = info.inputOf(ArgKind::BandRows);
    // The row count comes from the caller's input, not from the descriptor. inputOf() gives an
    // index among the inputs, negative when there is no such argument. The cast reads the word as
    // signed, so an input of 65535 becomes -1 rows.
    out.band->rows = rows < 0 ? 0 : static_cast<int16_t>(inputs[static_cast<size_t>(rows)].number);
  }
  return out;
}

Host::Encoded Host::encodeInputs(const SlotInfo& info, std::span<const Value> inputs) {
  Encoded call;
  // One entry per argument, so decodeResults() can index by argument number; entries of input
  // arguments stay 0:0.
  call.outputs.resize(info.args.size());
  size_t next = 0;
  for (size_t i = 0; i < info.args.size(); ++i) {
    const ArgumentDecl& arg = info.args[i];
    if (arg.isOutput()) {
      call.outputs[i] = reserve(arg.outputBytes(), kOutputFill);
      // Only output records are listed as writable for the guard; input records are placed below
      // without being added.
      call.records.push_back({call.outputs[i].linear(), arg.outputBytes()});
      call.words.push_back(call.outputs[i].segment);
      call.words.push_back(call.outputs[i].offset);
      continue;
    }
    // `next` counts inputs alone, since outputs take no value from the caller.
    const Value& v = inputs[next++];
    if (arg.isRecord()) {
      const FarAddress at = place(v.bytes);
      call.words.push_back(at.segment);
      call.words.push_back(at.offset);
    } else {
      // Keeps the low 16 bits, so -1 and 65535 both push 0xFFFF.
      call.words.push_back(static_cast<uint16_t>(v.number));
    }
  }
  return call;
}

Outcome Host::decodeResults(const SlotInfo& info, const sim::Regs& after,
                            std::span<const FarAddress> outputs) const {
  Outcome out;
  out.ax = after.ax;
  out.dx = after.dx;
  switch (info.result) {
    case ResultKind::Ax:
      out.outputs.push_back({"AX", after.ax, Output::Format::Decimal});
      break;
    case ResultKind::Al:
      out.outputs.push_back(
          {"AL", static_cast<uint32_t>(after.ax & 0xFF), Output::Format::Decimal});
      break;
    case ResultKind::DxAx:
      out.outputs.push_back(
          {"DX:AX", static_cast<uint32_t>(after.dx) << 16 | after.ax, Output::Format::FarPointer});
      break;
    case ResultKind::None:
      break;
  }
  const sim::Memory& m = pc_.memory();
  // A separate pass puts every status ahead of the other outputs, wherever it stands in the
  // argument list. A status is read as one byte, the others as words.
  for (size_t i = 0; i < info.args.size(); ++i) {  // status first
    if (info.args[i].kind == ArgKind::OutStatus) {
      out.outputs.push_back(
          {info.args[i].name, m.read8(outputs[i].linear()), formatOf(info.args[i].shown())});
    }
  }
  for (size_t i = 0; i < info.args.size(); ++i) {
    const ArgumentDecl& arg = info.args[i];
    const FarAddress at = outputs[i];
    if (arg.kind == ArgKind::OutWord || arg.kind == ArgKind::OutSegment) {
      out.outputs.push_back({arg.name, m.read16(at.segment, at.offset), formatOf(arg.shown())});
    } else if (arg.kind == ArgKind::OutBand) {
      // The descriptor is three words: offset, segment, row bytes. Offset 0x0010 and segment
      // 0xB800 are packed as 0xB8000010, the form FarPointer output expects.
      Band band;
      band.offset = m.read16(at.segment, at.offset);
      band.segment = m.read16(at.segment, static_cast<uint16_t>(at.offset + 2));
      band.rowBytes = m.read16(at.segment, static_cast<uint16_t>(at.offset + 4));
      out.outputs.push_back({arg.name, static_cast<uint32_t>(band.segment) << 16 | band.offset,
                             formatOf(arg.shown())});
      out.outputs.push_back({kBandRowBytesKey, band.rowBytes, Output::Format::Decimal});
      out.band = band;
    }
  }
  return out;
}

Outcome Host::invoke(std::string_view name, std::span<const Value> inputs) {
  const SlotInfo* info = findSlot(name);
  if (info == nullptr) throw HostError("no operation named " + std::string(name));
  return invokeSlot(*info, inputs);
}

Outcome Host::invoke(std::string_view name, std::initializer_list<int32_t> numbers) {
  std::vector<Value> values;
  for (int32_t n : numbers) values.push_back(Value::of(n));
  return invoke(name, values);
}

FarAddress Host::place(std::span<const uint8_t> bytes) {
  const FarAddress at = reserve(static_cast<unsigned>(bytes.size()));
  pc_.memory().writeBytes(at.linear(), bytes);
  return at;
}

FarAddress Host::reserve(unsigned size, uint8_t fill) {
  // Checked before the rounding below, so adding 15 cannot overflow. Exactly 65,536 bytes is still
  // accepted.
  if (size > kMostRecordBytes) {
    throw HostError("a record holds at most " + std::to_string(kMostRecordBytes) +
                    " bytes (a segment), this one has " + std::to_string(size));
  }
  const uint32_t paragraphs = (size + 15) / 16;
  if (recordsTop_ + paragraphs * 16 > kRecordsBytes) {
    throw HostError("host memory for records is full (" + std::to_string(size) +
                    " more bytes wanted)");
  }
  // recordsTop_ is always a multiple of 16, so the division is exact. After a 20-byte record it is
  // 32, and the next record starts two segments higher. A record of 0 bytes takes no space, so its
  // successor gets the same address.
  const FarAddress at{static_cast<uint16_t>(kRecordsSegment + recordsTop_ / 16), 0};
  pc_.memory().fill(at.linear(), size, fill);
  recordsTop_ += paragraphs * 16;
  return at;
}

void Host::resetRecords() {
  // Only rewinds the mark; old bytes stay in memory until reserve() fills over them.
  recordsTop_ = 0;
}

sim::Frame Host::frame() const {
  sim::Frame bytes{};
  pc_.memory().readBytes(sim::kCgaMemory, bytes);
  return bytes;
}

}  // namespace host
