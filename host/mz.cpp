/*
 * Turns the bytes of a DOS executable into its load module, relocation list and extra-paragraph
 * counts. The header's sizes are checked against each other and the real file length before
 * anything is copied, and each relocation against the copied module. The first check that fails
 * throws, so a caller gets a complete module or none.
 */
#include "host/mz.hpp"

#include <string>

#include "host/host_error.hpp"

namespace host {

namespace {

constexpr size_t kPageBytes = 512;

// Reads a little-endian word without a bounds check: the caller must know that at + 1 lies inside
// the file.
uint16_t Word(std::span<const uint8_t> file, size_t at) {
  return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

HostError malformed(const std::string& what) {
  return HostError("driver file " + what);
}

}  // namespace

MzModule parseMz(std::span<const uint8_t> file) {
  // The size test comes first, so the signature and the header fields below, up to byte 0x19, can
  // be read.
  if (file.size() < kMzHeaderBytes || Word(file, 0) != kMzSignature) {
    throw malformed("is not a DOS executable (no MZ header)");
  }
  const uint16_t lastPageBytes = Word(file, 2);
  const uint16_t pages = Word(file, 4);
  const uint16_t relocationCount = Word(file, 6);
  const size_t headerBytes = size_t{Word(file, 8)} * 16;
  const size_t relocationTable = Word(file, 0x18);
  if (pages == 0) throw malformed("is empty: its MZ header gives it no pages");
  // 0 stands for a full last page.
  if (lastPageBytes >= kPageBytes) {
    throw malformed("is malformed: its MZ header gives " + std::to_string(lastPageBytes) +
                    " bytes in its last page, which holds 512");
  }
  // For example, 3 pages with 100 bytes in the last give 1536 - 412 = 1124 bytes. File bytes past
  // that count are not loaded.
  const size_t fileBytes =
      size_t{pages} * kPageBytes - (lastPageBytes == 0 ? 0 : kPageBytes - lastPageBytes);
  if (fileBytes > file.size()) {
    throw malformed("is shorter than its MZ header says (" + std::to_string(file.size()) +
                    " bytes, the header gives " + std::to_string(fileBytes) + ")");
  }
  if (headerBytes > fileBytes) {
    throw malformed("is malformed: its MZ header (" + std::to_string(headerBytes) +
                    " bytes) is longer than the file it describes (" + std::to_string(fileBytes) +
                    " bytes)");
  }
  // Keeps the table reads in the loop below inside the file. One entry at byte 28 ends at 32,
  // which just fits a header of two paragraphs.
  if (relocationTable + size_t{relocationCount} * 4 > headerBytes) {
    throw malformed("is malformed: its relocation table runs past its header (a count of " +
                    std::to_string(relocationCount) + " from byte " +
                    std::to_string(relocationTable) + ", a header of " +
                    std::to_string(headerBytes) + " bytes)");
  }
  MzModule module;
  module.loadModule.assign(file.begin() + static_cast<ptrdiff_t>(headerBytes),
                           file.begin() + static_cast<ptrdiff_t>(fileBytes));
  module.minExtraParagraphs = Word(file, 0x0A);
  module.maxExtraParagraphs = Word(file, 0x0C);
  module.relocations.reserve(relocationCount);
  for (size_t i = 0; i < relocationCount; ++i) {
    const size_t at = relocationTable + 4 * i;
    const Relocation r{Word(file, at), Word(file, at + 2)};
    // Segment 0x10 with offset 4 gives byte 260, so the module needs at least 262 bytes to hold
    // the whole word.
    const size_t target = size_t{r.segment} * 16 + r.offset;
    if (target + 2 > module.loadModule.size()) {
      throw malformed("relocates a word outside its load module (relocation " + std::to_string(i) +
                      ", at " + std::to_string(target) + " of " +
                      std::to_string(module.loadModule.size()) + " bytes)");
    }
    module.relocations.push_back(r);
  }
  return module;
}

}  // namespace host
