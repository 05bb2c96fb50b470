/*
 * Builds the slot table once from the driver's operations and answers lookups by name or argument
 * kind.
 */
#include "host/slots.hpp"

namespace host {

namespace {

std::vector<SlotInfo> buildSlots() {
  std::vector<SlotInfo> slots;
  for (const cga::OperationDecl& op : cga::kOperations) {
    // The span views the operation's own declarations, not a copy, so they must outlive the table.
    slots.push_back({op.slot, op.name, op.words, op.result, op.clip,
                     std::span<const ArgumentDecl>(op.begin(), op.end())});
  }
  return slots;
}

}  // namespace

int SlotInfo::inputCount() const {
  int n = 0;
  for (const ArgumentDecl& a : args) n += a.isOutput() ? 0 : 1;
  return n;
}

int SlotInfo::inputOf(ArgKind kind) const {
  int input = 0;
  for (const ArgumentDecl& a : args) {
    // Outputs take no index: after one output, the first input is 0.
    if (a.isOutput()) continue;
    if (a.kind == kind) return input;
    ++input;
  }
  return -1;
}

const std::vector<SlotInfo>& slots() {
  // Built on the first call and never changed, so findSlot's pointers stay valid.
  static const std::vector<SlotInfo> table = buildSlots();
  return table;
}

const SlotInfo* findSlot(std::string_view name) {
  for (const SlotInfo& s : slots()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace host
