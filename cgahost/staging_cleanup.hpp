// What cgahost stages beside its outputs (temporary files, a folder of
// pictures) is removed when a signal ends it: SIGINT, SIGTERM and SIGHUP
// remove every path registered here, then end the process as the signal
// would have.
#pragma once

#include <string>

namespace cgahost {

// Registers a staged file or folder (a folder holds only files); returns
// its slot, or -1 when all are taken (the path then stays on a signal).
int registerStaging(const std::string& path, bool folder);
// The path is committed or removed: a signal leaves it alone.
void unregisterStaging(int slot);

}  // namespace cgahost
