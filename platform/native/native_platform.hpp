// The platform layer on this machine: the driver core reaching the simulated
// PC. The frame buffer is a plain byte array (the simulated video memory);
// everything else goes through out-of-line calls into the simulated PC. The
// line walkers and row writers are the generic ones of raster/.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"
#include "platform/platform_layer.hpp"
#include "raster/frame_layout.hpp"

#if defined(__x86_64__) || defined(__i386__)
#define CGA_NATIVE_X86 1
#endif

namespace platform::native {

// Set by the native backend before each call into the driver.
extern cga::DriverData* g_driverData;  // inside the loaded image
extern uint8_t* g_frameBase;           // simulated kFrameBaseSegment:0000
extern uint16_t g_codeSegment;
extern uint8_t* g_memoryBase;    // simulated linear 0
extern bool g_farWritesGuarded;  // the write guard watches the driver's far writes
#if defined(CGA_TRACK_FRAME_WRITES)
// The simulated PC's map of written video bytes while it tracks them;
// null otherwise.
extern uint8_t* g_frameWritten;
#endif

// A frame write outside video memory: reported to the write guard, dropped.
void frameFault(uint16_t offset);

// Marks frame bytes offset to offset + count - 1, all inside video memory,
// as written. Only test builds track writes; elsewhere this is nothing.
inline void noteFrameStore([[maybe_unused]] uint16_t offset, [[maybe_unused]] uint16_t count) {
#if defined(CGA_TRACK_FRAME_WRITES)
  if (g_frameWritten != nullptr) {
    __builtin_memset(g_frameWritten + (offset - cga::kFrameBias), 1, count);
  }
#endif
}

inline bool inFrame(uint16_t offset) {
  return static_cast<uint16_t>(offset - cga::kFrameBias) < cga::kFrameBytes;
}

inline bool runInFrame(uint16_t offset, uint16_t count) {
  return offset >= cga::kFrameBias &&
         static_cast<uint32_t>(offset) + count <= uint32_t{cga::kFrameBias} + cga::kFrameBytes;
}

// The changes a run makes to each byte, as types rather than functions so
// that the loops inline them.
struct Store {
  static constexpr bool kTwiceIsOnce = true;
  template <class T>
  T operator()(T, T value) const {
    return value;
  }
};
struct Or {
  static constexpr bool kTwiceIsOnce = true;
  template <class T>
  T operator()(T b, T bits) const {
    return static_cast<T>(b | bits);
  }
};
struct Xor {
  static constexpr bool kTwiceIsOnce = false;
  template <class T>
  T operator()(T b, T bits) const {
    return static_cast<T>(b ^ bits);
  }
};

// change(word, pattern) for each word of count bytes from `bytes` on and
// the bits spread over all of a word's bytes: eight bytes a step as one
// word (most runs of rows are short: a loop the compiler widens to vectors
// costs more to set up than it saves; long runs take the vector forms
// below), then the bytes left over.
template <class Change>
[[gnu::always_inline]] inline void changeWords(uint8_t* bytes, uint32_t count, uint8_t bits,
                                               Change change) {
  const uint64_t pattern = bits * 0x0101010101010101u;
  const auto changeAt = [&]<class T>(uint32_t at, T) {
    T word;
    __builtin_memcpy(&word, bytes + at, sizeof word);
    word = change(word, static_cast<T>(pattern));
    __builtin_memcpy(bytes + at, &word, sizeof word);
  };
  uint32_t i = 0;
  for (; i + 8 <= count; i += 8) changeAt(i, uint64_t{});
  // The bytes left over: a change that may be made twice (a store, an OR)
  // takes one word overlapping the last one; else a word, a half word and
  // a byte. Never a byte loop, which the compiler makes a call of the C
  // library's fill, whose masked stores keep the next read of the frame
  // waiting.
  if (i < count && i >= 8 && Change::kTwiceIsOnce) {
    changeAt(count - 8, uint64_t{});
  } else {
    if (i + 4 <= count) changeAt(i, uint32_t{}), i += 4;
    if (i + 2 <= count) changeAt(i, uint16_t{}), i += 2;
    if (i < count) changeAt(i, uint8_t{});
  }
}

// A long OR or XOR run, count bytes from `bytes` on, all inside video
// memory, by moves as wide as the processor has, as the long store runs
// (the C library's fill) and the row copies take them
// (native_platform.cpp); processors without vector moves take the words.
// Each leaves every byte as changeWords does.
void orLongRun(uint8_t* bytes, uint32_t count, uint8_t bits);
void xorLongRun(uint8_t* bytes, uint32_t count, uint8_t bits);
#if defined(CGA_NATIVE_X86)
// The forms the long runs choose between by the processor's features,
// named for the test that holds each to changeWords: moves of 16 bytes
// (SSE2, on every x86-64 processor) and of 32 (AVX2, only where
// hasAvx2()).
bool hasAvx2();
void orVectors16(uint8_t* bytes, uint32_t count, uint8_t bits);
void xorVectors16(uint8_t* bytes, uint32_t count, uint8_t bits);
void orVectors32(uint8_t* bytes, uint32_t count, uint8_t bits);
void xorVectors32(uint8_t* bytes, uint32_t count, uint8_t bits);
#endif

// A run of frame bytes changed by change(byte, bits): one range check for
// the run, then its words (a run outside video memory byte by byte, each
// byte outside it a fault).
template <class Change>
inline void changeRun(uint8_t* base, uint16_t offset, uint16_t count, uint8_t bits, Change change) {
  if (!runInFrame(offset, count)) [[unlikely]] {
    for (uint16_t i = 0; i < count; ++i) {
      const auto at = static_cast<uint16_t>(offset + i);
      if (!inFrame(at)) {
        frameFault(at);
        continue;
      }
      base[at] = change(base[at], bits);
      noteFrameStore(at, 1);
    }
    return;
  }
  changeWords(base + offset, count, bits, change);
  noteFrameStore(offset, count);
}

// A long OR or XOR run of frame bytes: changeRun by the vector forms above
// where the run lies in video memory (out of line, so that the rows' loops
// that may call it stay small).
void orLongRunAt(uint8_t* base, uint16_t offset, uint16_t count, uint8_t bits);
void xorLongRunAt(uint8_t* base, uint16_t offset, uint16_t count, uint8_t bits);

enum class CopyDirection : uint8_t { ToFar, FromFar };
// The rows of a rectangle between the frame and far memory: the far run is
// checked once; a row's moves are as wide as the processor has, all loads
// before the stores. Rows that leave the frame, a far run that leaves its
// segment, and far writes while the write guard watches go byte by byte
// through the checked accessors.
void copyRows(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p,
              CopyDirection direction);

// The simulated video memory, through a base the accessor holds: a routine
// takes it once, so that its stores cannot make the compiler fetch the
// base again.
struct NativeFrame {
  uint8_t* base;  // simulated kFrameBaseSegment:0000

