// What the entry layer calls for the load entry with the copied argument
// words: the routine after the slots' in the table the entry layer calls
// through (SlotEntries, then this one; image.ld).
#include <cstdint>

#include "frame/dispatch.hpp"

// Built with -mregparm=3: the words come in EAX.
extern "C" uint32_t cga_run_load_entry(const uint16_t* words) {
  return cga::LoadEntryFromWords(words);
}
