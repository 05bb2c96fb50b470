// The slot entries, made from the slot list; each is checked against the
// word count the list gives (the operations are declared from the list, so
// their argument and result types are the list's).
#include "frame/dispatch.hpp"

#include "frame/operations.hpp"

namespace cga {

#define CGA_SLOT(slot, name, words, result, clip, args) \
  static_assert(dispatch::Adapter<&name>::kWords == (words), #name " words");
#include "frame/slot_list.def"
#undef CGA_SLOT

const std::array<SlotEntry, kSlotCount> SlotEntries = {
#define CGA_SLOT(slot, name, words, result, clip, args) &dispatch::Adapter<&name>::Call,
#include "frame/slot_list.def"
#undef CGA_SLOT
};

uint32_t LoadEntryFromWords(const uint16_t* words) {
  return dispatch::Adapter<&LoadEntry>::Call(words);
}

}  // namespace cga
