// The tracing driver file's record of every call (platform/real/
// trace_format.hpp): the entry layer hands each call's entry number and
// argument words here before the operation runs. The records gather in a
// buffer in the driver's segment, which goes to CGATRACE.BIN in the
// current directory through DOS when it is full and at CloseDisplay and
// FreeBuffers. The file is made at load and closed at CloseDisplay; a later
// call opens it again and goes on at its end. When DOS refuses to make,
// open or write the file, tracing stops for good; what the driver draws and
// returns stays the same.
#include <array>
#include <cstdint>

#include "frame/dispatch.hpp"
#include "frame/load_record.hpp"
#include "frame/notice.hpp"
#include "frame/operation_table.hpp"
#include "frame/record_sizes.hpp"
#include "platform/real/interrupts.hpp"
#include "platform/real/real_platform.hpp"
#include "platform/real/trace_format.hpp"

namespace {

using cga::ArgKind;
using cga::FarPtr;
using platform::real::interrupt;
using platform::real::RealPlatform;
using platform::real::ServiceReply;

// ---- Which input record each slot is handed, from the operation table ----

// The one input record of a slot (none has two) and the words its size
// depends on, by word index: found by the arguments' kinds.
struct SlotRecord {
  bool handed = false;  // whether the slot is handed one
  ArgKind kind = ArgKind::PString;
  uint8_t at = 0;  // the record's segment word; its offset word follows
  uint8_t maxLength = 0, count = 0, rows = 0, rowBytes = 0, lastColumn = 0, lastRow = 0,
          orientation = 0;
};

constexpr SlotRecord recordOf(const cga::OperationDecl& op) {
  SlotRecord r;
  uint8_t word = 0;
  for (const cga::ArgumentDecl& a : op) {
    switch (a.kind) {
      case ArgKind::MaxLength:
        r.maxLength = word;
        break;
      case ArgKind::DotCount:
        r.count = word;
        break;
      case ArgKind::BitmapRows:
        r.rows = word;
        break;
      case ArgKind::BitmapRowBytes:
        r.rowBytes = word;
        break;
      case ArgKind::LastColumn:
        r.lastColumn = word;
        break;
      case ArgKind::LastRow:
        r.lastRow = word;
        break;
      case ArgKind::Orientation:
        r.orientation = word;
        break;
      default:
        if (a.isRecord()) {
          r.handed = true;
          r.kind = a.kind;
          r.at = word;
        }
        break;
    }
    word = static_cast<uint8_t>(word + a.words());
  }
  return r;
}

struct SlotTrace {
  uint8_t words;
  SlotRecord record;
};

constexpr std::array<SlotTrace, cga::kSlotCount> kSlots = [] {
  std::array<SlotTrace, cga::kSlotCount> slots{};
  for (const cga::OperationDecl& op : cga::kOperations) slots[op.slot] = {op.words, recordOf(op)};
  return slots;
}();

enum Entry : uint16_t {
#define CGA_SLOT(slot, name, words, result, clip, args) k##name = slot,
#include "frame/slot_list.def"
#undef CGA_SLOT
  kLoadEntry = cga::kSlotCount,  // the entry layer's number for it
};

// ---- The file, through DOS ---------------------------------------------------

constexpr uint16_t kBufferBytes = 4096;

enum class State : uint8_t { Unstarted, Open, Closed, Off };

struct Trace {
  State state = State::Unstarted;
  uint16_t handle = 0;
  uint16_t used = 0;
  uint8_t buffer[kBufferBytes] = {};
};

constinit Trace g_trace;

extern "C" const char cga_image_start[];

uint16_t nearOffset(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// A request with DS:DX at the file name; AX gives the handle.
bool fileRequest(uint16_t ax, uint16_t cx) {
  const uint16_t own = RealPlatform::codeSegment();
  const ServiceReply r = interrupt<0x21>(ax, 0, nearOffset(cga::trace::kFileName), own, own, cx);
  if (r.carry) return false;
  g_trace.handle = r.ax;
  return true;
}

// A request with BX the file's handle and CX:DX = 0.
bool handleRequest(uint16_t ax) {
  const uint16_t own = RealPlatform::codeSegment();
  return !interrupt<0x21>(ax, g_trace.handle, 0, own, own, 0).carry;
}

void stop() {
  handleRequest(0x3E00);  // close
  g_trace.state = State::Off;
}

void flush() {
  if (g_trace.state != State::Open || g_trace.used == 0) return;
  const uint16_t own = RealPlatform::codeSegment();
  const ServiceReply r =
      interrupt<0x21>(0x4000, g_trace.handle, nearOffset(g_trace.buffer), own, own, g_trace.used);
  const bool wrote = !r.carry && r.ax == g_trace.used;
  g_trace.used = 0;
  if (!wrote) stop();
}

// ---- Appending to the buffer ------------------------------------------------

void putByte(uint8_t value) {
  if (g_trace.state != State::Open) return;
  g_trace.buffer[g_trace.used++] = value;
  if (g_trace.used == kBufferBytes) flush();
}

void putWord(uint16_t value) {
  putByte(static_cast<uint8_t>(value));
  putByte(static_cast<uint8_t>(value >> 8));
}

// Bytes from far memory, offsets wrapping inside the segment: string
// moves of what fits the buffer and the segment at a time.
void putFar(FarPtr from, uint32_t count) {
  while (count != 0 && g_trace.state == State::Open) {
    uint32_t take = kBufferBytes - g_trace.used;
    if (take > count) take = count;
    const uint32_t toSegmentEnd = cga::kSegmentBytes - from.offset;
    if (take > toSegmentEnd) take = toSegmentEnd;
    uint32_t source = from.offset;
    uint32_t target = nearOffset(g_trace.buffer + g_trace.used);
    uint32_t n = take;
    asm volatile("movw %w[segment], %%fs\n\trep movsb %%fs:(%%esi), %%es:(%%edi)"
                 : "+S"(source), "+D"(target), "+c"(n)
                 : [segment] "r"(from.segment)
                 : "memory");
    g_trace.used = static_cast<uint16_t>(g_trace.used + take);
    from.offset = static_cast<uint16_t>(from.offset + take);
    count -= take;
    if (g_trace.used == kBufferBytes) flush();
  }
}

int16_t asSigned(uint16_t word) {
  return static_cast<int16_t>(word);
}

uint32_t recordBytes(const SlotRecord& r, const uint16_t* words, FarPtr p) {
  if (r.kind == ArgKind::PString || r.kind == ArgKind::MarkedPString) {
    return cga::PStringBytes(RealPlatform::farRead8(p), r.kind == ArgKind::MarkedPString);
  }
  if (r.kind == ArgKind::CString) {
    return cga::CStringBytes(asSigned(words[r.maxLength]),
                             [p](uint16_t i) { return RealPlatform::farRead8(p, i); });
  }
  if (r.kind == ArgKind::DotList) {
    return cga::DotListBytes(words[r.count], [p](uint16_t at) {
      return RealPlatform::farRead16(p, at) == 0 &&
             RealPlatform::farRead16(p, static_cast<uint16_t>(at + 2)) == 0;
    });
  }
  return cga::BitmapBytes(asSigned(words[r.rows]), asSigned(words[r.rowBytes]),
                          asSigned(words[r.lastColumn]), asSigned(words[r.lastRow]),
                          static_cast<uint8_t>(words[r.orientation]));
}

// The slot and its words, straight into the buffer when they fit.
void putCallWords(uint16_t slot, const uint16_t* words, uint8_t count) {
  const uint16_t bytes = static_cast<uint16_t>(2 + 2 * count);
  if (g_trace.used + bytes >= kBufferBytes) {
    putWord(slot);
    for (uint8_t i = 0; i < count; ++i) putWord(words[i]);
    return;
  }
  auto* to = reinterpret_cast<uint16_t*>(g_trace.buffer + g_trace.used);
  to[0] = slot;
  for (uint8_t i = 0; i < count; ++i) to[i + 1] = words[i];
  g_trace.used = static_cast<uint16_t>(g_trace.used + bytes);
}

void putCall(uint16_t slot, const uint16_t* words) {
  const SlotTrace& s = kSlots[slot];
  putCallWords(slot, words, s.words);
  if (!s.record.handed) return;
  const FarPtr p{words[s.record.at + 1], words[s.record.at]};
  const uint32_t bytes = recordBytes(s.record, words, p);
  putWord(static_cast<uint16_t>(bytes));
  putWord(static_cast<uint16_t>(bytes >> 16));
  putFar(p, bytes);
}

// Makes the file and puts the header: the notice as printed at load.
void start(const uint16_t* words) {
  if (!fileRequest(0x3C00, 0)) {  // create, no attributes
    g_trace.state = State::Off;
    return;
  }
  g_trace.state = State::Open;
  const FarPtr loadRecord{words[1], words[0]};
  for (char c : cga::trace::kSignature) putByte(static_cast<uint8_t>(c));
  putWord(cga::trace::kVersion);
  putWord(RealPlatform::farRead16(loadRecord, cga::kMagicField));
  uint16_t notice = 0;
  while (cga_image_start[cga::kNoticeOffset + notice] != '$') ++notice;
  ++notice;  // with the '$'
  putWord(notice);
  for (uint16_t i = 0; i < notice; ++i) {
    putByte(static_cast<uint8_t>(cga_image_start[cga::kNoticeOffset + i]));
  }
}

// Opens the file closed at CloseDisplay again, at its end.
void reopen() {
  if (!fileRequest(0x3D01, 0)) {  // open for writing
    g_trace.state = State::Off;
    return;
  }
  g_trace.state = State::Open;
  if (!handleRequest(0x4202)) stop();  // to the end: CX:DX = 0
}

}  // namespace

// Entry `entry` (a slot, or the load entry after them) with its argument
// words, before it runs. Built with -mregparm=3: the words come in EAX and
// the entry in EDX.
extern "C" void cga_trace_call(const uint16_t* words, uint32_t entry) {
  if (entry == kLoadEntry) {
    if (g_trace.state == State::Unstarted) start(words);
    return;
  }
  if (g_trace.state == State::Closed) reopen();
  if (g_trace.state != State::Open) return;
  putCall(static_cast<uint16_t>(entry), words);
  if (entry == kCloseDisplay || entry == kFreeBuffers) flush();
  if (entry == kCloseDisplay && g_trace.state == State::Open) {
    handleRequest(0x3E00);
    g_trace.state = State::Closed;
  }
}
