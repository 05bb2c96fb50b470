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

// The section under the heading "## HEADING" or "### HEADING", from the
// heading to the next heading of its level or above (so a section of
// level 2 holds its subsections), without the blank lines at its end.
// Empty when no heading reads so.
std::string_view documentSection(std::string_view heading);

// The whole document as it was built in.
std::string_view hostInterfaceDocument();

}  // namespace host
