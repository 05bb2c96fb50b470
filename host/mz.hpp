// The DOS executable (MZ) format of a driver file: a header, a relocation
// table of the words that hold the load segment, and the load module.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace host {

struct Relocation {
  uint16_t offset = 0;
  uint16_t segment = 0;  // relative to the load segment
};

struct MzModule {
  std::vector<uint8_t> loadModule;
  std::vector<Relocation> relocations;
  uint16_t minExtraParagraphs = 0;
  uint16_t maxExtraParagraphs = 0;
};

// Throws HostError naming what is wrong with a malformed file.
MzModule parseMz(std::span<const uint8_t> file);

constexpr uint16_t kMzSignature = 0x5A4D;  // "MZ"
constexpr unsigned kMzHeaderBytes = 28;

}  // namespace host
