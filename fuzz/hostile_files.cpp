#include "fuzz/hostile_files.hpp"

#include <algorithm>

namespace fuzz {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kHeaderBytes = 32;  // two paragraphs: the 28-byte header, padded
constexpr size_t kPage = 512;

// MZ header fields, by byte offset.
constexpr size_t kLastPageField = 2;
constexpr size_t kPagesField = 4;
constexpr size_t kRelocationCountField = 6;
constexpr size_t kHeaderParagraphsField = 8;
constexpr size_t kMinExtraField = 0x0A;
constexpr size_t kRelocationTableField = 0x18;

void PutWord(Bytes& file, size_t at, uint16_t value) {
  file[at] = static_cast<uint8_t>(value);
  file[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The header sizes for a file of this many bytes.
void SetSize(Bytes& file) {
  PutWord(file, kLastPageField, static_cast<uint16_t>(file.size() % kPage));
  PutWord(file, kPagesField, static_cast<uint16_t>((file.size() + kPage - 1) / kPage));
}

Bytes WithWord(Bytes file, size_t at, uint16_t value) {
  PutWord(file, at, value);
  return file;
}

Bytes Code(std::initializer_list<uint8_t> code) {
  return TinyDriverFile(Bytes(code));
}

// A load module of `size` bytes that starts with this code, the rest
// `fill`.
Bytes Image(size_t size, std::initializer_list<uint8_t> code, uint8_t fill = 0) {
  Bytes module(size, fill);
  std::copy(code.begin(), code.end(), module.begin());
  return TinyDriverFile(module);
}

// A load module of `size` bytes, `a` and `b` by turns, then a jump to
// video memory.
Bytes Alternating(size_t size, uint8_t a, uint8_t b) {
  Bytes module(size);
  for (size_t i = 0; i < size; ++i) module[i] = i % 2 == 0 ? a : b;
  module.insert(module.end(), {0xEA, 0x00, 0x00, 0x00, 0xB8});  // jmp B800:0000
  return TinyDriverFile(module);
}

// A file whose header holds `count` relocations, all of the word at 0003h,
// and whose module returns as a load entry does.
Bytes ManyRelocations(uint16_t count) {
  const size_t header = (28 + 4 * size_t{count} + 15) / 16 * 16;
  const Bytes module = {0xCA, 0x04, 0x00, 0x00, 0x00};  // retf 4; a word to relocate
  Bytes file(header + module.size(), 0);
  file[0] = 'M';
  file[1] = 'Z';
  SetSize(file);
  PutWord(file, kRelocationCountField, count);
  PutWord(file, kHeaderParagraphsField, static_cast<uint16_t>(header / 16));
  PutWord(file, kRelocationTableField, 28);
  for (size_t i = 0; i < count; ++i) PutWord(file, 28 + 4 * i, 3);
  std::copy(module.begin(), module.end(), file.begin() + static_cast<ptrdiff_t>(header));
  return file;
}

// Fills the module with NOPs up to `at`, then the code: what goes wrong is
// at 2201:at.
Bytes CodeAt(size_t at, std::initializer_list<uint8_t> code) {
  Bytes module(at, 0x90);
  module.insert(module.end(), code.begin(), code.end());
  return TinyDriverFile(module);
}

// l: `count` times add ax,bx; jmp l: one block of count + 1 instructions,
// none of which the engine can leave out, run again and again.
Bytes LongBlockLoop(size_t count) {
  Bytes module;
  for (size_t i = 0; i < count; ++i) module.insert(module.end(), {0x01, 0xD8});
  const auto back = static_cast<uint16_t>(-static_cast<int>(2 * count + 3));
  module.insert(module.end(), {0xE9, static_cast<uint8_t>(back), static_cast<uint8_t>(back >> 8)});
  return TinyDriverFile(module);
}

}  // namespace

Bytes TinyDriverFile(std::span<const uint8_t> code) {
  Bytes file(kHeaderBytes + code.size(), 0);
  file[0] = 'M';
  file[1] = 'Z';
  SetSize(file);
  PutWord(file, kHeaderParagraphsField, kHeaderBytes / 16);
  PutWord(file, kRelocationTableField, 28);  // empty
  std::copy(code.begin(), code.end(), file.begin() + kHeaderBytes);
  return file;
}

std::vector<HostileFile> HostedFiles() {
  return {
      {"keeps-a-counter-beside-its-code",
       // mov cx,100; l: inc word cs:[000Dh]; loop l; retf 4; counter: dw 0
       Code({0xB9, 0x64, 0x00, 0x2E, 0xFF, 0x06, 0x0D, 0x00, 0xE2, 0xF9, 0xCA, 0x04, 0x00, 0x00,
             0x00}),
       "ran"},
      {"uses-2-kb-of-the-hosts-stack",
       // mov cx,1024; l: push ax; loop l; mov cx,1024; m: pop ax; loop m; retf 4
       Code({0xB9, 0x00, 0x04, 0x50, 0xE2, 0xFD, 0xB9, 0x00, 0x04, 0x58, 0xE2, 0xFD, 0xCA, 0x04,
             0x00}),
       "ran"},
      {"calls-with-a-frame-of-4-kb",
       // call f; retf 4; f: enter 4066,0; mov [bp-4066],al; leave; ret
       // (its lowest byte 4,070 bytes below the return address)
       Code({0xE8, 0x03, 0x00, 0xCA, 0x04, 0x00, 0xC8, 0xE2, 0x0F, 0x00, 0x88, 0x86, 0x1E, 0xF0,
             0xC9, 0xC3}),
       "ran"},
  };
}

std::vector<HostileFile> HostileFiles(std::span<const uint8_t> driverFile) {
  const Bytes returns = Code({0xCA, 0x04, 0x00});  // retf 4
  std::vector<HostileFile> files = {
      // Headers that lie.
      {"empty", {}, "not a DOS executable (no MZ header)"},
      {"truncated-header", Bytes(returns.begin(), returns.begin() + 20), "no MZ header"},
      {"no-pages", WithWord(returns, kPagesField, 0), "its MZ header gives it no pages"},
      {"pages-past-the-end", WithWord(returns, kPagesField, 0x50),
       "shorter than its MZ header says (35 bytes, the header gives 40483)"},
      {"last-page-over-512", WithWord(returns, kLastPageField, 0x0400),
       "gives 1024 bytes in its last page, which holds 512"},
      {"header-past-the-end", WithWord(returns, kHeaderParagraphsField, 0x0100),
       "its MZ header (4096 bytes) is longer than the file it describes (35 bytes)"},
      {"relocation-table-past-the-header",
       WithWord(WithWord(returns, kRelocationCountField, 1), kRelocationTableField, 0x1E),
       "relocation table runs past its header"},
      {"relocation-count-huge", WithWord(returns, kRelocationCountField, 0xFFFF),
       "relocation table runs past its header"},
      {"relocation-outside-the-module",
       [] {
         Bytes f = WithWord(Code({0xCA, 0x04, 0x00}), kRelocationCountField, 1);
         PutWord(f, 28, 0x0002);
         return f;
       }(),
       "relocates a word outside its load module"},
      // These load, but leave the host no dispatch table: FFFF:FFFF.
      {"65535-relocations", ManyRelocations(0xFFFF),
       "far call to FFFF:0000 ran code outside its image (at FFFF:0000)"},
      {"image-over-64-kb", Image(70 * 1024, {0xCA, 0x04, 0x00}),
       "far call to FFFF:0000 ran code outside its image (at FFFF:0000)"},
      {"image-larger-than-memory", Image(700 * 1024, {0xCA, 0x04, 0x00}),
       "not enough memory: the driver's image needs"},
      {"minimum-extra-memory-huge", WithWord(returns, kMinExtraField, 0xFFFF),
       "not enough memory: the driver's image needs"},

      // Load entries that never come back, or come back wrongly.
      {"runaway-jump", Code({0xEB, 0xFE}),  // jmp $
       "did not return within 20000000 instructions (stopped at 2201:0000)"},
      {"halt", Code({0xF4}), "halted the processor (hlt at 2201:0000)"},
      {"breakpoint", Code({0xCC}), "unexpected interrupt 03h"},
      {"divide-by-zero", Code({0x31, 0xC0, 0xF6, 0xF0}),  // xor ax,ax; div al
       "unexpected interrupt 00h (at 2201:0002)"},
      {"invalid-instruction", Code({0x0F, 0xFF}), "failed in the emulator at 2201:0000"},
      {"write-past-4-gib",
       // mov ebx,80000000h; mov [ebx],al
       CodeAt(0x30, {0x66, 0xBB, 0x00, 0x00, 0x00, 0x80, 0x67, 0x88, 0x03}),
       "failed in the emulator in the code from 2201:0000: Invalid memory write "
       "(UC_ERR_WRITE_UNMAPPED)"},
      {"read-past-4-gib",
       // mov ebx,80000000h; mov al,[ebx]
       CodeAt(0x30, {0x66, 0xBB, 0x00, 0x00, 0x00, 0x80, 0x67, 0x8A, 0x03}),
       "failed in the emulator in the code from 2201:0000: Invalid memory read"},
      {"jumps-past-4-gib",
       Code({0x66, 0xEA, 0x00, 0x00, 0x00, 0x80, 0x01, 0x22}),  // jmp 2201:80000000
       "failed in the emulator at 2201:80000000: Invalid memory fetch"},
      {"returns-without-popping", Code({0xCB}),  // retf
       "left the stack unbalanced: it popped 0 bytes of arguments, not 4"},
      {"returns-popping-too-much", Code({0xCA, 0x08, 0x00}),  // retf 8
       "left the stack unbalanced: it popped 8 bytes of arguments, not 4"},
      {"jumps-to-the-return-address", Code({0xEA, 0x00, 0x00, 0x00, 0x01}),  // jmp 0100:0000
       "SP is 0xFFE8 after the return, not 0xFFF0, so it did not even pop its return address"},
      {"returns-to-address-0", Code({0x6A, 0x00, 0x6A, 0x00, 0xCB}),  // push 0; push 0; retf
       "ran code outside its image (at 0000:0000)"},

      // Load entries that write where they may not, or ask without end.
      {"writes-everywhere",
       // mov ax,2000h; mov es,ax; xor di,di; l: mov cx,-1; rep stosw; jmp l
       Code({0xB8, 0x00, 0x20, 0x8E, 0xC0, 0x31, 0xFF, 0xB9, 0xFF, 0xFF, 0xF3, 0xAB, 0xEB, 0xF9}),
       "stopped after 64 writes outside its areas, the first in the code from 2201:0000: write to "
       "0x20000"},
      {"stack-overflow", Code({0x50, 0xEB, 0xFD}),  // l: push ax; jmp l
       // Its pushes fill the 4 KiB of the host's stack that a call may use,
       // from SP 0100:FFE8 down, and go on below them.
       "stopped after 64 writes outside its areas, the first in the code from 2201:0000: write to "
       "0x0FFE6 (0FFE:0006)"},
      {"rewrites-its-own-code",
       // l: mov byte cs:[0005],90h (its own operand); jmp l
       Code({0x2E, 0xC6, 0x06, 0x05, 0x00, 0x90, 0xEB, 0xF8}),
       "stopped after 64 writes to its own code, the first in the code from 2201:0000"},
      {"runs-code-in-video-memory",
       // mov ax,0B800h; mov es,ax; mov word es:[0],0FEEBh (jmp $); jmp B800:0000
       Code({0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x26, 0xC7, 0x06, 0x00, 0x00, 0xEB, 0xFE, 0xEA, 0x00,
             0x00, 0x00, 0xB8}),
       "ran code outside its image (at B800:0000)"},
      {"writes-a-vector-then-returns",
       // xor ax,ax; mov es,ax; mov byte es:[0],0; retf 4
       Code({0x31, 0xC0, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0x00, 0xCA, 0x04, 0x00}),
       "write to 0x00000 (0000:0000) outside the areas the load entry may write"},
      {"prints-without-end",
       // push cs; pop ds; xor dx,dx; l: mov ah,9; int 21h; jmp l
       // (the module holds no '$': each print takes 64 KiB)
       Code({0x0E, 0x1F, 0x31, 0xD2, 0xB4, 0x09, 0xCD, 0x21, 0xEB, 0xFA}),
       "stopped printing to a console that holds 64 KiB already"},
      {"prints-in-a-loop",
       // push cs; pop ds; mov dx,11; l: mov ah,9; int 21h; jmp l; "hi$"
       Code({0x0E, 0x1F, 0xBA, 0x0B, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xEB, 0xFA, 'h', 'i', '$'}),
       "stopped after 4096 DOS, BIOS and interrupt-flag requests"},
      {"asks-the-bios-in-a-loop", Code({0xB4, 0x0F, 0xCD, 0x10, 0xEB, 0xFA}),
       "stopped after 4096 DOS, BIOS and interrupt-flag requests"},
      {"switches-interrupts-in-a-loop", Code({0xFA, 0xFB, 0xEB, 0xFC}),  // l: cli; sti; jmp l
       "stopped after 4096 DOS, BIOS and interrupt-flag requests"},
      {"made-of-cli", Image(0xFFF0, {}, 0xFA),
       "stopped after 4096 DOS, BIOS and interrupt-flag requests"},
      // Only the first 256 runs of cli bytes are watched, and none in a
      // module larger than a segment: these run on to their jumps.
      {"cli-in-every-other-byte", Alternating(0xFFE0, 0xFA, 0x90),
       "ran code outside its image (at B800:0000)"},
      {"cli-in-every-other-byte-of-500-kb", Alternating(500 * 1024, 0xFA, 0x90),
       "ran code outside its image (at B800:0000)"},
      {"allocates-in-a-loop",
       // l: mov ah,48h; mov bx,1; int 21h; jmp l
       Code({0xB4, 0x48, 0xBB, 0x01, 0x00, 0xCD, 0x21, 0xEB, 0xF7}),
       "stopped after 4096 DOS, BIOS and interrupt-flag requests"},

      // Load entries that ask DOS for the host's memory. DOS frees and
      // resizes only the driver's blocks, so the host's block stays the
      // host's and its writes there are faults.
      {"frees-the-hosts-block-then-takes-it",
       // mov ax,0100h; mov es,ax; mov ah,49h; int 21h      (free the host's block)
       // mov ah,48h; mov bx,1000h; int 21h; mov es,ax      (64 KiB: the host's, were it free)
       // mov byte es:[0],0CCh                              (the block DOS gave)
       // mov ax,0100h; mov es,ax; mov byte es:[0],0CCh; retf 4
       Code({0xB8, 0x00, 0x01, 0x8E, 0xC0, 0xB4, 0x49, 0xCD, 0x21, 0xB4, 0x48, 0xBB, 0x00,
             0x10, 0xCD, 0x21, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0xCC, 0xB8, 0x00,
             0x01, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0xCC, 0xCA, 0x04, 0x00}),
       "write to 0x01000 (0100:0000) outside the areas the load entry may write"},
      {"shrinks-the-hosts-block-then-takes-the-rest",
       // mov ax,0100h; mov es,ax; mov ah,4Ah; mov bx,1; int 21h   (the host's block to 1 paragraph)
       // mov ah,48h; mov bx,0800h; int 21h; mov es,ax; mov byte es:[0],0CCh
       // mov ax,0200h; mov es,ax; mov byte es:[0],0CCh; retf 4    (inside the host's block)
       Code({0xB8, 0x00, 0x01, 0x8E, 0xC0, 0xB4, 0x4A, 0xBB, 0x01, 0x00, 0xCD, 0x21, 0xB4, 0x48,
             0xBB, 0x00, 0x08, 0xCD, 0x21, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0xCC, 0xB8,
             0x00, 0x02, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0xCC, 0xCA, 0x04, 0x00}),
       "write to 0x02000 (0200:0000) outside the areas the load entry may write"},

      // Load entries that make each write or each block costly, were the
      // host's costs to grow with them: a write's permission is found in a
      // few operations however many blocks the driver holds, and the budget
      // counts instructions, not blocks.
      {"takes-4000-blocks-then-writes-the-last",
       // mov cx,4000; l: mov ah,48h; mov bx,1; int 21h; loop l
       // mov es,ax; m: mov es:[0],al; jmp m
       Code({0xB9, 0xA0, 0x0F, 0xB4, 0x48, 0xBB, 0x01, 0x00, 0xCD, 0x21,
             0xE2, 0xF7, 0x8E, 0xC0, 0x26, 0xA2, 0x00, 0x00, 0xEB, 0xFA}),
       "did not return within 20000000 instructions"},
      {"fills-its-own-block-without-end",
       // mov ah,48h; mov bx,1000h; int 21h; mov es,ax      (64 KiB of its own)
       // l: mov cx,-1; rep stosb; jmp l
       Code({0xB4, 0x48, 0xBB, 0x00, 0x10, 0xCD, 0x21, 0x8E, 0xC0, 0xB9, 0xFF, 0xFF, 0xF3, 0xAA,
             0xEB, 0xF9}),
       "did not return within 20000000 instructions"},
      {"loops-in-blocks-of-500-instructions", LongBlockLoop(500),
       "did not return within 20000000 instructions (stopped at 2201:0000)"},
  };
  if (driverFile.empty()) return files;

  // The real driver, damaged.
  const Bytes real(driverFile.begin(), driverFile.end());
  files.push_back({"driver-cut-in-half", Bytes(real.begin(), real.begin() + real.size() / 2),
                   "shorter than its MZ header says"});
  files.push_back({"driver-header-of-24-paragraphs", WithWord(real, kHeaderParagraphsField, 24),
                   "far call to 2201:0000"});
  const size_t table = real[kRelocationTableField] | real[kRelocationTableField + 1] << 8;
  files.push_back({"driver-relocating-past-its-end",
                   WithWord(real, table, static_cast<uint16_t>(real.size())),
                   "relocates a word outside its load module"});
  return files;
}

}  // namespace fuzz
