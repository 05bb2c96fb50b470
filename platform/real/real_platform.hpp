// The platform layer of the real driver: the driver core compiled with
// g++ -m16 and running in real mode on a 386 or later.
//
// Inside compiled code SS = DS = ES = the driver's segment (the entry layer
// sets them up), so every pointer the compiler makes is a near one. Far
// records go through FS, loaded by each access; GS holds the frame base for
// the whole call. DOS and BIOS requests are software interrupts.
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

namespace real {
// The driver's data area; the far pointer at image offset 3 points into it.
extern "C" cga::DriverData cga_driver_data;
}  // namespace real

inline cga::DriverData& driverData() {
  return real::cga_driver_data;
}

inline uint16_t codeSegment() {
  uint16_t cs;
  asm("movw %%cs, %0" : "=r"(cs));
  return cs;
}

uint16_t dispatchTableOffset();
uint16_t imageSize();  // bytes from the first byte of the image to its last

// The accessors below are always inlined: they are the drawing paths, and
// a call would cost more stack traffic than the access itself.

// Frame offsets are biased: GS:offset, with GS = B400h.
[[gnu::always_inline]] inline uint8_t frameRead(uint16_t offset) {
  uint8_t value;
  asm volatile("movb %%gs:(%1), %0" : "=q"(value) : "r"(static_cast<uint32_t>(offset)));
  return value;
}

[[gnu::always_inline]] inline void frameWrite(uint16_t offset, uint8_t value) {
  asm volatile("movb %1, %%gs:(%0)" : : "r"(static_cast<uint32_t>(offset)), "q"(value));
}

namespace real {

// One instruction changes four frame bytes in place: a store, OR or XOR
// with a memory operand.
enum class RunChange { Store, Or, Xor };

template <RunChange Change>
[[gnu::always_inline]] inline void ChangeFour(uint32_t at, uint32_t pattern) {
  if constexpr (Change == RunChange::Store) {
    asm volatile("movl %1, %%gs:(%0)" : : "r"(at), "r"(pattern));
  } else if constexpr (Change == RunChange::Or) {
    asm volatile("orl %1, %%gs:(%0)" : : "r"(at), "r"(pattern) : "cc");
  } else {
    asm volatile("xorl %1, %%gs:(%0)" : : "r"(at), "r"(pattern) : "cc");
  }
}

template <RunChange Change>
[[gnu::always_inline]] inline void ChangeOne(uint32_t at, uint8_t bits) {
  if constexpr (Change == RunChange::Store) {
    asm volatile("movb %1, %%gs:(%0)" : : "r"(at), "q"(bits));
  } else if constexpr (Change == RunChange::Or) {
    asm volatile("orb %1, %%gs:(%0)" : : "r"(at), "q"(bits) : "cc");
  } else {
    asm volatile("xorb %1, %%gs:(%0)" : : "r"(at), "q"(bits) : "cc");
  }
}

// A run of whole frame bytes. A store is two string instructions, which
// count once a repetition: four bytes a step, then the bytes left over.
// OR and XOR change sixteen bytes a loop step, then four, then one.
template <RunChange Change>
[[gnu::always_inline]] inline void ChangeRun(uint16_t offset, uint16_t count, uint8_t bits) {
  const uint32_t pattern = bits * 0x01010101u;
  if constexpr (Change == RunChange::Store) {
    uint32_t at = offset;
    uint32_t fours = count >> 2;
    asm volatile(
        "pushw %%es\n\tpushw %%gs\n\tpopw %%es\n\t"
        "rep stosl\n\tmovl %[rest], %%ecx\n\trep stosb\n\t"
        "popw %%es"
        : "+D"(at), "+c"(fours)
        : "a"(pattern), [rest] "r"(static_cast<uint32_t>(count & 3u))
        : "memory");
  } else {
    uint32_t at = offset;
    const uint32_t end = at + count;
    for (; at + 16 <= end; at += 16) {
      ChangeFour<Change>(at, pattern);
      ChangeFour<Change>(at + 4, pattern);
      ChangeFour<Change>(at + 8, pattern);
      ChangeFour<Change>(at + 12, pattern);
    }
    for (; at + 4 <= end; at += 4) ChangeFour<Change>(at, pattern);
    for (; at < end; ++at) ChangeOne<Change>(at, bits);
  }
}

}  // namespace real

