// The DOS test host, and the sample host of docs/host-interface.md: it
// loads the driver file the way a host program does and plays a call list
// through its dispatch table, using the records, numbers and far call of
// cgadrv.h.
//
//   1. shrinks its own block so that DOS has memory for the driver, reads
//      CALLS.BIN;
//   2. reads the driver file named on its command line (CGADRV.EXE when
//      none is: DOSHOST CGATRACE.EXE loads the tracing one), gets a block
//      from DOS, copies the load module to its offset 0 and applies the
//      relocations (LoadDriver);
//   3. far-calls image offset 0 with a load record (magic word A55Bh),
//      then plays the calls through the dispatch table (Run), and after
//      each call checks that the driver kept ES, FS and GS;
//   4. writes the 16 KB of video memory to FRAME.BIN, closes the display
//      as a host does before it ends (unless the last call did), and
//      writes each call's slot, AX and DX to RESULTS.TXT, and the BIOS's
//      copy of the colour-select register when the frame was saved.
// DOSHOST /T [FILE] gives the image a block of exactly its load module,
// without the header's extra paragraphs, takes a block of its own right
// after it and fails the run as soon as a call changes a byte of that
// block or of its memory control block.
// With a file KEYWAIT.FLG beside it (scripts/dosbox.sh at a display), it
// waits for a key before each CloseDisplay, so that the drawing stays on
// the screen until the user has seen it.
// Everything it reports goes to RESULTS.TXT as well, so a run under an
// emulator can be checked from the files it leaves.
#include <cstdint>

#include "cgadrv.h"
#include "host/dos/call_list.hpp"
#include "host/dos/dos_services.hpp"

// The compiler may call these for copies and clears.
extern "C" void* memcpy(void* dest, const void* src, unsigned n) {
  auto* d = static_cast<uint8_t*>(dest);
  const auto* s = static_cast<const uint8_t*>(src);
  while (n--) *d++ = *s++;
  return dest;
}

extern "C" void* memset(void* dest, int value, unsigned n) {
  auto* d = static_cast<uint8_t*>(dest);
  while (n--) *d++ = static_cast<uint8_t>(value);
  return dest;
}

