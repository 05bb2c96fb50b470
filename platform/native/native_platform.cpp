// The platform layer on this machine: DOS and BIOS requests become
// interrupts of the simulated PC, and the driver's writes to far memory
// pass its write guard.
#include "platform/native/native_platform.hpp"

#if defined(CGA_NATIVE_X86)
#include <immintrin.h>
#endif

#include "platform/native/native_context.hpp"
#include "platform/native/native_image_layout.hpp"
#include "sim/pc.hpp"

namespace platform::native {

cga::DriverData* g_driverData = nullptr;
uint8_t* g_frameBase = nullptr;
uint16_t g_codeSegment = 0;
uint8_t* g_memoryBase = nullptr;
bool g_farWritesGuarded = true;
#if defined(CGA_TRACK_FRAME_WRITES)
uint8_t* g_frameWritten = nullptr;
#endif

namespace {
sim::Pc* g_pc = nullptr;
constexpr uint32_t kFrameBaseLinear = uint32_t{cga::kFrameBaseSegment} << 4;
}  // namespace

void attach(sim::Pc& pc, uint16_t codeSegment) {
  g_pc = &pc;
  g_codeSegment = codeSegment;
  g_frameBase = pc.memory().data() + kFrameBaseLinear;
  g_memoryBase = pc.memory().data();
  g_farWritesGuarded = pc.guard().enabled();
#if defined(CGA_TRACK_FRAME_WRITES)
  sim::VideoWrites& written = pc.videoWrites();
  g_frameWritten = written.tracking() ? written.map().data() : nullptr;
#endif
  // The data area was placed by the host's copy of the image, which
  // creates the object there; the image lies on a paragraph.
  g_driverData = reinterpret_cast<cga::DriverData*>(pc.memory().data() +
                                                    sim::linear(codeSegment, kDataOffset));
}

void frameFault(uint16_t offset) {
  g_pc->guard().recordFault(kFrameBaseLinear + offset);
}

uint16_t NativePlatform::dispatchTableOffset() {
  return kTableOffset;
}
uint16_t NativePlatform::imageSize() {
  return kImageSize;
}

uint8_t NativePlatform::farRead8(cga::FarPtr p, uint16_t delta) {
  return g_pc->memory().read8(p.segment, static_cast<uint16_t>(p.offset + delta));
}

uint16_t NativePlatform::farRead16(cga::FarPtr p, uint16_t delta) {
  return g_pc->memory().read16(p.segment, static_cast<uint16_t>(p.offset + delta));
}

void NativePlatform::farWrite8(cga::FarPtr p, uint16_t delta, uint8_t value) {
  const uint32_t address = sim::linear(p.segment, static_cast<uint16_t>(p.offset + delta));
  g_pc->driverWrite8(address, value);
#if defined(CGA_TRACK_FRAME_WRITES)
  g_pc->videoWrites().record(address);  // a host record placed in video memory
#endif
}

void NativePlatform::farWrite16(cga::FarPtr p, uint16_t delta, uint16_t value) {
  farWrite8(p, delta, static_cast<uint8_t>(value));
  farWrite8(p, static_cast<uint16_t>(delta + 1), static_cast<uint8_t>(value >> 8));
}

namespace {

// One row, count bytes, byte by byte through the checked accessors.
void copyRowChecked(uint16_t offset, uint16_t count, cga::FarPtr p, CopyDirection direction) {
  for (uint16_t i = 0; i < count; ++i) {
    const auto at = static_cast<uint16_t>(offset + i);
    if (direction == CopyDirection::ToFar) {
      NativePlatform::farWrite8(p, i, NativePlatform::frame().read(at));
    } else {
      NativePlatform::frame().write(at, NativePlatform::farRead8(p, i));
    }
  }
}

#if defined(CGA_NATIVE_X86)
// A row of up to 80 bytes (a screen's width) as overlapping moves as wide
// as the processor has, the last ending at the row's end, every load before
// the first store (so that no load waits for a store before it); longer
// rows and rows shorter than a move go to the C library.
struct Sse2Row {
  static void copy(uint8_t* to, const uint8_t* from, uint16_t count) {
    if (count < 16 || count > 80) {
      __builtin_memcpy(to, from, count);
      return;
    }
    const unsigned moves = (count + 15u) / 16;
    __m128i v[5];
    for (unsigned i = 0; i + 1 < moves; ++i) {
      v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * i));
    }
    v[moves - 1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + count - 16));
    for (unsigned i = 0; i + 1 < moves; ++i) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * i), v[i]);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + count - 16), v[moves - 1]);
  }
};

struct Avx2Row {
  [[gnu::target("avx2")]] static void copy(uint8_t* to, const uint8_t* from, uint16_t count) {
    if (count < 32 || count > 96) {
      Sse2Row::copy(to, from, count);
      return;
    }
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + count - 32));
    if (count > 64) {
      const __m256i middle = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32), middle);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + count - 32), last);
  }
};
#else
// Other processors (WebAssembly): the C library's copy.
struct PlainRow {
  static void copy(uint8_t* to, const uint8_t* from, uint16_t count) {
    __builtin_memcpy(to, from, count);
  }
};
#endif

