// The DOS test host: loads the driver file the way a host program does and
// plays a call list through its dispatch table.
//
//   1. shrinks its own block, reads CALLS.BIN;
//   2. reads CGADRV.EXE, gets a block from DOS, copies the load module
//      there and applies the relocations;
//   3. far-calls offset 0 with a load record (magic 0xA55B), then plays the
//      calls through the dispatch table;
//   4. writes the 16 KB of video memory to FRAME.BIN and each call's slot,
//      AX and DX to RESULTS.TXT.
// With a file KEYWAIT.FLG beside it (scripts/dosbox.sh at a display), it
// waits for a key before each CloseDisplay and before it ends, so that the
// drawing stays on the screen until the user has seen it.
// Everything it reports goes to RESULTS.TXT as well, so a run under an
// emulator can be checked from the files it leaves.
#include <cstdint>

#include "host/dos/call_list.hpp"
#include "host/dos/dos_services.hpp"

extern "C" uint32_t FarCall(uint16_t segment, uint16_t offset, const uint16_t* words,
                            uint16_t count);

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
constexpr uint16_t kMagic = 0xA55B;

constexpr uint16_t kCloseDisplay = 1;  // its slot in frame/slot_list.def

constexpr uint16_t kMaxRecords = 256;
constexpr uint16_t kResultsReserve = 64;  // room kept for the closing lines

uint8_t g_calls[32768];
uint8_t g_header[1024];
uint8_t g_chunk[4096];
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

int Fail(const char* why) {
  Append("error: ", true);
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

// Loads CGADRV.EXE; returns its segment, or 0.
uint16_t LoadDriver() {
  const Reply file = OpenFile("CGADRV.EXE");
  if (!file.ok) return 0;
  const Reply head = ReadFile(file.ax, g_header, 32);
  if (!head.ok || head.ax < 28 || Word(g_header) != 0x5A4D) return 0;
  const uint16_t lastPage = Word(g_header + 2), pages = Word(g_header + 4);
  const uint16_t relocations = Word(g_header + 6), headerBytes = Word(g_header + 8) * 16;
  const uint16_t minExtra = Word(g_header + 10), table = Word(g_header + 0x18);
  if (headerBytes > sizeof g_header || headerBytes < 32) return 0;
  const Reply rest = ReadFile(file.ax, g_header + 32, static_cast<uint16_t>(headerBytes - 32));
  if (!rest.ok) return 0;
  const uint32_t fileBytes = uint32_t{pages} * 512 - (lastPage ? 512 - lastPage : 0);
  const uint32_t moduleBytes = fileBytes - headerBytes;
  const Reply block = Allocate(static_cast<uint16_t>((moduleBytes + 15) / 16 + minExtra));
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
  for (uint16_t r = 0; r < relocations; ++r) {
    const uint8_t* entry = g_header + table + 4 * r;
    const uint16_t s = static_cast<uint16_t>(segment + Word(entry + 2)), o = Word(entry);
    FarWrite16(s, o, static_cast<uint16_t>(FarRead16(s, o) + segment));
  }
  return segment;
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
  bool waited = false;
  const int32_t callBytes = ReadWhole("CALLS.BIN", g_calls, sizeof g_calls);
  if (callBytes < 8) return Fail("cannot read CALLS.BIN");
  for (int i = 0; i < 4; ++i) {
    if (g_calls[i] != static_cast<uint8_t>(calllist::kMagic[i]))
      return Fail("CALLS.BIN is no call list");
  }
  const uint16_t driver = LoadDriver();
  if (driver == 0) return Fail("cannot load CGADRV.EXE");

  uint16_t record[5] = {0xFFFF, 0xFFFF, 0xFFFF, kMagic, 0};
  const uint16_t loadWords[] = {DataSegment(), Near(record)};
  const uint32_t resident = FarCall(driver, 0, loadWords, 2);
  Append("load");
  AppendHex(static_cast<uint16_t>(resident));
  Append("\r\n");
  const uint16_t tableSegment = record[2], tableOffset = record[1];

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
  for (uint16_t c = 0; c < callCount; ++c) {
    const uint16_t slot = Word(p), count = Word(p + 2);
    p += 4;
    uint16_t words[16];
    if (count > 16 || slot > 51) return Fail("bad call in CALLS.BIN");
    for (uint16_t w = 0; w < count; ++w, p += 4) {
      const uint16_t tag = Word(p), value = Word(p + 2);
      if (tag != calllist::kLiteral && value >= recordCount) return Fail("bad record number");
      words[w] = tag == calllist::kLiteral         ? value
                 : tag == calllist::kRecordSegment ? DataSegment()
                                                   : Near(records[value]);
    }
    const uint16_t entry = FarRead16(tableSegment, static_cast<uint16_t>(tableOffset + 2 * slot));
    waited = waitForKey && slot == kCloseDisplay;
    if (waited) WaitForKey();
    const uint32_t result = FarCall(tableSegment, entry, words, count);
    AppendHex(slot);
    AppendHex(static_cast<uint16_t>(result));
    AppendHex(static_cast<uint16_t>(result >> 16));
    Append("\r\n");
  }

  if (!WriteFrame()) return Fail("cannot write FRAME.BIN");
  Append("done\r\n", true);
  if (!WriteWhole("RESULTS.TXT", g_results, g_resultsLength)) return 1;
  if (waitForKey && !waited) WaitForKey();
  return 0;
}

}  // namespace
}  // namespace doshost

extern "C" int main() {
  return doshost::Run();
}
