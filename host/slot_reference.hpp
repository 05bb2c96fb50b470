// The slot sections of docs/host-interface.md, built into the program from
// the document itself, so that a host can print the reference of one slot
// exactly as the document gives it.
#pragma once

#include <string_view>

namespace host {

// The section of the slot with this name (case-sensitive, as in the slot
// list): from its heading "### Slot N: Name, W words" to its last line
// before the next heading, without the blank lines at its end and without
// a final line end. Empty for a name that is no slot.
std::string_view slotReference(std::string_view name);

// The whole document as it was built in.
std::string_view hostInterfaceDocument();

}  // namespace host
