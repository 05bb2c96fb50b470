// The table of operations as C++ data, made from the slot list: each slot's
// number, name, argument words, result, clipping and arguments, and what
// each kind of argument is. Constant data only, for the driver (which
// declares its operations from it and checks their entries against it at
// compile time), the tracing driver, the host library, cgahost and the
// tests. The driver file holds none of it, since no code there reads it at
// run time; the tracing driver keeps what it needs in a table of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/far_ptr.hpp"

namespace cga {

// What an argument is: how it travels (a word, or a far pointer in two),
// who fills what a pointer points to, how cgahost shows it, and which word
// sizes which record. The host library, cgahost and the tracing driver
// act on these kinds, never on an argument's or an operation's name.
enum class ArgKind : uint8_t {
  // A word.
  Signed,          // a signed number
  Word,            // an unsigned number
  Byte,            // a byte in a word: the high byte is ignored
  MaxLength,       // signed: the limit of the call's NUL-terminated string
  DotCount,        // unsigned: the points of the call's dot list
  BitmapRows,      // unsigned: rows of the call's bitmap as drawn
  BitmapRowBytes,  // unsigned: bytes in each row of the call's bitmap as drawn
  LastColumn,      // signed: the bitmap source's width less one
  LastRow,         // signed: the bitmap source's height less one
  Orientation,     // a byte in a word: the bitmap's orientation code
  BandRows,        // signed: the rows the call turns into a print band
  // A far pointer to a record the call writes, which the host supplies.
  OutWord,     // a word
  OutSegment,  // a word that receives a segment
  OutStatus,   // StatusByte
  OutBand,     // the band descriptor: the band's offset, segment and bytes a row
  // A far pointer to a record the call reads, whose bytes the caller gives.
  PString,        // a length-prefixed string
  MarkedPString,  // a length-prefixed string, or the large-symbol marker: length 0, then FFh
  CString,        // a NUL-terminated string, looked at up to its MaxLength limit
  Bitmap,         // monochrome bitmap bytes, as many as its rows, bytes and orientation say
  DotList,        // a dot list of words, as long as its DotCount says
};

// Who fills an argument.
enum class Passing : uint8_t {
  Number,  // the caller: one word
  Output,  // the host supplies a record, which the call writes
  Input,   // the caller gives a record's bytes, which the call reads
};

// How cgahost writes an argument: a number in a script or a result line,
// or the literal of a record.
enum class Shown : uint8_t {
  Signed,              // decimal, -32768 to 32767
  Unsigned,            // decimal, 0 to 65535
  Hex,                 // 0x and four hex digits
  Band,                // the band's address SEGMENT:OFFSET in hex, then its bytes a row
  LengthPrefixedText,  // "...": the record is a length byte and the text
  NulTerminatedText,   // "...": the record is the text and a NUL
  Bytes,               // x"..."
  Words,               // [...]: 16-bit words, little-endian
};

struct KindInfo {
  Passing passing;
  Shown shown;
  bool lowByte;         // a number of which only the low byte counts
  uint8_t outputBytes;  // what the call may write through an output
};

// By ArgKind.
inline constexpr KindInfo kKinds[] = {
    {Passing::Number, Shown::Signed, false, 0},             // Signed
    {Passing::Number, Shown::Unsigned, false, 0},           // Word
    {Passing::Number, Shown::Unsigned, true, 0},            // Byte
    {Passing::Number, Shown::Signed, false, 0},             // MaxLength
    {Passing::Number, Shown::Unsigned, false, 0},           // DotCount
    {Passing::Number, Shown::Unsigned, false, 0},           // BitmapRows
    {Passing::Number, Shown::Unsigned, false, 0},           // BitmapRowBytes
    {Passing::Number, Shown::Signed, false, 0},             // LastColumn
    {Passing::Number, Shown::Signed, false, 0},             // LastRow
    {Passing::Number, Shown::Unsigned, true, 0},            // Orientation
    {Passing::Number, Shown::Signed, false, 0},             // BandRows
    {Passing::Output, Shown::Unsigned, false, 2},           // OutWord
    {Passing::Output, Shown::Hex, false, 2},                // OutSegment
    {Passing::Output, Shown::Unsigned, false, 1},           // OutStatus
    {Passing::Output, Shown::Band, false, 6},               // OutBand
    {Passing::Input, Shown::LengthPrefixedText, false, 0},  // PString
    {Passing::Input, Shown::LengthPrefixedText, false, 0},  // MarkedPString
    {Passing::Input, Shown::NulTerminatedText, false, 0},   // CString
    {Passing::Input, Shown::Bytes, false, 0},               // Bitmap
    {Passing::Input, Shown::Words, false, 0},               // DotList
};
static_assert(std::size(kKinds) == static_cast<size_t>(ArgKind::DotList) + 1);

constexpr const KindInfo& InfoOf(ArgKind kind) {
  return kKinds[static_cast<size_t>(kind)];
}

// The C++ type an operation takes for an argument of a kind.
template <ArgKind K>
using ArgType = std::conditional_t<
    InfoOf(K).passing != Passing::Number, FarPtr,
    std::conditional_t<InfoOf(K).lowByte, uint8_t,
                       std::conditional_t<InfoOf(K).shown == Shown::Signed, int16_t, uint16_t>>>;

// What an argument's number counts or measures, for a reader of the table
// and for help texts.
enum class Unit : uint8_t {
  None,          // records, and words that are ignored
  World,         // a world coordinate, in the host's units
  FromPosition,  // a world offset from the current position
  WorldUnits,    // a world distance: a radius, a width, a spacing, an offset
  Device,        // device pixels: a column or a row
  FontScale,     // world units per unit of the stroke font
  Factor,        // a zoom factor
  Count,         // a number of points or rows
  Characters,    // a number of characters
  Bytes,         // a number of bytes
  Pixels,        // a number of pixels
  LowByte,       // a code or a flag in the low byte
};

// By Unit: what a help text writes after a number of the unit.
// clang-format off
inline constexpr const char* kUnitNames[] = {
    "",                                  // None
    "world",                             // World
    "world, from the current position",  // FromPosition
    "world units",                       // WorldUnits
    "device pixels",                     // Device
    "world units per font unit",         // FontScale
    "zoom factor",                       // Factor
    "count",                             // Count
    "characters",                        // Characters
    "bytes",                             // Bytes
    "pixels",                            // Pixels
    "low byte",                          // LowByte
};
// clang-format on
static_assert(std::size(kUnitNames) == static_cast<size_t>(Unit::LowByte) + 1);

// One argument of an operation, as the table declares it.
struct ArgumentDecl {
  const char* name;
  ArgKind kind;
  Unit unit;
  const char* meaning;

