#include "host/slots.hpp"

#include <sstream>

#include "host/host_error.hpp"

namespace host {

namespace {

struct RawSlot {
  int slot;
  const char* name;
  int words;
  ResultKind result;
  const char* args;
};

constexpr RawSlot kRawSlots[] = {
#define CGA_SLOT(slot, name, words, result, args) {slot, #name, words, ResultKind::result, args},
#include "frame/slot_list.def"
#undef CGA_SLOT
};

std::vector<ArgSpec> ParseArgs(const RawSlot& raw) {
  std::vector<ArgSpec> args;
  std::istringstream in(raw.args);
  std::string token;
  while (in >> token) {
    const size_t colon = token.find(':');
    if (colon == std::string::npos || colon + 2 != token.size()) {
      throw HostError(std::string("slot list: bad argument '") + token + "' of " + raw.name);
    }
    args.push_back({token.substr(0, colon), static_cast<ArgKind>(token[colon + 1])});
  }
  return args;
}

std::vector<SlotInfo> BuildSlots() {
  std::vector<SlotInfo> slots;
  for (const RawSlot& raw : kRawSlots) {
    SlotInfo info{raw.slot, raw.name, raw.words, raw.result, ParseArgs(raw)};
    int words = 0;
    for (const ArgSpec& a : info.args) words += a.words();
    if (words != raw.words || raw.slot != static_cast<int>(slots.size())) {
      throw HostError(std::string("slot list: arguments of ") + raw.name +
                      " do not match its word count");
    }
    slots.push_back(std::move(info));
  }
  return slots;
}

}  // namespace

bool ArgSpec::isPointer() const {
  return isOutput() || isRecord();
}

bool ArgSpec::isOutput() const {
  return kind == ArgKind::OutWord || kind == ArgKind::OutStatus || kind == ArgKind::OutBand;
}

bool ArgSpec::isRecord() const {
  return kind == ArgKind::PString || kind == ArgKind::CString || kind == ArgKind::Bitmap ||
         kind == ArgKind::DotList;
}

unsigned ArgSpec::outputSize() const {
  switch (kind) {
    case ArgKind::OutWord:
      return 2;
    case ArgKind::OutStatus:
      return 1;
    case ArgKind::OutBand:
      return 6;
    default:
      return 0;
  }
}

int SlotInfo::inputCount() const {
  int n = 0;
  for (const ArgSpec& a : args) n += a.isOutput() ? 0 : 1;
  return n;
}

const std::vector<SlotInfo>& slots() {
  static const std::vector<SlotInfo> table = BuildSlots();
  return table;
}

const SlotInfo* findSlot(std::string_view name) {
  for (const SlotInfo& s : slots()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace host
