// The slot entries, made from the slot list; each is checked against the
// word count the list gives.
#include "frame/dispatch.hpp"

#include "frame/operations.hpp"

namespace cga {

#define CGA_SLOT(slot, name, words, result, args)                             \
  static_assert(dispatch::Adapter<&name>::kWords == (words), #name " words"); \
  static_assert(slot >= 0 && slot < kSlotCount);
#include "frame/slot_list.def"
#undef CGA_SLOT

const std::array<SlotEntry, kSlotCount> SlotEntries = {
#define CGA_SLOT(slot, name, words, result, args) &dispatch::Adapter<&name>::Call,
#include "frame/slot_list.def"
#undef CGA_SLOT
};

uint32_t LoadEntryFromWords(const uint16_t* words) {
  return dispatch::Adapter<&LoadEntry>::Call(words);
}

}  // namespace cga
