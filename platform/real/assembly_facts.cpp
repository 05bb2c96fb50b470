// What the assembly of the driver file reads from the C++ side: the offsets
// of the fields of LineSteps and RowSteps and of the raster state in the
// driver's data, the frame layout's steps, where
// the device name lies and how many words an entry point may copy. This
// file is compiled with the driver file's flags; its one section,
// .assembly_facts, holds them as the text of a header of #defines, which
// the build copies out as platform/real/assembly_facts.h for the .S files.
// So a changed structure or constant changes the assembly with it; the
// sizes the assembly loads the fields with are checked here.
#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/driver_data.hpp"
#include "frame/operation_table.hpp"
#include "raster/frame_layout.hpp"
#include "raster/line_steps.hpp"
#include "raster/row_steps.hpp"

namespace {

using cga::LineSteps;
using cga::RowSteps;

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
    {"CGA_ROW_STEPS_OFFSET", offsetof(RowSteps, offset)},
    {"CGA_ROW_STEPS_ROWS", offsetof(RowSteps, rows)},
    {"CGA_ROW_STEPS_FIRST_BITS", offsetof(RowSteps, firstBits)},
    {"CGA_ROW_STEPS_MIDDLE_BITS", offsetof(RowSteps, middleBits)},
    {"CGA_ROW_STEPS_LAST_BITS", offsetof(RowSteps, lastBits)},
    {"CGA_ROW_STEPS_MIDDLE", offsetof(RowSteps, middle)},
    {"CGA_MOST_MIDDLE_BYTES", cga::kMostMiddleBytes},
    // span_writer.S
    {"CGA_RASTER_FILL_BYTE",
     offsetof(cga::DriverData, raster) + offsetof(cga::RasterState, fillByte)},
    {"CGA_RASTER_WRITE_MODE",
     offsetof(cga::DriverData, raster) + offsetof(cga::RasterState, writeMode)},
};

// The walkers load these fields as double words and bytes.
static_assert(sizeof(LineSteps::offset) == 4 && sizeof(LineSteps::moves) == 4 &&
              sizeof(LineSteps::err) == 4 && sizeof(LineSteps::straight) == 4 &&
              sizeof(LineSteps::diagonal) == 4);
static_assert(sizeof(LineSteps::mask) == 1 && sizeof(LineSteps::fillByte) == 1 &&
              sizeof(LineSteps::minorStep) == 1);
static_assert(sizeof(RowSteps::offset) == 4 && sizeof(RowSteps::rows) == 4);
// The span writer reads the raster state's bytes, and the write mode is 0
// for paint.
static_assert(sizeof(cga::RasterState::fillByte) == 1 && sizeof(cga::RasterState::writeMode) == 1 &&
              static_cast<int>(cga::WriteMode::Paint) == 0);
static_assert(sizeof(RowSteps::firstBits) == 1 && sizeof(RowSteps::middleBits) == 1 &&
              sizeof(RowSteps::lastBits) == 1 && sizeof(RowSteps::middle) == 1);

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