  constexpr Passing passing() const { return InfoOf(kind).passing; }
  constexpr Shown shown() const { return InfoOf(kind).shown; }
  constexpr bool isOutput() const { return passing() == Passing::Output; }
  constexpr bool isRecord() const { return passing() == Passing::Input; }
  constexpr bool isPointer() const { return passing() != Passing::Number; }
  constexpr int words() const { return isPointer() ? 2 : 1; }
  constexpr unsigned outputBytes() const { return InfoOf(kind).outputBytes; }
};

enum class ResultKind : uint8_t { None, Ax, Al, DxAx };

// The C++ type an operation returns for a result kind.
template <ResultKind R>
using ResultType = std::conditional_t<
    R == ResultKind::None, void,
    std::conditional_t<R == ResultKind::Al, uint8_t,
                       std::conditional_t<R == ResultKind::Ax, uint16_t, FarPtr>>>;

enum class Clip : uint8_t { None, Window, WindowAtFactorOne };

// Every argument of every operation, in slot order.
inline constexpr ArgumentDecl kArguments[] = {
#define CGA_ARG(name, kind, unit, meaning) {#name, ArgKind::kind, Unit::unit, meaning},
#define CGA_SLOT(slot, name, words, result, clip, args) args
#include "frame/slot_list.def"
#undef CGA_SLOT
#undef CGA_ARG
};

struct OperationDecl {
  uint8_t slot;
  const char* name;
  uint8_t words;
  ResultKind result;
  Clip clip;
  uint8_t firstArgument;  // in kArguments
  uint8_t argumentCount;

