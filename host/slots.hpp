// The dispatch table as the host sees it: each slot's name, argument words,
// result and arguments, made from the driver's slot list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/dispatch.hpp"

namespace host {

enum class ArgKind : char {
  Signed = 'i',
  Word = 'u',
  Byte = 'b',
  OutWord = 'W',
  OutStatus = 'S',
  OutBand = 'D',
  PString = 'P',
  CString = 'C',
  Bitmap = 'M',
  DotList = 'L',
};

enum class ResultKind { None, Ax, Al, DxAx };

struct ArgSpec {
  std::string name;
  ArgKind kind = ArgKind::Word;

  bool isPointer() const;  // takes two words
  bool isOutput() const;   // W, S, D: the host supplies the record
  bool isRecord() const;   // P, C, M, L: the caller supplies the bytes
  int words() const { return isPointer() ? 2 : 1; }
  unsigned outputSize() const;  // bytes the call may write through it
};

struct SlotInfo {
  int slot = 0;
  std::string name;
  int words = 0;
  ResultKind result = ResultKind::None;
  std::vector<ArgSpec> args;

  // Arguments a caller gives: every argument but the outputs.
  int inputCount() const;
};

constexpr int kSlotCount = cga::kSlotCount;

const std::vector<SlotInfo>& slots();             // kSlotCount entries, in slot order
const SlotInfo* findSlot(std::string_view name);  // nullptr when unknown

}  // namespace host
