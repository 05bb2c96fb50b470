// Reading a script (or a saved frame) from a file, a FIFO or a device.
#pragma once

#include <optional>
#include <string>

namespace cgahost {

// The whole contents, or nullopt with the reason in `error` (a folder is
// refused, not read as empty).
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

}  // namespace cgahost
