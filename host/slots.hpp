// The dispatch table as the host sees it: each slot's name, argument words,
// result, clipping and argument declarations, from the driver's table of
// operations (frame/operation_table.hpp).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/operation_table.hpp"

namespace host {

using cga::ArgKind;
using cga::ArgumentDecl;
using cga::Clip;
using cga::Passing;
using cga::ResultKind;
using cga::Shown;
using cga::Unit;

struct SlotInfo {
  int slot = 0;
  std::string name;
  int words = 0;
  ResultKind result = ResultKind::None;
  Clip clip = Clip::None;
  std::span<const ArgumentDecl> args;

  // Arguments a caller gives: every argument but the outputs.
  int inputCount() const;
  // The index among the inputs of the first argument of this kind; -1
  // when there is none.
  int inputOf(ArgKind kind) const;
};

constexpr int kSlotCount = cga::kSlotCount;

const std::vector<SlotInfo>& slots();             // kSlotCount entries, in slot order
const SlotInfo* findSlot(std::string_view name);  // nullptr when unknown

}  // namespace host