  uint8_t read(uint16_t offset) const { return base[offset]; }
  void write(uint16_t offset, uint8_t value) const {
    if (!inFrame(offset)) [[unlikely]] {
      frameFault(offset);
      return;
    }
    base[offset] = value;
    noteFrameStore(offset, 1);
  }
  void orByte(uint16_t offset, uint8_t bits) const { change(offset, bits, Or{}); }
  void xorByte(uint16_t offset, uint8_t bits) const { change(offset, bits, Xor{}); }
  // A long store is the C library's fill, at its speed; a long OR or XOR
  // the same width of moves.
  static constexpr uint16_t kLongRun = 64;
  void storeRun(uint16_t offset, uint16_t count, uint8_t value) const {
    if (count < kLongRun || !runInFrame(offset, count)) {
      changeRun(base, offset, count, value, Store{});
      return;
    }
    __builtin_memset(base + offset, value, count);
    noteFrameStore(offset, count);
  }
  void orRun(uint16_t offset, uint16_t count, uint8_t bits) const {
    if (count >= kLongRun) return orLongRunAt(base, offset, count, bits);
    changeRun(base, offset, count, bits, Or{});
  }
  void xorRun(uint16_t offset, uint16_t count, uint8_t bits) const {
    if (count >= kLongRun) return xorLongRunAt(base, offset, count, bits);
    changeRun(base, offset, count, bits, Xor{});
  }
  void copyRowsToFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p) const {
    copyRows(offset, count, rows, p, CopyDirection::ToFar);
  }
  void copyRowsFromFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p) const {
    copyRows(offset, count, rows, p, CopyDirection::FromFar);
  }

 private:
  template <class Change>
  void change(uint16_t offset, uint8_t bits, Change how) const {
    if (!inFrame(offset)) [[unlikely]] {
      frameFault(offset);
      return;
    }
    base[offset] = how(base[offset], bits);
    noteFrameStore(offset, 1);
  }
};

// The far records and the DOS and BIOS requests are requests of the
// simulated PC (native_platform.cpp); far writes pass its write guard.
struct NativePlatform {
  static NativeFrame frame() { return {g_frameBase}; }

  static uint8_t farRead8(cga::FarPtr p, uint16_t delta = 0);
  static uint16_t farRead16(cga::FarPtr p, uint16_t delta = 0);
  static void farWrite8(cga::FarPtr p, uint16_t delta, uint8_t value);
  static void farWrite16(cga::FarPtr p, uint16_t delta, uint16_t value);
  static uint16_t farReadAligned16(cga::FarPtr p, uint16_t delta) { return farRead16(p, delta); }
  static void farWriteAligned16(cga::FarPtr p, uint16_t delta, uint16_t value) {
    farWrite16(p, delta, value);
  }

  static DosReply dosAllocate(uint16_t paragraphs);
  static void dosFree(uint16_t segment);
  static void dosResize(uint16_t segment, uint16_t paragraphs);
  static void dosPrint(cga::FarPtr text);
  static VideoMode biosGetVideoMode();
  static void biosSetVideoMode(uint8_t mode);
  static void biosSetPalette(uint8_t palette);
  static void biosSelectPage(uint8_t page);
  static void biosSetCursor(uint8_t page, uint8_t row, uint8_t column);
  static void disableInterrupts();
  static void enableInterrupts();

  static cga::DriverData& driverData() { return *g_driverData; }
  static uint16_t codeSegment() { return g_codeSegment; }
  static uint16_t dispatchTableOffset();
  static uint16_t imageSize();
};

static_assert(FrameAccess<NativeFrame>);
static_assert(PlatformLayer<NativePlatform>);

}  // namespace platform::native
