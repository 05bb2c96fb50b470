// Reading a script (or a saved frame) from a file, a FIFO or a device.
#pragma once

#include <optional>
#include <string>

namespace cgahost {

// The whole contents, or nullopt with the reason in `error` (a folder is
// refused, not read as empty). "-" reads standard input.
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

// How messages name an input: its path, or "standard input" for "-".
std::string inputName(const std::string& path);

}  // namespace cgahost