namespace doshost {
namespace {

constexpr uint16_t kOwnParagraphs = 0x1000;  // this program's 64 KiB
constexpr uint16_t kVideoSegment = 0xB800;
constexpr uint16_t kFrameBytes = 16384;
constexpr uint16_t kBiosDataSegment = 0x40;
constexpr uint16_t kColourSelectCopy = 0x66;

constexpr uint8_t kWordCounts[CGA_SLOT_COUNT] = CGA_WORD_COUNTS;
constexpr uint16_t kMaxRecords = 256;
constexpr uint16_t kResultsReserve = 64;  // room kept for the closing lines
// FS and GS during every call: values no one else gives them.
constexpr uint16_t kFsMark = 0x1F5A, kGsMark = 0x2A5B;
// The host's block after a block of only the load module (DOSHOST /T):
// its control block and 4 KB, twice the most the driver's stack ever took.
constexpr uint16_t kNextBlockParagraphs = 256;
constexpr uint16_t kNextBlockBytes = 16 * (kNextBlockParagraphs + 1);

uint8_t g_calls[32768];
uint8_t g_header[1024];
uint8_t g_chunk[4096];
uint8_t g_nextBlock[kNextBlockBytes];  // what the host's block after the image holds
uint16_t g_nextBlockAt = 0;            // its control block's segment; 0: none
char g_results[8192];
uint16_t g_resultsLength = 0;

// Appends to the results, keeping kResultsReserve bytes for the end when
// `closing` is false, so that a long scene still ends in "done".
void Append(const char* text, bool closing = false) {
  const uint16_t limit = closing ? sizeof g_results : sizeof g_results - kResultsReserve;
  while (*text && g_resultsLength < limit) g_results[g_resultsLength++] = *text++;
}

void AppendHex(uint16_t value) {
  char digits[6] = {' ', 0, 0, 0, 0, 0};
  for (int i = 4; i >= 1; --i, value >>= 4) digits[i] = "0123456789ABCDEF"[value & 15];
  Append(digits);
}

bool WriteWhole(const char* name, const void* data, uint16_t size) {
  const Reply file = CreateFile(name);
  if (!file.ok) return false;
  const Reply wrote = WriteFile(file.ax, data, size);
  CloseFile(file.ax);
  return wrote.ok && wrote.ax == size;
}

// Ends the run with "error: WHAT: WHY" (or "error: WHY") in RESULTS.TXT.
int Fail(const char* why, const char* what = nullptr) {
  Append("error: ", true);
  if (what != nullptr) {
    Append(what, true);
    Append(": ", true);
  }
  Append(why, true);
  Append("\r\n", true);
  WriteWhole("RESULTS.TXT", g_results, g_resultsLength);
  Print("DOS test host failed: see RESULTS.TXT\r\n$");
  return 1;
}

// Video memory to FRAME.BIN, a chunk at a time.
bool WriteFrame() {
  const Reply file = CreateFile("FRAME.BIN");
  if (!file.ok) return false;
  bool ok = true;
  for (uint16_t at = 0; ok && at < kFrameBytes; at = static_cast<uint16_t>(at + sizeof g_chunk)) {
    for (uint16_t i = 0; i < sizeof g_chunk; ++i) {
      g_chunk[i] = FarRead8(kVideoSegment, static_cast<uint16_t>(at + i));
    }
    const Reply wrote = WriteFile(file.ax, g_chunk, sizeof g_chunk);
    ok = wrote.ok && wrote.ax == sizeof g_chunk;
  }
  CloseFile(file.ax);
  return ok;
}

uint16_t Word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Reads a whole file into buffer; returns its size, or -1.
int32_t ReadWhole(const char* name, uint8_t* buffer, uint16_t capacity) {
  const Reply file = OpenFile(name);
  if (!file.ok) return -1;
  const Reply got = ReadFile(file.ax, buffer, capacity);
  uint8_t extra;
  const Reply more = ReadFile(file.ax, &extra, 1);
  CloseFile(file.ax);
  if (!got.ok || !more.ok || more.ax != 0) return -1;
  return got.ax;
}

// The command line: an optional /T, then the driver file's name (at most
// 12 characters: a DOS file name), CGADRV.EXE when none is given.
void CommandLine(char (&name)[13], bool& tight) {
  constexpr uint16_t kCommandTail = 0x80;  // in the PSP: a length, then the text
  const uint16_t psp = DataSegment();
  const uint8_t length = FarRead8(psp, kCommandTail);
  const auto at = [&](uint16_t i) {
    return static_cast<char>(FarRead8(psp, static_cast<uint16_t>(kCommandTail + i)));
  };
  uint16_t i = 1;
  while (i <= length && at(i) == ' ') ++i;
  tight = i + 1 <= length && at(i) == '/' && (at(i + 1) == 'T' || at(i + 1) == 't');
  if (tight) i = static_cast<uint16_t>(i + 2);
  while (i <= length && at(i) == ' ') ++i;
  uint16_t n = 0;
  for (; i <= length && n < sizeof name - 1; ++i, ++n) {
    const char c = at(i);
    if (c == ' ' || c == '\r') break;
    name[n] = c;
  }
  name[n] = 0;
  if (n == 0) memcpy(name, "CGADRV.EXE", sizeof "CGADRV.EXE");
}

// Loads the driver file as docs/host-interface.md says under "The driver file":
// the load module at offset 0 of a block of its own, of the load module's
// paragraphs plus the header's minimum extra ones (none when `tight`), and
// the load segment added to each word the relocation table names. Returns
// the load segment, or 0.
uint16_t LoadDriver(const char* name, bool tight, uint16_t& blockParagraphs) {
  const Reply file = OpenFile(name);
  if (!file.ok) return 0;
  CgaMzHeader mz;
  const Reply head = ReadFile(file.ax, g_header, sizeof mz);
  if (!head.ok || head.ax < sizeof mz) return 0;
  memcpy(&mz, g_header, sizeof mz);
  const uint16_t headerBytes = static_cast<uint16_t>(mz.headerParagraphs * 16);
  if (mz.signature != 0x5A4D || headerBytes > sizeof g_header || headerBytes < sizeof mz) return 0;
  if (mz.relocationTable + uint32_t{mz.relocations} * sizeof(CgaRelocation) > headerBytes) return 0;
  const Reply rest =
      ReadFile(file.ax, g_header + sizeof mz, static_cast<uint16_t>(headerBytes - sizeof mz));
  if (!rest.ok) return 0;
  const uint32_t fileBytes =
      uint32_t{mz.pages} * 512 - (mz.lastPageBytes ? 512 - mz.lastPageBytes : 0);
  const uint32_t moduleBytes = fileBytes - headerBytes;
  const uint16_t moduleParagraphs = static_cast<uint16_t>((moduleBytes + 15) / 16);
  blockParagraphs =
      tight ? moduleParagraphs : static_cast<uint16_t>(moduleParagraphs + mz.minExtra);
  const Reply block = Allocate(blockParagraphs);
  if (!block.ok) return 0;
  const uint16_t segment = block.ax;
  uint32_t done = 0;
  while (done < moduleBytes) {
    const uint16_t want = moduleBytes - done < sizeof g_chunk
                              ? static_cast<uint16_t>(moduleBytes - done)
                              : uint16_t{sizeof g_chunk};
    const Reply got = ReadFile(file.ax, g_chunk, want);
    if (!got.ok || got.ax != want) return 0;
    for (uint16_t i = 0; i < want; ++i) {
      const uint32_t at = done + i;
      FarWrite8(static_cast<uint16_t>(segment + (at >> 4)), static_cast<uint16_t>(at & 15),
                g_chunk[i]);
    }
    done += want;
  }
  CloseFile(file.ax);
  for (uint16_t r = 0; r < mz.relocations; ++r) {
    CgaRelocation entry;
    memcpy(&entry, g_header + mz.relocationTable + sizeof entry * r, sizeof entry);
    const uint16_t s = static_cast<uint16_t>(segment + entry.segment), o = entry.offset;
    FarWrite16(s, o, static_cast<uint16_t>(FarRead16(s, o) + segment));
  }
  return segment;
}

// Takes a block for the host right after the image's block, fills it with
// a pattern and notes what it and its control block hold.
bool TakeNextBlock(uint16_t driver, uint16_t blockParagraphs) {
  const Reply next = Allocate(kNextBlockParagraphs);
  g_nextBlockAt = static_cast<uint16_t>(driver + blockParagraphs);
  if (!next.ok || next.ax != g_nextBlockAt + 1) return false;
  for (uint16_t i = 16; i < kNextBlockBytes; ++i) {
    FarWrite8(g_nextBlockAt, i, static_cast<uint8_t>(i * 37 + 11));
  }
  for (uint16_t i = 0; i < kNextBlockBytes; ++i) g_nextBlock[i] = FarRead8(g_nextBlockAt, i);
  return true;
}

// The first offset of the host's next block (its control block at 0) that
// no longer holds what it held, or -1.
int32_t NextBlockChange() {
  if (g_nextBlockAt == 0) return -1;
  for (uint16_t i = 0; i < kNextBlockBytes; ++i) {
    if (FarRead8(g_nextBlockAt, i) != g_nextBlock[i]) return i;
  }
  return -1;
}

// One far call through CgaFarCall with FS and GS marked, then the checks
// of what the driver must leave alone: ES (equal to DS, as compiled code
// needs it), FS, GS and the host's next block. Returns 0 when they hold,
// else what failed.
const char* CheckedCall(uint16_t segment, uint16_t offset, const uint16_t* words, uint16_t count,
                        uint32_t& result) {
  SetFsGs(kFsMark, kGsMark);
  result = CgaFarCall(segment, offset, words, count);
  const Segments after = ExtraSegments();
  if (after.es != DataSegment()) return "the call did not keep ES";
  if (after.fs != kFsMark || after.gs != kGsMark) return "the call did not keep FS and GS";
  if (NextBlockChange() >= 0) return "the call wrote into the host's block after the driver's";
  return 0;
}

bool FileExists(const char* name) {
  const Reply file = OpenFile(name);
  if (file.ok) CloseFile(file.ax);
  return file.ok;
}

void WaitForKey() {
  Dos(0x0800, 0, 0, 0);  // read a key without echo
}

int Run() {
  if (!Resize(DataSegment(), kOwnParagraphs).ok) return Fail("cannot shrink the program's block");
  const bool waitForKey = FileExists("KEYWAIT.FLG");
  const int32_t callBytes = ReadWhole("CALLS.BIN", g_calls, sizeof g_calls);
  if (callBytes < 8) return Fail("cannot read CALLS.BIN");
  for (int i = 0; i < 4; ++i) {
    if (g_calls[i] != static_cast<uint8_t>(calllist::kMagic[i]))
      return Fail("CALLS.BIN is no call list");
  }
  char name[13];
  bool tight = false;
  CommandLine(name, tight);
  uint16_t blockParagraphs = 0;
  const uint16_t driver = LoadDriver(name, tight, blockParagraphs);
  if (driver == 0) return Fail("cannot load the driver file");
  if (tight && !TakeNextBlock(driver, blockParagraphs)) {
    return Fail("cannot take a block right after the driver's");
  }

  // The load entry: one far pointer to the load record, segment pushed
  // first; AX comes back with the resident size, and the record with the
  // dispatch table's address ("The load entry").
  CgaLoadRecord record = {0xFFFF, 0xFFFF, 0xFFFF, CGA_MAGIC_COLOURS, 0};
  const uint16_t loadWords[] = {DataSegment(), Near(&record)};
  uint32_t resident = 0;
  if (const char* broken = CheckedCall(driver, 0, loadWords, 2, resident)) {
    return Fail(broken, "the load entry");
  }
  if (record.reply != CGA_REPLY_CODE) return Fail("the load entry did not answer");
  Append("load");
  AppendHex(static_cast<uint16_t>(resident));
  Append("\r\n");
  const uint16_t tableSegment = record.tableSegment, tableOffset = record.tableOffset;

  // Records: their addresses inside the loaded call list.
  const uint8_t* p = g_calls + 4;
  const uint16_t recordCount = Word(p);
  p += 2;
  const uint8_t* records[kMaxRecords];
  if (recordCount > kMaxRecords) return Fail("too many records in CALLS.BIN");
  for (uint16_t r = 0; r < recordCount; ++r) {
    const uint16_t size = Word(p);
    records[r] = p + 2;
    p += 2 + size + (size & 1);
  }
  const uint16_t callCount = Word(p);
  p += 2;
  uint16_t lastSlot = CGA_SLOT_COUNT;
  for (uint16_t c = 0; c < callCount; ++c) {
    const uint16_t slot = Word(p), count = Word(p + 2);
    p += 4;
    uint16_t words[16];
    if (slot >= CGA_SLOT_COUNT || count != kWordCounts[slot]) return Fail("bad call in CALLS.BIN");
    for (uint16_t w = 0; w < count; ++w, p += 4) {
      const uint16_t tag = Word(p), value = Word(p + 2);
      if (tag != calllist::kLiteral && value >= recordCount) return Fail("bad record number");
      words[w] = tag == calllist::kLiteral         ? value
                 : tag == calllist::kRecordSegment ? DataSegment()
                                                   : Near(records[value]);
    }
    // Slot n: a far call to table segment : word n of the table, with the
    // slot's words pushed in declaration order ("The dispatch table").
    const uint16_t entry = FarRead16(tableSegment, static_cast<uint16_t>(tableOffset + 2 * slot));
    if (waitForKey && slot == CGA_SLOT_CloseDisplay) WaitForKey();
    uint32_t result = 0;
    if (const char* broken = CheckedCall(tableSegment, entry, words, count, result)) {
      char what[] = "slot 00";
      what[5] = static_cast<char>('0' + slot / 10);
      what[6] = static_cast<char>('0' + slot % 10);
      return Fail(broken, what);
    }
    lastSlot = slot;
    AppendHex(slot);
    AppendHex(static_cast<uint16_t>(result));
    AppendHex(static_cast<uint16_t>(result >> 16));
    Append("\r\n");
  }

  if (!WriteFrame()) return Fail("cannot write FRAME.BIN");
  // The BIOS's copy of the colour-select register, which gives the frame
  // its colours.
  Append("colour-select");
  AppendHex(FarRead8(kBiosDataSegment, kColourSelectCopy));
  Append("\r\n");
  // The screen back in text mode; the tracing driver writes the last of
  // its trace here.
  if (lastSlot != CGA_SLOT_CloseDisplay) {
    if (waitForKey) WaitForKey();
    const uint16_t close =
        FarRead16(tableSegment, static_cast<uint16_t>(tableOffset + 2 * CGA_SLOT_CloseDisplay));
    uint32_t ignored = 0;
    if (const char* broken = CheckedCall(tableSegment, close, nullptr, 0, ignored)) {
      return Fail(broken, "the closing CloseDisplay");
    }
  }
  Append("done\r\n", true);
  if (!WriteWhole("RESULTS.TXT", g_results, g_resultsLength)) return 1;
  return 0;
}

}  // namespace
}  // namespace doshost

extern "C" int main() {
  return doshost::Run();
}
