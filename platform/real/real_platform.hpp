// The platform layer of the real driver: the driver core compiled with
// g++ -m16 and running in real mode on a 386 or later.
//
// Inside compiled code SS = DS = ES = the driver's segment (the entry layer
// sets them up), so every pointer the compiler makes is a near one. Far
// records go through FS, loaded by each access; GS holds the frame base for
// the whole call. DOS and BIOS requests are software interrupts. The line
// walkers, row writer, glyph writers and block turner are the assembly
// ones of line_walk.S, row_writers.S, glyph_cells.S and turn_blocks.S.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"
#include "image/turn_blocks.hpp"
#include "platform/platform_layer.hpp"
#include "raster/frame_layout.hpp"
#include "raster/line_steps.hpp"
#include "raster/span_rows.hpp"
#include "text/cell_run.hpp"

namespace platform::real {

// The driver's data area; the far pointer at image offset 3 points into it.
extern "C" cga::DriverData cga_driver_data;

// One instruction changes four frame bytes in place: a store, OR or XOR
// with a memory operand.
enum class RunChange { Store, Or, Xor };

template <RunChange Change>
[[gnu::always_inline]] inline void changeFour(uint32_t at, uint32_t pattern) {
  if constexpr (Change == RunChange::Store) {
    asm volatile("movl %1, %%gs:(%0)" : : "r"(at), "r"(pattern));
  } else if constexpr (Change == RunChange::Or) {
    asm volatile("orl %1, %%gs:(%0)" : : "r"(at), "r"(pattern) : "cc");
  } else {
    asm volatile("xorl %1, %%gs:(%0)" : : "r"(at), "r"(pattern) : "cc");
  }
}

template <RunChange Change>
[[gnu::always_inline]] inline void changeOne(uint32_t at, uint8_t bits) {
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
[[gnu::always_inline]] inline void changeRun(uint16_t offset, uint16_t count, uint8_t bits) {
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
      changeFour<Change>(at, pattern);
      changeFour<Change>(at + 4, pattern);
      changeFour<Change>(at + 8, pattern);
      changeFour<Change>(at + 12, pattern);
    }
    for (; at + 4 <= end; at += 4) changeFour<Change>(at, pattern);
    for (; at < end; ++at) changeOne<Change>(at, bits);
  }
}

// The rows of a rectangle to or from far memory (real_platform.cpp).
void copyRowsToFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p);
void copyRowsFromFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p);

// Video memory through GS = B400h: a biased offset is the offset in GS.
// The accessors are always inlined: they are the drawing paths, and a call
// would cost more stack traffic than the access itself.
struct RealFrame {
  [[gnu::always_inline]] uint8_t read(uint16_t offset) const {
    uint8_t value;
    asm volatile("movb %%gs:(%1), %0" : "=q"(value) : "r"(static_cast<uint32_t>(offset)));
    return value;
  }
  [[gnu::always_inline]] void write(uint16_t offset, uint8_t value) const {
    changeOne<RunChange::Store>(offset, value);
  }
  [[gnu::always_inline]] void orByte(uint16_t offset, uint8_t bits) const {
    changeOne<RunChange::Or>(offset, bits);
  }
  [[gnu::always_inline]] void xorByte(uint16_t offset, uint8_t bits) const {
    changeOne<RunChange::Xor>(offset, bits);
  }
  [[gnu::always_inline]] void storeRun(uint16_t offset, uint16_t count, uint8_t value) const {
    changeRun<RunChange::Store>(offset, count, value);
  }
  [[gnu::always_inline]] void orRun(uint16_t offset, uint16_t count, uint8_t bits) const {
    changeRun<RunChange::Or>(offset, count, bits);
  }
  [[gnu::always_inline]] void xorRun(uint16_t offset, uint16_t count, uint8_t bits) const {
    changeRun<RunChange::Xor>(offset, count, bits);
  }
  void copyRowsToFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p) const {
    real::copyRowsToFar(offset, count, rows, p);
  }
  void copyRowsFromFar(uint16_t offset, uint16_t count, uint16_t rows, cga::FarPtr p) const {
    real::copyRowsFromFar(offset, count, rows, p);
  }
};

// The offset arithmetic wraps inside the segment, as real mode does.
inline uint32_t farOffset(cga::FarPtr p, uint16_t delta) {
  return static_cast<uint16_t>(p.offset + delta);
}

// The line walkers of line_walk.S and the row writer of row_writers.S.
extern "C" void cga_or_line_right(const cga::LineSteps& steps);
extern "C" void cga_xor_line_right(const cga::LineSteps& steps);
extern "C" void cga_or_line_down(const cga::LineSteps& steps);
extern "C" void cga_xor_line_down(const cga::LineSteps& steps);
extern "C" void cga_or_dashes_down(const cga::LineSteps& steps);
extern "C" void cga_xor_dashes_down(const cga::LineSteps& steps);
extern "C" void cga_change_span_rows(const cga::SpanRows& rows);
extern "C" void cga_change_span_list(const cga::SpanList& list);
// The block turner of turn_blocks.S.
extern "C" void cga_turn_blocks(const cga::TurnBlocks& blocks);
// Its print band turner and the byte turners of bitmaps.
extern "C" void cga_turn_band_row(const cga::BandRow& row);
extern "C" void cga_mirror_rows(const cga::FarBytes& bytes);
extern "C" void cga_reverse_bytes(const cga::FarBytes& bytes);
// The round outline walker of round_outline.S.
extern "C" void cga_plot_round_outline(int16_t cx, int16_t cy, int16_t m, int16_t across,
                                       int16_t down);
