// What the assembly of the driver file reads from the C++ side: the offsets
// of the fields of LineSteps and the other records the assembly reads, the frame layout's steps,
// where the device name lies and how many words an entry point may copy. This file is compiled with
// the driver file's flags; its one section, .assembly_facts, holds them as the text of a header of
// #defines, which the build copies out as platform/real/assembly_facts.h for the .S files. So a
// changed structure or constant changes the assembly with it; the sizes the assembly loads the
// fields with are checked here.
#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/driver_data.hpp"
#include "frame/operation_table.hpp"
#include "image/turn_blocks.hpp"
#include "raster/frame_layout.hpp"
#include "raster/line_steps.hpp"
#include "raster/span_rows.hpp"
#include "text/bitmap_font.hpp"
#include "text/cell_run.hpp"

namespace {

using cga::BandRow;
using cga::CellRun;
using cga::FarBytes;
using cga::LineSteps;
using cga::SpanList;
using cga::SpanRows;
using cga::TurnBlocks;

struct Fact {
  const char* name;
  uint32_t value;
};

constexpr Fact kFacts[] = {
    // entry_points.S
    {"CGA_DEVICE_NAME_OFFSET", offsetof(cga::DriverData, device) + offsetof(cga::DeviceInfo, name)},
    {"CGA_MAX_ARGUMENT_WORDS", cga::kMostArgumentWords},
    {"CGA_FRAME_BASE_SEGMENT", cga::kFrameBaseSegment},
    // line_walk.S and row_writers.S
    {"CGA_FRAME_BIAS", cga::kFrameBias},
    {"CGA_ODD_BANK_OFFSET", cga::kOddBankOffset},
    {"CGA_BANK_WRAP_STEP", cga::kBankWrapStep},
    {"CGA_BANK_WRAP_UP_STEP", cga::kBankWrapUpStep},
    {"CGA_LINE_STEPS_OFFSET", offsetof(LineSteps, offset)},
    {"CGA_LINE_STEPS_MOVES", offsetof(LineSteps, moves)},
    {"CGA_LINE_STEPS_ERR", offsetof(LineSteps, err)},
    {"CGA_LINE_STEPS_STRAIGHT", offsetof(LineSteps, straight)},
    {"CGA_LINE_STEPS_DIAGONAL", offsetof(LineSteps, diagonal)},
    {"CGA_LINE_STEPS_MASK", offsetof(LineSteps, mask)},
    {"CGA_LINE_STEPS_FILL_BYTE", offsetof(LineSteps, fillByte)},
    {"CGA_LINE_STEPS_MINOR_STEP", offsetof(LineSteps, minorStep)},
    {"CGA_SPAN_ROW", offsetof(SpanRows, row)},
    {"CGA_SPAN_X1", offsetof(SpanRows, x1)},
    {"CGA_SPAN_X2", offsetof(SpanRows, x2)},
    {"CGA_SPAN_ROWS", offsetof(SpanRows, rows)},
    {"CGA_SPAN_CHANGE", offsetof(SpanRows, change)},
    {"CGA_SPAN_KEEP", offsetof(SpanRows, keep)},
    {"CGA_SPAN_FLIP", offsetof(SpanRows, flip)},
    {"CGA_MOST_SPAN_BYTES", cga::kMostSpanBytes},
    {"CGA_LIST_SPANS", offsetof(SpanList, spans)},
    {"CGA_LIST_ROW", offsetof(SpanList, row)},
    {"CGA_LIST_COUNT", offsetof(SpanList, count)},
    {"CGA_LIST_FIRST", offsetof(SpanList, first)},
    {"CGA_LIST_LAST", offsetof(SpanList, last)},
    {"CGA_LIST_SHIFT", offsetof(SpanList, shift)},
    {"CGA_LIST_CHANGE", offsetof(SpanList, change)},
    {"CGA_LIST_KEEP", offsetof(SpanList, keep)},
    {"CGA_LIST_FLIP", offsetof(SpanList, flip)},
    {"CGA_SPAN_OR", static_cast<uint32_t>(cga::SpanChange::Or)},
    {"CGA_SPAN_XOR", static_cast<uint32_t>(cga::SpanChange::Xor)},
    {"CGA_SPAN_OR_STORING", static_cast<uint32_t>(cga::SpanChange::OrStoring)},
    {"CGA_SPAN_AND_STORING", static_cast<uint32_t>(cga::SpanChange::AndStoring)},
    // round_outline.S
    {"CGA_BYTES_PER_ROW", cga::kBytesPerRow},
    {"CGA_RASTER_FILL_BYTE",
     offsetof(cga::DriverData, raster) + offsetof(cga::RasterState, fillByte)},
    {"CGA_RASTER_WRITE_MODE",
     offsetof(cga::DriverData, raster) + offsetof(cga::RasterState, writeMode)},
    {"CGA_WRITE_MODE_PAINT", static_cast<uint32_t>(cga::WriteMode::Paint)},
    // glyph_cells.S
    {"CGA_CELL_RUN_CODES", offsetof(CellRun, codes)},
    {"CGA_CELL_RUN_FONT", offsetof(CellRun, font)},
    {"CGA_CELL_RUN_COUNT", offsetof(CellRun, count)},
    {"CGA_CELL_RUN_COLUMN", offsetof(CellRun, column)},
    {"CGA_CELL_RUN_ROW", offsetof(CellRun, row)},
    {"CGA_CELL_RUN_CARRY", offsetof(CellRun, carry)},
    {"CGA_CELL_RUN_FILL", offsetof(CellRun, fill)},
    {"CGA_CELL_RUN_SHIFT", offsetof(CellRun, shift)},
    {"CGA_CELL_ROWS", cga::kCellRows},
    // turn_blocks.S
    {"CGA_TURN_SOURCE", offsetof(TurnBlocks, source)},
    {"CGA_TURN_RESULT", offsetof(TurnBlocks, result)},
    {"CGA_TURN_SOURCE_STEP", offsetof(TurnBlocks, sourceStep)},
    {"CGA_TURN_RESULT_STEP", offsetof(TurnBlocks, resultStep)},
    {"CGA_TURN_BLOCK_STEP", offsetof(TurnBlocks, blockStep)},
    {"CGA_TURN_BLOCKS", offsetof(TurnBlocks, blocks)},
    {"CGA_TURN_LAST_BYTES", offsetof(TurnBlocks, lastBytes)},
    {"CGA_TURN_KEEP_HIGH", offsetof(TurnBlocks, keepHigh)},
    {"CGA_TURN_KEEP_LOW", offsetof(TurnBlocks, keepLow)},
    {"CGA_FIRST_GLYPH_CODE", cga::kFirstGlyphCode},
    {"CGA_BAND_ROW_BAND", offsetof(BandRow, band)},
    {"CGA_BAND_ROW_POSITION", offsetof(BandRow, position)},
    {"CGA_BYTES_PER_ROW", cga::kBytesPerRow},
    {"CGA_FAR_BYTES_FROM", offsetof(FarBytes, from)},
    {"CGA_FAR_BYTES_TO", offsetof(FarBytes, to)},
    {"CGA_FAR_BYTES_ROW_BYTES", offsetof(FarBytes, rowBytes)},
    {"CGA_FAR_BYTES_ROWS", offsetof(FarBytes, rows)},
};

// The walkers load these fields as double words and bytes.
static_assert(sizeof(LineSteps::offset) == 4 && sizeof(LineSteps::moves) == 4 &&
              sizeof(LineSteps::err) == 4 && sizeof(LineSteps::straight) == 4 &&
              sizeof(LineSteps::diagonal) == 4);
static_assert(sizeof(LineSteps::mask) == 1 && sizeof(LineSteps::fillByte) == 1 &&
              sizeof(LineSteps::minorStep) == 1);
static_assert(sizeof(SpanRows::row) == 2 && sizeof(SpanRows::x1) == 2 &&
              sizeof(SpanRows::x2) == 2 && sizeof(SpanRows::rows) == 4);
// The glyph writers load the codes and the font as near (16-bit) addresses,
// and the rows, carries and fill as words.
// The block turner loads the far pointers' offset and segment words.
static_assert(offsetof(cga::FarPtr, offset) == 0 && offsetof(cga::FarPtr, segment) == 2);
static_assert(sizeof(TurnBlocks::keepHigh) == 4 && sizeof(TurnBlocks::blocks) == 2);
// The band turner loads the band as a far pointer (offset, then segment) and the position as a
// word; the frame is read a double word at a time.
static_assert(sizeof(BandRow::position) == 2);
static_assert(sizeof(FarBytes::rowBytes) == 2 && sizeof(FarBytes::rows) == 2);
static_assert(cga::kBytesPerRow % 4 == 0);
static_assert(sizeof(CellRun::codes) == 4 && sizeof(CellRun::font) == 4);
static_assert(sizeof(CellRun::row[0]) == 2 && sizeof(CellRun::carry[0]) == 2 &&
              sizeof(CellRun::fill) == 2 && sizeof(CellRun::count) == 2 &&
              sizeof(CellRun::column) == 2 && sizeof(CellRun::shift) == 1);
static_assert(sizeof(SpanRows::change) == 1 && sizeof(SpanRows::keep) == 1 &&
              sizeof(SpanRows::flip) == 1);
// The outline walker loads the fill byte and the write mode as bytes.
static_assert(sizeof(cga::RasterState::fillByte) == 1 && sizeof(cga::RasterState::writeMode) == 1);
// The span list writer loads the list's words as words, its change as a
// byte, and its keep and flip as one word (keep low, flip high).
static_assert(sizeof(SpanList::row) == 2 && sizeof(SpanList::count) == 2 &&
              sizeof(SpanList::first) == 2 && sizeof(SpanList::last) == 2 &&
              sizeof(SpanList::shift) == 2 && sizeof(SpanList::change) == 1 &&
              offsetof(SpanList, flip) == offsetof(SpanList, keep) + 1);

constexpr char kHead[] = "// Made by the build from platform/real/assembly_facts.cpp.\n";
constexpr char kDefine[] = "#define ";

constexpr size_t length(const char* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

constexpr size_t digitCount(uint32_t v) {
  size_t n = 1;
  for (; v >= 10; v /= 10) ++n;
  return n;
}

// "#define NAME value\n" for each fact, after the head.
constexpr size_t kTextBytes = [] {
  size_t n = length(kHead);
  for (const Fact& f : kFacts) n += length(kDefine) + length(f.name) + 1 + digitCount(f.value) + 1;
  return n;
}();

constexpr std::array<char, kTextBytes> factText() {
  std::array<char, kTextBytes> text{};
  size_t at = 0;
  const auto put = [&](const char* s) {
    for (size_t i = 0; s[i] != 0; ++i) text[at++] = s[i];
  };
  put(kHead);
  for (const Fact& f : kFacts) {
    put(kDefine);
    put(f.name);
    text[at++] = ' ';
    uint32_t v = f.value;
    const size_t digits = digitCount(v);
    for (size_t i = digits; i-- > 0; v /= 10) text[at + i] = static_cast<char>('0' + v % 10);
    at += digits;
    text[at++] = '\n';
  }
  return text;
}

}  // namespace

[[gnu::section(".assembly_facts"), gnu::used]] constexpr std::array<char, kTextBytes>
    kAssemblyFacts = factText();
