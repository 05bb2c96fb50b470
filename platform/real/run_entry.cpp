// What the entry layer calls with the copied argument words: the entry of
// a slot, or the load entry.
#include <cstdint>

#include "frame/dispatch.hpp"

// The entry layer numbers the slots from 0 in the slot list's order and
// gives the load entry the number after the last slot.
// Built with -mregparm=3: the entry number comes in EAX, the words in EDX.
extern "C" uint32_t cga_run_entry(uint32_t entry, const uint16_t* words) {
  if (entry < cga::kSlotCount) return cga::SlotEntries[entry](words);
  return cga::LoadEntryFromWords(words);
}