// The glyph writers of glyph_cells.S.
extern "C" void cga_or_cells_on_byte(const cga::CellRun& run);
extern "C" void cga_xor_cells_on_byte(const cga::CellRun& run);
extern "C" void cga_or_cells_off_byte(const cga::CellRun& run);
extern "C" void cga_xor_cells_off_byte(const cga::CellRun& run);

struct RealPlatform {
  [[gnu::always_inline]] static RealFrame frame() { return {}; }

  [[gnu::always_inline]] static uint8_t farRead8(cga::FarPtr p, uint16_t delta = 0) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(p.segment), "r"(farOffset(p, delta))
                 : "memory");
    return value;
  }
  [[gnu::always_inline]] static void farWrite8(cga::FarPtr p, uint16_t delta, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
                 :
                 : "r"(p.segment), "r"(farOffset(p, delta)), "q"(value)
                 : "memory");
  }
  // Far words go through one routine each (real_platform.cpp): none is on
  // a drawing path at factor 1, and the test for a word at offset FFFFh
  // costs more code at each use than the call.
  static uint16_t farRead16(cga::FarPtr p, uint16_t delta = 0);
  static void farWrite16(cga::FarPtr p, uint16_t delta, uint16_t value);
  // A word at an even offset never crosses the segment's end: one
  // instruction, inlined into the tables' loops. The tables are the
  // driver's DOS blocks, which no near pointer reaches, so these touch no
  // memory the compiler knows of (no "memory" clobber: it may keep what it
  // loaded in registers); being volatile, they keep their order.
  [[gnu::always_inline]] static uint16_t farReadAligned16(cga::FarPtr p, uint16_t delta) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(value)
                 : "r"(p.segment), "r"(farOffset(p, delta)));
    return value;
  }
  [[gnu::always_inline]] static void farWriteAligned16(cga::FarPtr p, uint16_t delta,
                                                       uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%1)"
                 :
                 : "r"(p.segment), "r"(farOffset(p, delta)), "r"(value));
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
  static void disableInterrupts() { asm volatile("cli" : : : "memory"); }
  static void enableInterrupts() { asm volatile("sti" : : : "memory"); }

  static cga::DriverData& driverData() { return cga_driver_data; }
  static uint16_t codeSegment() {
    uint16_t cs;
    asm("movw %%cs, %0" : "=r"(cs));
    return cs;
  }
  static uint16_t dispatchTableOffset();
  static uint16_t imageSize();

  // The faster forms of the line walkers and row writers.
  static void orLineRight(const cga::LineSteps& steps) { cga_or_line_right(steps); }
  static void xorLineRight(const cga::LineSteps& steps) { cga_xor_line_right(steps); }
  static void orLineDown(const cga::LineSteps& steps) { cga_or_line_down(steps); }
  static void xorLineDown(const cga::LineSteps& steps) { cga_xor_line_down(steps); }
  static void orDashesDown(const cga::LineSteps& steps) { cga_or_dashes_down(steps); }
  static void xorDashesDown(const cga::LineSteps& steps) { cga_xor_dashes_down(steps); }
  static void changeSpanRows(const cga::SpanRows& rows) { cga_change_span_rows(rows); }
  static void changeSpanList(const cga::SpanList& list) { cga_change_span_list(list); }
  static void turnBlocks(const cga::TurnBlocks& blocks) { cga_turn_blocks(blocks); }
  static void turnBandRow(const cga::BandRow& row) { cga_turn_band_row(row); }
  static void mirrorRows(const cga::FarBytes& bytes) { cga_mirror_rows(bytes); }
  static void reverseBytes(const cga::FarBytes& bytes) { cga_reverse_bytes(bytes); }
  // ScaleTable's quotients: a string store of `factor` words for each one,
  // through ES, which the compiled code otherwise holds equal to DS.
  static void writeQuotients(uint16_t segment, uint16_t factor, uint16_t distinct) {
    uint32_t to = 0, count, value = 0;
    asm volatile(
        "pushw %%es\n\tmovw %w[segment], %%es\n"
        "1:\tmovl %[factor], %%ecx\n\trep stosw\n\tincl %%eax\n\t"
        "cmpl %[distinct], %%eax\n\tjb 1b\n\t"
        "popw %%es"
        : "+D"(to), "=&c"(count), "+a"(value)
        : [segment] "r"(segment), [factor] "r"(static_cast<uint32_t>(factor)),
          [distinct] "r"(static_cast<uint32_t>(distinct))
        : "cc");
  }
  static void plotRoundOutline(int16_t cx, int16_t cy, int16_t m, int16_t across, int16_t down) {
    cga_plot_round_outline(cx, cy, m, across, down);
  }
  static void orCells(const cga::CellRun& run) {
    run.shift == 0 ? cga_or_cells_on_byte(run) : cga_or_cells_off_byte(run);
  }
  static void xorCells(const cga::CellRun& run) {
    run.shift == 0 ? cga_xor_cells_on_byte(run) : cga_xor_cells_off_byte(run);
  }
};

static_assert(FrameAccess<RealFrame>);
static_assert(PlatformLayer<RealPlatform>);
static_assert(LineWalkers<RealPlatform>);
static_assert(DashWalkers<RealPlatform>);
static_assert(RowWriters<RealPlatform>);
static_assert(SpanListWriters<RealPlatform>);
static_assert(GlyphWriters<RealPlatform>);
static_assert(BlockTurners<RealPlatform>);
static_assert(BandTurners<RealPlatform>);
static_assert(ByteTurners<RealPlatform>);
static_assert(QuotientWriters<RealPlatform>);
static_assert(RoundOutlines<RealPlatform>);

}  // namespace platform::real
