// What a platform gives the driver core, as concepts: each platform states
// its layer as one type with static functions and checks it against
// PlatformLayer where it defines it, so the compiler keeps this list and
// every platform in step.
//
//   FrameAccess      the frame buffer: nine accessors of bytes, runs of
//                    bytes and a rectangle's rows
//   PlatformLayer    the frame, the host's far records, DOS and BIOS
//                    services, the interrupt flag, the image's own facts
//   LineWalkers,     optional faster forms of the line walkers and span
//   RowWriters       row writer of raster/; where a platform has none, the
//                    generic ones of raster/ run
//   GlyphWriters     optional faster forms of the glyph writer of text/
//   BlockTurners     and of the block turner of image/
//   ByteTurners      and of the byte copies that mirror and half turn
//                    a bitmap
//   BandTurners      and of the print band's turner of image/
//   QuotientWriters  and of the writer of ScaleTable's quotients of state/
//   RoundOutlines    and of the round outline walker of raster/
//   SpanListWriters  and of the span list writer of raster/
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "frame/far_ptr.hpp"
#include "raster/line_steps.hpp"
#include "raster/span_rows.hpp"

namespace cga {
struct DriverData;
struct CellRun;
struct TurnBlocks;
struct BandRow;
struct FarBytes;
}  // namespace cga

