#include "host/mz.hpp"

#include <string>

#include "host/host_error.hpp"

namespace host {

namespace {

uint16_t Word(std::span<const uint8_t> file, size_t at) {
  return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

}  // namespace

MzModule parseMz(std::span<const uint8_t> file) {
  if (file.size() < kMzHeaderBytes || Word(file, 0) != kMzSignature) {
    throw HostError("driver file is not a DOS executable (no MZ header)");
  }
  const uint16_t lastPageBytes = Word(file, 2);
  const uint16_t pages = Word(file, 4);
  const uint16_t relocationCount = Word(file, 6);
  const size_t headerBytes = size_t{Word(file, 8)} * 16;
  const size_t relocationTable = Word(file, 0x18);
  const size_t fileBytes =
      pages == 0 ? 0 : size_t{pages} * 512 - (lastPageBytes == 0 ? 0 : 512 - lastPageBytes);
  if (fileBytes > file.size() || headerBytes > fileBytes) {
    throw HostError("driver file is shorter than its MZ header says (" +
                    std::to_string(file.size()) + " bytes, header gives " +
                    std::to_string(fileBytes) + ")");
  }
  if (relocationTable + size_t{relocationCount} * 4 > headerBytes) {
    throw HostError("driver file's relocation table runs past its header");
  }
  MzModule module;
  module.loadModule.assign(file.begin() + static_cast<ptrdiff_t>(headerBytes),
                           file.begin() + static_cast<ptrdiff_t>(fileBytes));
  module.minExtraParagraphs = Word(file, 0x0A);
  module.maxExtraParagraphs = Word(file, 0x0C);
  for (size_t i = 0; i < relocationCount; ++i) {
    const size_t at = relocationTable + 4 * i;
    const Relocation r{Word(file, at), Word(file, at + 2)};
    const size_t target = size_t{r.segment} * 16 + r.offset;
    if (target + 2 > module.loadModule.size()) {
      throw HostError("driver file relocates a word outside its load module");
    }
    module.relocations.push_back(r);
  }
  return module;
}

}  // namespace host
