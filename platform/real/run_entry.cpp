// What the entry layer calls with the copied argument words: the entry of
// a slot, or the load entry.
#include <cstdint>

#include "frame/dispatch.hpp"
#include "platform/real/image_layout.hpp"

static_assert(CGA_SLOT_COUNT == cga::kSlotCount);

extern "C" uint32_t cga_run_entry(uint32_t entry, const uint16_t* words) {
  if (entry < cga::kSlotCount) return cga::SlotEntries[entry](words);
  return cga::LoadEntryFromWords(words);
}