// The rows between the frame and a far run that lies in its segment below
// 1 MiB, the direction and the row copy chosen once for all rows.
template <class Row, CopyDirection Direction>
[[gnu::always_inline]] inline void copyPlainRows(uint16_t offset, uint16_t count, uint16_t rows,
                                                 cga::FarPtr p) {
  uint8_t* far = g_memoryBase + (static_cast<uint32_t>(p.segment) << 4) + p.offset;
  for (; rows != 0; --rows) {
    if (runInFrame(offset, count)) [[likely]] {
      uint8_t* const frame = g_frameBase + offset;
      if constexpr (Direction == CopyDirection::ToFar) {
        Row::copy(far, frame, count);
      } else {
        Row::copy(frame, far, count);
        noteFrameStore(offset, count);
      }
    } else {
      copyRowChecked(offset, count, p, Direction);
    }
    far += count;
    p.offset = static_cast<uint16_t>(p.offset + count);
    offset = cga::StepDown(offset);
  }
}

template <class Row>
[[gnu::always_inline]] inline void copyRowsWith(uint16_t offset, uint16_t count, uint16_t rows,
                                                cga::FarPtr p, CopyDirection direction) {
  const uint32_t bytes = uint32_t{count} * rows;
  const bool farPlain = p.offset + bytes <= 0x10000 &&
                        (static_cast<uint32_t>(p.segment) << 4) + p.offset + bytes <= 0x100000;
  if (!farPlain || (direction == CopyDirection::ToFar && g_farWritesGuarded)) [[unlikely]] {
    for (; rows != 0; --rows) {
      copyRowChecked(offset, count, p, direction);
      p.offset = static_cast<uint16_t>(p.offset + count);
      offset = cga::StepDown(offset);
    }
    return;
  }
  if (direction == CopyDirection::ToFar) {
    copyPlainRows<Row, CopyDirection::ToFar>(offset, count, rows, p);
  } else {
    copyPlainRows<Row, CopyDirection::FromFar>(offset, count, rows, p);
  }
}

#if defined(CGA_NATIVE_X86)
[[gnu::target("avx2")]] void copyRowsAvx2(uint16_t offset, uint16_t count, uint16_t rows,
                                          cga::FarPtr p, CopyDirection direction) {
  copyRowsWith<Avx2Row>(offset, count, rows, p, direction);
}

// Asked once, as the library loads (which asks for the processor's
// features to be read first).
const bool g_hasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

}  // namespace

void copyRows(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p,
              CopyDirection direction) {
#if defined(CGA_NATIVE_X86)
  if (g_hasAvx2) {
    copyRowsAvx2(offset, count, rows, p, direction);
  } else {
    copyRowsWith<Sse2Row>(offset, count, rows, p, direction);
  }
#else
  copyRowsWith<PlainRow>(offset, count, rows, p, direction);
#endif
}

namespace {

#if defined(CGA_NATIVE_X86)
// Vectors of kWidth bytes, as wide as one move, at any address (read
// through them as through byte pointers): 32 bytes in code built for AVX2,
// 16 in code for SSE2, which every x86-64 processor has. (A vector type
// with these attributes loses them as a template argument: the width is
// the argument.)
template <uint32_t kWidth>
struct Lanes {
  typedef uint8_t Vector __attribute__((vector_size(kWidth), aligned(1), may_alias));
  static_assert(alignof(Vector) == 1);
};

// changeWords with vectors: four vectors a step, then single ones; the
// bytes left over at either end are one vector overlapping the next or the
// last for an OR (which may be made twice), the words of changeWords for
// an XOR.
template <uint32_t kWidth, bool IsXor>
[[gnu::always_inline]] inline void changeVectors(uint8_t* bytes, uint32_t count, uint8_t bits) {
  using Vector = typename Lanes<kWidth>::Vector;
  Vector pattern;
  for (uint32_t k = 0; k < kWidth; ++k) pattern[k] = bits;
  // Each vector loaded and stored through memcpy: a move of any alignment,
  // whatever the compiler makes of the vector type's alignment in a
  // template.
  const auto changeAt = [bytes, &pattern](uint32_t i) {
    Vector v;
    __builtin_memcpy(&v, bytes + i, kWidth);
    if constexpr (IsXor) {
      v ^= pattern;
    } else {
      v |= pattern;
    }
    __builtin_memcpy(bytes + i, &v, kWidth);
  };
  // The bytes before the first vector boundary: a vector for an OR, whose
  // next one overlaps it, words for an XOR. The moves that follow never
  // cross a cache line.
  uint32_t i = static_cast<uint32_t>(-reinterpret_cast<uintptr_t>(bytes) & (kWidth - 1));
  if (i > count) i = count;
  if (i != 0) {
    if constexpr (IsXor) {
      changeWords(bytes, i, bits, Xor{});
    } else if (count >= kWidth) {
      changeAt(0);
    } else {
      changeWords(bytes, i, bits, Or{});
    }
  }
  for (; i + 4 * kWidth <= count; i += 4 * kWidth) {
    changeAt(i), changeAt(i + kWidth), changeAt(i + 2 * kWidth), changeAt(i + 3 * kWidth);
  }
  for (; i + kWidth <= count; i += kWidth) changeAt(i);
  if (i == count) return;
  if constexpr (IsXor) {
    changeWords(bytes + i, count - i, bits, Xor{});
  } else if (count >= kWidth) {
    changeAt(count - kWidth);
  } else {
    changeWords(bytes + i, count - i, bits, Or{});
  }
}

#endif

}  // namespace