namespace platform {

// Frame offsets are biased (raster/frame_layout.hpp): 0x4000 is row 0,
// byte 0, and 0x7FFF the last byte of video memory. A write outside that
// range never lands outside video memory. Runs and rows are of whole
// bytes: `count` bytes from offset on; a rectangle's rows are `rows` runs,
// each next one stepped down from the one above, copied to or from far
// memory from `far` on, row after row. The accessor is a small value taken
// once per routine (Platform::frame()); copies of it reach the same frame.
template <class Frame>
concept FrameAccess = std::is_trivially_copyable_v<Frame> &&
    requires(const Frame frame, uint16_t offset, uint16_t count, uint16_t rows, uint8_t bits,
             cga::FarPtr far) {
  { frame.read(offset) } -> std::same_as<uint8_t>;
  { frame.write(offset, bits) } -> std::same_as<void>;
  { frame.orByte(offset, bits) } -> std::same_as<void>;
  { frame.xorByte(offset, bits) } -> std::same_as<void>;
  { frame.storeRun(offset, count, bits) } -> std::same_as<void>;
  { frame.orRun(offset, count, bits) } -> std::same_as<void>;
  { frame.xorRun(offset, count, bits) } -> std::same_as<void>;
  { frame.copyRowsToFar(offset, count, rows, far) } -> std::same_as<void>;
  { frame.copyRowsFromFar(offset, count, rows, far) } -> std::same_as<void>;
};

// What DOS answers a memory request.
struct DosReply {
  bool ok;
  uint16_t ax;          // segment, or the DOS error code
  uint16_t bx;          // on failure of 48h or 4Ah: largest available block
  uint16_t unused = 0;  // eight bytes, which the 16-bit build returns in registers
};

// What the BIOS answers about the display.
struct VideoMode {
  uint8_t mode;
  uint8_t page;
};

// Far records are read and written a byte or a word at `far` plus delta,
// the offset wrapping within the segment. The aligned word accessors are
// for the driver's own tables (ScaleTable, SpanTable), whose words lie at
// even offsets, so that they never cross the segment's end: the inner
// loops that fill and read those tables use them. The services are interrupt 21h
// (allocate 48h, free 49h, resize 4Ah, print 09h) and interrupt 10h (get
// mode 0Fh, set mode 00h, palette 0Bh, page 05h, text cursor 02h).
template <class P>
concept PlatformLayer = FrameAccess<decltype(P::frame())> &&
    requires(cga::FarPtr far, uint16_t delta, uint8_t byte, uint16_t word) {
  { P::farRead8(far, delta) } -> std::same_as<uint8_t>;
  { P::farRead16(far, delta) } -> std::same_as<uint16_t>;
  { P::farWrite8(far, delta, byte) } -> std::same_as<void>;
  { P::farWrite16(far, delta, word) } -> std::same_as<void>;
  { P::farReadAligned16(far, delta) } -> std::same_as<uint16_t>;
  { P::farWriteAligned16(far, delta, word) } -> std::same_as<void>;

  { P::dosAllocate(word) } -> std::same_as<DosReply>;
  { P::dosFree(word) } -> std::same_as<void>;
  { P::dosResize(word, word) } -> std::same_as<void>;
  { P::dosPrint(far) } -> std::same_as<void>;
  { P::biosGetVideoMode() } -> std::same_as<VideoMode>;
  { P::biosSetVideoMode(byte) } -> std::same_as<void>;
  { P::biosSetPalette(byte) } -> std::same_as<void>;
  { P::biosSelectPage(byte) } -> std::same_as<void>;
  { P::biosSetCursor(byte, byte, byte) } -> std::same_as<void>;
  { P::disableInterrupts() } -> std::same_as<void>;
  { P::enableInterrupts() } -> std::same_as<void>;

  { P::driverData() } -> std::same_as<cga::DriverData&>;
  { P::codeSegment() } -> std::same_as<uint16_t>;
  { P::dispatchTableOffset() } -> std::same_as<uint16_t>;
  { P::imageSize() } -> std::same_as<uint16_t>;  // first byte of the image to its last
};

// Optional: a platform's own walkers of a line's steps (raster/
// line_walkers.hpp is the generic form, and the definition of what they
// must draw), combining each pixel by OR or XOR.
template <class P>
concept LineWalkers = requires(const cga::LineSteps& steps) {
  { P::orLineRight(steps) } -> std::same_as<void>;
  { P::xorLineRight(steps) } -> std::same_as<void>;
  { P::orLineDown(steps) } -> std::same_as<void>;
  { P::xorLineDown(steps) } -> std::same_as<void>;
};

// Optional: a platform's own walkers of a dashed line walked down (two
// rows on, two off from the first; raster/line_walkers.hpp, WalkLineDown,
// is the generic form), combining each pixel by OR or XOR.
template <class P>
concept DashWalkers = requires(const cga::LineSteps& steps) {
  { P::orDashesDown(steps) } -> std::same_as<void>;
  { P::xorDashesDown(steps) } -> std::same_as<void>;
};

// Optional: a platform's own writer of a narrow rectangle's rows (raster/
// span_row_writer.hpp is the generic form).
template <class P>
concept RowWriters = requires(const cga::SpanRows& rows) {
  { P::changeSpanRows(rows) } -> std::same_as<void>;
};

// Optional: a platform's own writer of a list of spans, one a row (raster/
// span_row_writer.hpp is the generic form).
template <class P>
concept SpanListWriters = requires(const cga::SpanList& list) {
  { P::changeSpanList(list) } -> std::same_as<void>;
};

// Optional: a platform's own writers of a string's bitmap-font cells
// (text/cell_run.hpp is the generic form), combining by OR or XOR.
template <class P>
concept GlyphWriters = requires(const cga::CellRun& run) {
  { P::orCells(run) } -> std::same_as<void>;
  { P::xorCells(run) } -> std::same_as<void>;
};

// Optional: a platform's own turner of a row of 8 x 8 blocks of a quarter
// turn of a bitmap (image/turn_blocks.hpp states what it does).
template <class P>
concept BlockTurners = requires(const cga::TurnBlocks& blocks) {
  { P::turnBlocks(blocks) } -> std::same_as<void>;
};

// Optional: a platform's own copies of a bitmap's rows in reverse order
// and of its bytes in reverse order with their bits reversed
// (image/turn_blocks.hpp states what they do).
template <class P>
concept ByteTurners = requires(const cga::FarBytes& bytes) {
  { P::mirrorRows(bytes) } -> std::same_as<void>;
  { P::reverseBytes(bytes) } -> std::same_as<void>;
};

// Optional: a platform's own turner of a screen row into a print band row
// (image/turn_blocks.hpp states what it does).
template <class P>
concept BandTurners = requires(const cga::BandRow& row) {
  { P::turnBandRow(row) } -> std::same_as<void>;
};

// Optional: a platform's own writer of ScaleTable's quotients: from entry
// 0 of the table at `segment`, for each value v from 0 to distinct - 1,
// `factor` consecutive words equal to v (factor, distinct >= 1, their
// product at most 32,767; state/scale.cpp has the generic form).
template <class P>
concept QuotientWriters = requires(uint16_t segment, uint16_t factor, uint16_t distinct) {
  { P::writeQuotients(segment, factor, distinct) } -> std::same_as<void>;
};

// Optional: a platform's own walker of a circle's or stadium's outline
// (raster/pixel.hpp: WalkRoundOutline is the generic form).
template <class P>
concept RoundOutlines = requires(int16_t cx, int16_t cy, int16_t m, int16_t across, int16_t down) {
  { P::plotRoundOutline(cx, cy, m, across, down) } -> std::same_as<void>;
};

}  // namespace platform