  constexpr const ArgumentDecl* begin() const { return kArguments + firstArgument; }
  constexpr const ArgumentDecl* end() const { return begin() + argumentCount; }
};

namespace operation_table {

struct Row {
  int slot;
  const char* name;
  int words;
  ResultKind result;
  Clip clip;
  int argumentCount;
};

inline constexpr Row kRows[] = {
#define CGA_ARG(name, kind, unit, meaning) +1
#define CGA_SLOT(slot, name, words, result, clip, args) \
  {slot, #name, words, ResultKind::result, Clip::clip, 0 args},
#include "frame/slot_list.def"
#undef CGA_SLOT
#undef CGA_ARG
};

}  // namespace operation_table

inline constexpr int kSlotCount = static_cast<int>(std::size(operation_table::kRows));

// By slot.
inline constexpr std::array<OperationDecl, kSlotCount> kOperations = [] {
  std::array<OperationDecl, kSlotCount> operations{};
  int first = 0;
  for (int i = 0; i < kSlotCount; ++i) {
    const operation_table::Row& r = operation_table::kRows[i];
    operations[static_cast<size_t>(i)] = {.slot = static_cast<uint8_t>(r.slot),
                                          .name = r.name,
                                          .words = static_cast<uint8_t>(r.words),
                                          .result = r.result,
                                          .clip = r.clip,
                                          .firstArgument = static_cast<uint8_t>(first),
                                          .argumentCount = static_cast<uint8_t>(r.argumentCount)};
    first += r.argumentCount;
  }
  return operations;
}();

constexpr int CountOf(const OperationDecl& op, ArgKind kind) {
  int n = 0;
  for (const ArgumentDecl& a : op) n += a.kind == kind ? 1 : 0;
  return n;
}

// What the table must hold for the driver and the hosts to agree: the
// slots in order, each with its word count; at most one input record a
// slot (the tracing driver copies it); each record with the one word of
// each kind that sizes it.
constexpr bool WellFormed() {
  for (int i = 0; i < kSlotCount; ++i) {
    const OperationDecl& op = kOperations[static_cast<size_t>(i)];
    int words = 0;
    int inputRecords = 0;
    for (const ArgumentDecl& a : op) {
      words += a.words();
      inputRecords += a.isRecord() ? 1 : 0;
    }
    if (op.slot != i || op.words != words || inputRecords > 1) return false;
    const auto sizedBy = [&op](ArgKind record, ArgKind word) {
      return CountOf(op, word) == CountOf(op, record);
    };
    if (!sizedBy(ArgKind::CString, ArgKind::MaxLength) ||
        !sizedBy(ArgKind::DotList, ArgKind::DotCount) ||
        !sizedBy(ArgKind::Bitmap, ArgKind::BitmapRows) ||
        !sizedBy(ArgKind::Bitmap, ArgKind::BitmapRowBytes) ||
        !sizedBy(ArgKind::Bitmap, ArgKind::LastColumn) ||
        !sizedBy(ArgKind::Bitmap, ArgKind::LastRow) ||
        !sizedBy(ArgKind::Bitmap, ArgKind::Orientation) ||
        !sizedBy(ArgKind::OutBand, ArgKind::BandRows)) {
      return false;
    }
  }
  return kOperations[kSlotCount - 1].end() == std::end(kArguments);
}
static_assert(kSlotCount == 52);
static_assert(WellFormed(), "the slot list: order, word counts, records and the words sizing them");

// The most argument words an operation pops.
inline constexpr int kMostArgumentWords = [] {
  int most = 0;
  for (const OperationDecl& op : kOperations) most = op.words > most ? op.words : most;
  return most;
}();

// The slot of the operation named `name`; kSlotCount for none. For
// compile-time lists that name operations (tests, benchmarks).
constexpr int SlotNamed(const char* name) {
  for (const OperationDecl& op : kOperations) {
    int i = 0;
    while (op.name[i] != 0 && op.name[i] == name[i]) ++i;
    if (op.name[i] == name[i]) return op.slot;
  }
  return kSlotCount;
}

}  // namespace cga