#if defined(CGA_NATIVE_X86)
bool hasAvx2() {
  return g_hasAvx2;
}
void orVectors16(uint8_t* bytes, uint32_t count, uint8_t bits) {
  changeVectors<16, false>(bytes, count, bits);
}
void xorVectors16(uint8_t* bytes, uint32_t count, uint8_t bits) {
  changeVectors<16, true>(bytes, count, bits);
}
[[gnu::target("avx2")]] void orVectors32(uint8_t* bytes, uint32_t count, uint8_t bits) {
  changeVectors<32, false>(bytes, count, bits);
}
[[gnu::target("avx2")]] void xorVectors32(uint8_t* bytes, uint32_t count, uint8_t bits) {
  changeVectors<32, true>(bytes, count, bits);
}
#endif

void orLongRun(uint8_t* bytes, uint32_t count, uint8_t bits) {
#if defined(CGA_NATIVE_X86)
  g_hasAvx2 ? orVectors32(bytes, count, bits) : orVectors16(bytes, count, bits);
#else
  changeWords(bytes, count, bits, Or{});
#endif
}

void xorLongRun(uint8_t* bytes, uint32_t count, uint8_t bits) {
#if defined(CGA_NATIVE_X86)
  g_hasAvx2 ? xorVectors32(bytes, count, bits) : xorVectors16(bytes, count, bits);
#else
  changeWords(bytes, count, bits, Xor{});
#endif
}

void orLongRunAt(uint8_t* base, uint16_t offset, uint16_t count, uint8_t bits) {
  if (!runInFrame(offset, count)) [[unlikely]] {
    changeRun(base, offset, count, bits, Or{});
    return;
  }
  orLongRun(base + offset, count, bits);
  noteFrameStore(offset, count);
}

void xorLongRunAt(uint8_t* base, uint16_t offset, uint16_t count, uint8_t bits) {
  if (!runInFrame(offset, count)) [[unlikely]] {
    changeRun(base, offset, count, bits, Xor{});
    return;
  }
  xorLongRun(base + offset, count, bits);
  noteFrameStore(offset, count);
}

namespace {

sim::Regs interrupt(uint8_t vector, sim::Regs regs) {
  g_pc->interrupt(vector, regs);
  return regs;
}

DosReply reply(const sim::Regs& r) {
  return {!r.carry(), r.ax, r.bx};
}

}  // namespace

DosReply NativePlatform::dosAllocate(uint16_t paragraphs) {
  sim::Regs r;
  r.ax = 0x4800;
  r.bx = paragraphs;
  return reply(interrupt(sim::kDosInterrupt, r));
}

void NativePlatform::dosFree(uint16_t segment) {
  sim::Regs r;
  r.ax = 0x4900;
  r.es = segment;
  interrupt(sim::kDosInterrupt, r);
}

void NativePlatform::dosResize(uint16_t segment, uint16_t paragraphs) {
  sim::Regs r;
  r.ax = 0x4A00;
  r.es = segment;
  r.bx = paragraphs;
  interrupt(sim::kDosInterrupt, r);
}

void NativePlatform::dosPrint(cga::FarPtr text) {
  sim::Regs r;
  r.ax = 0x0900;
  r.ds = text.segment;
  r.dx = text.offset;
  interrupt(sim::kDosInterrupt, r);
}

VideoMode NativePlatform::biosGetVideoMode() {
  sim::Regs r;
  r.ax = 0x0F00;
  const sim::Regs out = interrupt(sim::kVideoInterrupt, r);
  return {out.al(), out.bh()};
}

void NativePlatform::biosSetVideoMode(uint8_t mode) {
  sim::Regs r;
  r.ax = mode;
  interrupt(sim::kVideoInterrupt, r);
}

void NativePlatform::biosSetPalette(uint8_t palette) {
  sim::Regs r;
  r.ax = 0x0B00;
  r.bx = 0x0100 | palette;  // BH = 1: select the colour set
  interrupt(sim::kVideoInterrupt, r);
}

void NativePlatform::biosSelectPage(uint8_t page) {
  sim::Regs r;
  r.ax = 0x0500 | page;
  interrupt(sim::kVideoInterrupt, r);
}

void NativePlatform::biosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
  sim::Regs r;
  r.ax = 0x0200;
  r.bx = static_cast<uint16_t>(page << 8);
  r.dx = static_cast<uint16_t>(row << 8 | column);
  interrupt(sim::kVideoInterrupt, r);
}

void NativePlatform::disableInterrupts() {
  g_pc->setInterruptsEnabled(false);
}
void NativePlatform::enableInterrupts() {
  g_pc->setInterruptsEnabled(true);
}

}  // namespace platform::native