// One frame byte combined with colour bits in place.
[[gnu::always_inline]] inline void frameOrByte(uint16_t offset, uint8_t bits) {
  real::ChangeOne<real::RunChange::Or>(offset, bits);
}
[[gnu::always_inline]] inline void frameXorByte(uint16_t offset, uint8_t bits) {
  real::ChangeOne<real::RunChange::Xor>(offset, bits);
}

// Runs of whole frame bytes, offset to offset + count - 1.
[[gnu::always_inline]] inline void frameStoreRun(uint16_t offset, uint16_t count, uint8_t value) {
  real::ChangeRun<real::RunChange::Store>(offset, count, value);
}
[[gnu::always_inline]] inline void frameOrRun(uint16_t offset, uint16_t count, uint8_t bits) {
  real::ChangeRun<real::RunChange::Or>(offset, count, bits);
}
[[gnu::always_inline]] inline void frameXorRun(uint16_t offset, uint16_t count, uint8_t bits) {
  real::ChangeRun<real::RunChange::Xor>(offset, count, bits);
}

namespace real {
// The line walkers of line_walk.S.
extern "C" void cga_or_line_right(const cga::LineSteps& steps);
extern "C" void cga_xor_line_right(const cga::LineSteps& steps);
extern "C" void cga_or_line_down(const cga::LineSteps& steps);
extern "C" void cga_xor_line_down(const cga::LineSteps& steps);
}  // namespace real

// A line walked right or down by its error terms (raster/line_steps.hpp),
// each pixel combined into the frame.
inline void frameOrLineRight(const cga::LineSteps& steps) {
  real::cga_or_line_right(steps);
}
inline void frameXorLineRight(const cga::LineSteps& steps) {
  real::cga_xor_line_right(steps);
}
inline void frameOrLineDown(const cga::LineSteps& steps) {
  real::cga_or_line_down(steps);
}
inline void frameXorLineDown(const cga::LineSteps& steps) {
  real::cga_xor_line_down(steps);
}

namespace real {
// The row writers of row_writers.S.
extern "C" void cga_or_rows(const cga::RowSteps& steps);
extern "C" void cga_xor_rows(const cga::RowSteps& steps);
extern "C" void cga_and_rows(const cga::RowSteps& steps);
}  // namespace real

// The rows of a narrow rectangle (raster/row_steps.hpp), each byte
// combined with its bits by OR, XOR or AND.
inline void frameOrRows(const cga::RowSteps& steps) {
  real::cga_or_rows(steps);
}
inline void frameXorRows(const cga::RowSteps& steps) {
  real::cga_xor_rows(steps);
}
inline void frameAndRows(const cga::RowSteps& steps) {
  real::cga_and_rows(steps);
}

// Copies of a rectangle's rows of whole frame bytes, `count` bytes a row,
// the first row's at offset and each next row's stepped down from the one
// above, to or from far memory from p on, row after row
// (real_platform.cpp).
void frameCopyRowsToFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p);
void frameCopyRowsFromFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p);

namespace real {

// The offset arithmetic wraps inside the segment, as real mode does.
inline uint32_t FarOffset(cga::FarPtr p, uint16_t delta) {
  return static_cast<uint16_t>(p.offset + delta);
}

}  // namespace real

[[gnu::always_inline]] inline uint8_t farRead8(cga::FarPtr p, uint16_t delta = 0) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(p.segment), "r"(real::FarOffset(p, delta))
               : "memory");
  return value;
}

[[gnu::always_inline]] inline void farWrite8(cga::FarPtr p, uint16_t delta, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
               :
               : "r"(p.segment), "r"(real::FarOffset(p, delta)), "q"(value)
               : "memory");
}

// Far words go through one routine each (real_platform.cpp): none is on a
// drawing path at factor 1, and the test for a word at offset FFFFh costs
// more code at each use than the call.
uint16_t farRead16(cga::FarPtr p, uint16_t delta = 0);
void farWrite16(cga::FarPtr p, uint16_t delta, uint16_t value);

inline void disableInterrupts() {
  asm volatile("cli" : : : "memory");
}
inline void enableInterrupts() {
  asm volatile("sti" : : : "memory");
}

}  // namespace platform
