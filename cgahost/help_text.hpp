// The reference that cgahost's help ends with: the script language in
// brief, the colours and write modes, every operation with its arguments,
// and the exit status.
#pragma once

#include <string>

namespace cgahost {

std::string scriptReference();

// "maxlen text:"..." x y  (host: segment status)" for one slot.
std::string argumentSummary(int slot);

}  // namespace cgahost
