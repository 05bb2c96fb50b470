// The platform layer on this machine: the driver core reaching the simulated
// PC. The frame buffer is a plain byte array (the simulated video memory);
// everything else goes through out-of-line calls into the simulated PC.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"
#include "platform/services.hpp"
#include "raster/frame_layout.hpp"
#include "raster/line_steps.hpp"
#include "raster/row_steps.hpp"

namespace cga {
struct DriverData;
}

namespace platform {

namespace native {
// Set by the native backend before each call into the driver.
extern cga::DriverData* g_driverData;  // inside the loaded image
extern uint8_t* g_frameBase;           // simulated kFrameBaseSegment:0000
extern uint16_t g_codeSegment;
// A frame write outside video memory: reported to the write guard, dropped.
void frameFault(uint16_t offset);
#if defined(CGA_TRACK_FRAME_WRITES)
// The simulated PC's map of written video bytes while it tracks them;
// null otherwise.
extern uint8_t* g_frameWritten;
#endif
}  // namespace native

// Marks frame bytes offset to offset + count - 1, all inside video memory,
// as written. Only test builds track writes; elsewhere this is nothing.
inline void NoteFrameStore([[maybe_unused]] uint16_t offset, [[maybe_unused]] uint16_t count) {
#if defined(CGA_TRACK_FRAME_WRITES)
  if (native::g_frameWritten != nullptr) {
    __builtin_memset(native::g_frameWritten + (offset - 0x4000), 1, count);
  }
#endif
}

inline cga::DriverData& driverData() {
  return *native::g_driverData;
}
inline uint16_t codeSegment() {
  return native::g_codeSegment;
}
uint16_t dispatchTableOffset();
uint16_t imageSize();  // bytes from the first byte of the image to its last

inline uint8_t frameRead(uint16_t offset) {
  return native::g_frameBase[offset];
}

inline void frameWrite(uint16_t offset, uint8_t value) {
  if (static_cast<uint16_t>(offset - cga::kFrameBias) >= cga::kFrameBytes) [[unlikely]] {
    native::frameFault(offset);
    return;
  }
  native::g_frameBase[offset] = value;
  NoteFrameStore(offset, 1);
}

// One frame byte combined with colour bits in place.
inline void frameOrByte(uint16_t offset, uint8_t bits) {
  frameWrite(offset, static_cast<uint8_t>(frameRead(offset) | bits));
}
inline void frameXorByte(uint16_t offset, uint8_t bits) {
  frameWrite(offset, static_cast<uint8_t>(frameRead(offset) ^ bits));
}

// Runs of whole frame bytes, offset to offset + count - 1: one range check
// for the run, then eight bytes a step as one word (the runs of rows are
// short: a loop the compiler widens to vectors costs more to set up than
// it saves), then the bytes left over. A long store is the C library's
// fill, at its speed.
inline bool RunInFrame(uint16_t offset, uint16_t count) {
  return offset >= cga::kFrameBias &&
         static_cast<uint32_t>(offset) + count <= uint32_t{cga::kFrameBias} + cga::kFrameBytes;
}

namespace native {

// change(word, pattern) for a word of frame bytes and the bits spread over
// all of its bytes; the same for one byte.
template <class Change>
inline void ChangeRun(uint16_t offset, uint16_t count, uint8_t bits, Change change) {
  if (!RunInFrame(offset, count)) [[unlikely]] {
    for (uint16_t i = 0; i < count; ++i) {
      const uint16_t at = static_cast<uint16_t>(offset + i);
      frameWrite(at, static_cast<uint8_t>(change(frameRead(at), bits)));
    }
    return;
  }
  uint8_t* const bytes = g_frameBase + offset;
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
  NoteFrameStore(offset, count);
}

// The changes, as types rather than functions so that the loops inline
// them.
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

}  // namespace native

inline void frameStoreRun(uint16_t offset, uint16_t count, uint8_t value) {
  constexpr uint16_t kLongRun = 64;
  if (count < kLongRun || !RunInFrame(offset, count)) {
    native::ChangeRun(offset, count, value, native::Store{});
    return;
  }
  __builtin_memset(native::g_frameBase + offset, value, count);
  NoteFrameStore(offset, count);
}
inline void frameOrRun(uint16_t offset, uint16_t count, uint8_t bits) {
  native::ChangeRun(offset, count, bits, native::Or{});
}
inline void frameXorRun(uint16_t offset, uint16_t count, uint8_t bits) {
  native::ChangeRun(offset, count, bits, native::Xor{});
}

namespace native {

// One frame byte changed in place through a base the caller holds, so that
// the store cannot make the compiler fetch the base again.
template <class Change>
inline void ChangeByteAt(uint8_t* base, uint16_t offset, Change change) {
  if (static_cast<uint16_t>(offset - cga::kFrameBias) >= cga::kFrameBytes) [[unlikely]] {
    frameFault(offset);
    return;
  }
  base[offset] = change(base[offset]);
  NoteFrameStore(offset, 1);
}

// The walks choose the minor step without a branch (the error term's sign
// is what a branch predictor cannot guess): the row offset or the column
// moves by the step's 0 or 1.
// Walking right, the pixels of each byte are gathered and the byte changed
// once when the walk leaves it, to the right or to another row.
template <bool Down, class Combine>
inline void LineRight(const cga::LineSteps& s, Combine combine) {
  uint8_t* const base = g_frameBase;
  const uint8_t fill = s.fillByte;
  const int32_t straight = s.straight, diagonal = s.diagonal;
  uint16_t offset = static_cast<uint16_t>(s.offset);
  uint8_t mask = s.mask;
  uint8_t gathered = 0;
  int32_t err = s.err;
  for (uint32_t n = s.moves; n != 0; --n) {
    gathered = static_cast<uint8_t>(gathered | mask);
    mask = static_cast<uint8_t>(mask >> 2);
    const bool stepRow = err > 0;
    if (mask == 0 || stepRow) {
      const auto bits = static_cast<uint8_t>(gathered & fill);
      ChangeByteAt(base, offset, [&](uint8_t b) { return combine(b, bits); });
      gathered = 0;
      if (mask == 0) {
        mask = cga::PixelMasks[0];
        ++offset;
      }
      const uint16_t next = Down ? cga::StepDown(offset) : cga::StepUp(offset);
      offset = stepRow ? next : offset;
    }
    err += stepRow ? diagonal : straight;
  }
  const auto bits = static_cast<uint8_t>((gathered | mask) & fill);
  ChangeByteAt(base, offset, [&](uint8_t b) { return combine(b, bits); });
}

template <bool Right, class Combine>
inline void LineDown(const cga::LineSteps& s, Combine combine) {
  uint8_t* const base = g_frameBase;
  const uint8_t fill = s.fillByte;
  const int32_t straight = s.straight, diagonal = s.diagonal;
  uint16_t row = static_cast<uint16_t>(s.offset);
  // Walking left, the column counts from 128 bytes to the left, so that it
  // stays above 0.
  constexpr unsigned kLeftBias = Right ? 0 : 128;
  unsigned column = ((__builtin_ctz(s.mask) ^ 6u) >> 1) + 4 * kLeftBias;
  int32_t err = s.err;
  for (uint32_t n = s.moves;; --n) {
    const auto bits = static_cast<uint8_t>(cga::PixelMasks[column & 3] & fill);
    ChangeByteAt(base, static_cast<uint16_t>(row + (column >> 2) - kLeftBias),
                 [&](uint8_t b) { return combine(b, bits); });
    if (n == 0) return;
    row = cga::StepDown(row);
    const bool step = err > 0;
    column = Right ? column + step : column - step;
    err += step ? diagonal : straight;
  }
}

template <class Combine>
inline void LineRight(const cga::LineSteps& s, Combine combine) {
  if (s.minorStep != 0) {
    LineRight<true>(s, combine);
  } else {
    LineRight<false>(s, combine);
  }
}

template <class Combine>
inline void LineDown(const cga::LineSteps& s, Combine combine) {
  if (s.minorStep != 0) {
    LineDown<true>(s, combine);
  } else {
    LineDown<false>(s, combine);
  }
}

}  // namespace native

namespace native {

template <class Combine>
inline void Rows(const cga::RowSteps& s, Combine combine) {
  uint8_t* const base = g_frameBase;
  auto offset = static_cast<uint16_t>(s.offset);
  for (uint32_t n = s.rows;; --n) {
    ChangeByteAt(base, offset, [&](uint8_t b) { return combine(b, s.firstBits); });
    for (uint16_t i = 1; i <= s.middle; ++i) {
      ChangeByteAt(base, static_cast<uint16_t>(offset + i),
                   [&](uint8_t b) { return combine(b, s.middleBits); });
    }
    ChangeByteAt(base, static_cast<uint16_t>(offset + s.middle + 1),
                 [&](uint8_t b) { return combine(b, s.lastBits); });
    if (n == 0) return;
    offset = cga::StepDown(offset);
  }
}

struct And {
  uint8_t operator()(uint8_t b, uint8_t bits) const { return static_cast<uint8_t>(b & bits); }
};

}  // namespace native

// The rows of a narrow rectangle (raster/row_steps.hpp), each byte
// combined with its bits by OR, XOR or AND.
inline void frameOrRows(const cga::RowSteps& steps) {
  native::Rows(steps, native::Or{});
}
inline void frameXorRows(const cga::RowSteps& steps) {
  native::Rows(steps, native::Xor{});
}
inline void frameAndRows(const cga::RowSteps& steps) {
  native::Rows(steps, native::And{});
}

// A line walked right or down by its error terms (raster/line_steps.hpp),
// each pixel combined into the frame.
inline void frameOrLineRight(const cga::LineSteps& steps) {
  native::LineRight(steps, native::Or{});
}
inline void frameXorLineRight(const cga::LineSteps& steps) {
  native::LineRight(steps, native::Xor{});
}
inline void frameOrLineDown(const cga::LineSteps& steps) {
  native::LineDown(steps, native::Or{});
}
inline void frameXorLineDown(const cga::LineSteps& steps) {
  native::LineDown(steps, native::Xor{});
}

namespace native {
extern uint8_t* g_memoryBase;    // simulated linear 0
extern bool g_farWritesGuarded;  // the write guard watches the driver's far writes
enum class CopyDirection : uint8_t { ToFar, FromFar };
// The rows of a rectangle between the frame and far memory (see below).
void CopyRows(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p,
              CopyDirection direction);
}  // namespace native

// Copies of a rectangle's rows of whole frame bytes, `count` bytes a row,
// the first row's at offset and each next row's stepped down from the one
// above, to or from far memory from p on, row after row. The far run is
// checked once; a row's moves are as wide as the processor has, all loads
// before the stores. Rows that leave the frame, a far run that leaves its
// segment, and far writes while the write guard watches go byte by byte
// through the checked accessors.
inline void frameCopyRowsToFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p) {
  native::CopyRows(offset, count, rows, p, native::CopyDirection::ToFar);
}
inline void frameCopyRowsFromFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p) {
  native::CopyRows(offset, count, rows, p, native::CopyDirection::FromFar);
}

uint8_t farRead8(cga::FarPtr p, uint16_t delta = 0);
uint16_t farRead16(cga::FarPtr p, uint16_t delta = 0);
void farWrite8(cga::FarPtr p, uint16_t delta, uint8_t value);
void farWrite16(cga::FarPtr p, uint16_t delta, uint16_t value);

void disableInterrupts();
void enableInterrupts();

}  // namespace platform
