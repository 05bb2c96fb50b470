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
#include "frame/record_sizes.hpp"
#include "platform/real/interrupts.hpp"
#include "platform/real/real_platform.hpp"
#include "platform/real/trace_format.hpp"

namespace {

using cga::FarPtr;
using platform::real::interrupt;
using platform::real::RealPlatform;
using platform::real::ServiceReply;

// ---- Which input record each slot is handed, from the slot list -----------

// The one input record of a slot (none has two) and the words its size
// depends on, by word index.
struct SlotRecord {
  char kind = 0;   // 0 (none), 'P', 'C', 'M' or 'L'
  uint8_t at = 0;  // the record's segment word; its offset word follows
  uint8_t maxLength = 0, count = 0, rows = 0, rowBytes = 0, lastColumn = 0, lastRow = 0,
          orientation = 0;
  bool valid = true;
};

constexpr bool Equal(const char* a, const char* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return b[n] == 0;
}

constexpr bool IsPointerKind(char kind) {
  return kind == 'W' || kind == 'S' || kind == 'D' || kind == 'P' || kind == 'C' || kind == 'M' ||
         kind == 'L';
}

// Walks "name:kind name:kind ...".
constexpr SlotRecord ParseSlot(const char* args) {
  SlotRecord r;
  uint8_t word = 0;
  for (int i = 0; args[i] != 0;) {
    const int name = i;
    while (args[i] != ':') ++i;
    const int nameLength = i - name;
    const char kind = args[i + 1];
    const char* n = args + name;
    if (Equal(n, "maxlen", nameLength)) r.maxLength = word;
    if (Equal(n, "count", nameLength)) r.count = word;
    if (Equal(n, "rows", nameLength)) r.rows = word;
    if (Equal(n, "rowbytes", nameLength)) r.rowBytes = word;
    if (Equal(n, "lastcol", nameLength)) r.lastColumn = word;
    if (Equal(n, "lastrow", nameLength)) r.lastRow = word;
    if (Equal(n, "orientation", nameLength)) r.orientation = word;
    if (kind == 'P' || kind == 'C' || kind == 'M' || kind == 'L') {
      if (r.kind != 0) r.valid = false;
      r.kind = kind;
      r.at = word;
    }
    word = static_cast<uint8_t>(word + (IsPointerKind(kind) ? 2 : 1));
    i += 2;
    while (args[i] == ' ') ++i;
  }
  return r;
}

struct SlotTrace {
  uint8_t words;
  SlotRecord record;
};

constexpr std::array<SlotTrace, cga::kSlotCount> kSlots = {{
#define CGA_SLOT(slot, name, words, result, args) {words, ParseSlot(args)},
#include "frame/slot_list.def"
#undef CGA_SLOT
}};

constexpr bool AllValid() {
  for (const SlotTrace& s : kSlots) {
    if (!s.record.valid) return false;
  }
  return true;
}
static_assert(AllValid(), "a slot is handed at most one input record");

enum Entry : uint16_t {
#define CGA_SLOT(slot, name, words, result, args) k##name = slot,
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

uint16_t Near(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// A request with DS:DX at the file name; AX gives the handle.
bool FileRequest(uint16_t ax, uint16_t cx) {
  const uint16_t own = RealPlatform::codeSegment();
  const ServiceReply r = interrupt<0x21>(ax, 0, Near(cga::trace::kFileName), own, own, cx);
  if (r.carry) return false;
  g_trace.handle = r.ax;
  return true;
}

// A request with BX the file's handle and CX:DX = 0.
bool HandleRequest(uint16_t ax) {
  const uint16_t own = RealPlatform::codeSegment();
  return !interrupt<0x21>(ax, g_trace.handle, 0, own, own, 0).carry;
}

void Stop() {
  HandleRequest(0x3E00);  // close
  g_trace.state = State::Off;
}

void Flush() {
  if (g_trace.state != State::Open || g_trace.used == 0) return;
  const uint16_t own = RealPlatform::codeSegment();
  const ServiceReply r =
      interrupt<0x21>(0x4000, g_trace.handle, Near(g_trace.buffer), own, own, g_trace.used);
  const bool wrote = !r.carry && r.ax == g_trace.used;
  g_trace.used = 0;
  if (!wrote) Stop();
}

// ---- Appending to the buffer ------------------------------------------------

void PutByte(uint8_t value) {
  if (g_trace.state != State::Open) return;
  g_trace.buffer[g_trace.used++] = value;
  if (g_trace.used == kBufferBytes) Flush();
}

void PutWord(uint16_t value) {
  PutByte(static_cast<uint8_t>(value));
  PutByte(static_cast<uint8_t>(value >> 8));
}

// Bytes from far memory, offsets wrapping inside the segment: string
// moves of what fits the buffer and the segment at a time.
void PutFar(FarPtr from, uint32_t count) {
  while (count != 0 && g_trace.state == State::Open) {
    uint32_t take = kBufferBytes - g_trace.used;
    if (take > count) take = count;
    const uint32_t toSegmentEnd = cga::kSegmentBytes - from.offset;
    if (take > toSegmentEnd) take = toSegmentEnd;
    uint32_t source = from.offset;
    uint32_t target = Near(g_trace.buffer + g_trace.used);
    uint32_t n = take;
    asm volatile("movw %w[segment], %%fs\n\trep movsb %%fs:(%%esi), %%es:(%%edi)"
                 : "+S"(source), "+D"(target), "+c"(n)
                 : [segment] "r"(from.segment)
                 : "memory");
    g_trace.used = static_cast<uint16_t>(g_trace.used + take);
    from.offset = static_cast<uint16_t>(from.offset + take);
    count -= take;
    if (g_trace.used == kBufferBytes) Flush();
  }
}

int16_t Signed(uint16_t word) {
  return static_cast<int16_t>(word);
}

uint32_t RecordBytes(uint16_t slot, const SlotRecord& r, const uint16_t* words, FarPtr p) {
  switch (r.kind) {
    case 'P':
      return cga::PStringBytes(RealPlatform::farRead8(p), slot == kDrawSizedTextAt);
    case 'C':
      return cga::CStringBytes(Signed(words[r.maxLength]),
                               [p](uint16_t i) { return RealPlatform::farRead8(p, i); });
    case 'L':
      return cga::DotListBytes(words[r.count], [p](uint16_t at) {
        return RealPlatform::farRead16(p, at) == 0 &&
               RealPlatform::farRead16(p, static_cast<uint16_t>(at + 2)) == 0;
      });
    default:
      return cga::BitmapBytes(Signed(words[r.rows]), Signed(words[r.rowBytes]),
                              Signed(words[r.lastColumn]), Signed(words[r.lastRow]),
                              static_cast<uint8_t>(words[r.orientation]));
  }
}

// The slot and its words, straight into the buffer when they fit.
void PutCallWords(uint16_t slot, const uint16_t* words, uint8_t count) {
  const uint16_t bytes = static_cast<uint16_t>(2 + 2 * count);
  if (g_trace.used + bytes >= kBufferBytes) {
    PutWord(slot);
    for (uint8_t i = 0; i < count; ++i) PutWord(words[i]);
    return;
  }
  auto* to = reinterpret_cast<uint16_t*>(g_trace.buffer + g_trace.used);
  to[0] = slot;
  for (uint8_t i = 0; i < count; ++i) to[i + 1] = words[i];
  g_trace.used = static_cast<uint16_t>(g_trace.used + bytes);
}

void PutCall(uint16_t slot, const uint16_t* words) {
  const SlotTrace& s = kSlots[slot];
  PutCallWords(slot, words, s.words);
  if (s.record.kind == 0) return;
  const FarPtr p{words[s.record.at + 1], words[s.record.at]};
  const uint32_t bytes = RecordBytes(slot, s.record, words, p);
  PutWord(static_cast<uint16_t>(bytes));
  PutWord(static_cast<uint16_t>(bytes >> 16));
  PutFar(p, bytes);
}

// Makes the file and puts the header: the notice as printed at load.
void Start(const uint16_t* words) {
  if (!FileRequest(0x3C00, 0)) {  // create, no attributes
    g_trace.state = State::Off;
    return;
  }
  g_trace.state = State::Open;
  const FarPtr loadRecord{words[1], words[0]};
  for (char c : cga::trace::kSignature) PutByte(static_cast<uint8_t>(c));
  PutWord(cga::trace::kVersion);
  PutWord(RealPlatform::farRead16(loadRecord, cga::kMagicField));
  uint16_t notice = 0;
  while (cga_image_start[cga::kNoticeOffset + notice] != '$') ++notice;
  ++notice;  // with the '$'
  PutWord(notice);
  for (uint16_t i = 0; i < notice; ++i) {
    PutByte(static_cast<uint8_t>(cga_image_start[cga::kNoticeOffset + i]));
  }
}

// Opens the file closed at CloseDisplay again, at its end.
void Reopen() {
  if (!FileRequest(0x3D01, 0)) {  // open for writing
    g_trace.state = State::Off;
    return;
  }
  g_trace.state = State::Open;
  if (!HandleRequest(0x4202)) Stop();  // to the end: CX:DX = 0
}

}  // namespace

// Entry `entry` (a slot, or the load entry after them) with its argument
// words, before it runs. Built with -mregparm=3: the words come in EAX and
// the entry in EDX.
extern "C" void cga_trace_call(const uint16_t* words, uint32_t entry) {
  if (entry == kLoadEntry) {
    if (g_trace.state == State::Unstarted) Start(words);
    return;
  }
  if (g_trace.state == State::Closed) Reopen();
  if (g_trace.state != State::Open) return;
  PutCall(static_cast<uint16_t>(entry), words);
  if (entry == kCloseDisplay || entry == kFreeBuffers) Flush();
  if (entry == kCloseDisplay && g_trace.state == State::Open) {
    HandleRequest(0x3E00);
    g_trace.state = State::Closed;
  }
}
