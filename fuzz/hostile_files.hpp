// Driver files made to hurt the host: malformed MZ headers, and load
// entries that loop, halt, write everywhere, flood the console or return
// wrongly. Each must end with a clear error, quickly and in little memory;
// the tests play them in the host library and through cgahost.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

struct HostileFile {
  std::string name;
  std::vector<uint8_t> bytes;
  // A part of what the host reports: the error, or the first write-guard
  // fault of a driver that loads.
  std::string report;
};

// The corpus. The cases made from the real driver file are left out when
// `driverFile` is empty.
std::vector<HostileFile> HostileFiles(std::span<const uint8_t> driverFile);

// Driver files that do what the calling convention lets a driver do and
// that a host must therefore run: keep data beside its code, use the
// host's stack below the return address. Each loads ("ran").
std::vector<HostileFile> HostedFiles();

// A driver file whose load module is just this code, loaded at 2201:0000.
std::vector<uint8_t> TinyDriverFile(std::span<const uint8_t> code);

}  // namespace fuzz
