// What the install puts beside cgahost, made from its own command line and
// help texts so that they cannot differ: the man page cgahost(1) and the
// bash completion of its commands, options, operations and topics.
#pragma once

#include <string>

#include "cgahost/app.hpp"

namespace cgahost {

// The man page, in roff.
std::string manPage(const CgahostApp& app);

// A bash script that defines the completion of cgahost.
std::string bashCompletion(const CgahostApp& app);

}  // namespace cgahost
