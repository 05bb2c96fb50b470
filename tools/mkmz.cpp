// Makes the driver file: an MZ header and relocation table in front of the
// flat image. The relocations are the image offsets of the words that hold
// the load segment; each such word must be 0 in the image, since the loader
// adds the segment to it. The header's entry point and stack are for DOS
// alone, which runs the file only when a user starts it at the prompt.
//
// Usage: mkmz IMAGE RELOCATIONS START OUTPUT
//   IMAGE        the flat image, offset 0 first
//   RELOCATIONS  16-bit little-endian image offsets, one after another
//   START        two 16-bit little-endian image offsets: the entry point DOS
//                starts (IP), then the top of the stack it gets (SP)
//
// The header's minimum extra paragraphs ask the loader for the memory up to
// the stack top, should it lie past the end of the file, and one spare
// paragraph beyond: the resident size. The driver's stack lies inside the
// file, so its header asks for the spare paragraph alone.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr unsigned kHeaderBytes = 28;
constexpr unsigned kMaxImageBytes = 0xFFF0;
constexpr unsigned kSpareParagraphs = 1;  // the spare paragraph of the resident size

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint16_t> Relocations(const std::vector<uint8_t>& image,
                                  const std::vector<uint8_t>& list) {
  if (list.size() % 2 != 0) throw std::runtime_error("the relocation list has an odd length");
  std::vector<uint16_t> offsets;
  for (size_t i = 0; i < list.size(); i += 2) {
    const uint16_t offset = WordAt(list, i);
    if (size_t{offset} + 2 > image.size()) {
      throw std::runtime_error("relocation at " + std::to_string(offset) +
                               " lies outside the image");
    }
    if (WordAt(image, offset) != 0) {
      throw std::runtime_error("relocated word at " + std::to_string(offset) + " is not 0");
    }
    offsets.push_back(offset);
  }
  return offsets;
}

struct StartRegisters {
  uint16_t ip, sp;
};

StartRegisters ReadStart(const std::vector<uint8_t>& image, const std::vector<uint8_t>& start) {
  if (start.size() != 4) throw std::runtime_error("the start registers must be two words");
  const StartRegisters r{WordAt(start, 0), WordAt(start, 2)};
  if (r.ip >= image.size()) throw std::runtime_error("the entry point lies outside the image");
  if (r.sp < 2 || r.sp % 2 != 0 || r.sp > kMaxImageBytes) {
    throw std::runtime_error("the stack top must be an even offset of the image's segment");
  }
  return r;
}

// Paragraphs past the load module: up to the stack top, then the spare one.
uint16_t ExtraParagraphs(size_t imageBytes, StartRegisters start) {
  const size_t moduleParagraphs = (imageBytes + 15) / 16;
  const size_t memoryParagraphs = std::max<size_t>((size_t{start.sp} + 15) / 16, moduleParagraphs);
  return static_cast<uint16_t>(memoryParagraphs - moduleParagraphs + kSpareParagraphs);
}

std::vector<uint8_t> MakeFile(const std::vector<uint8_t>& image,
                              const std::vector<uint16_t>& relocations, StartRegisters start) {
  const unsigned headerParagraphs =
      static_cast<unsigned>((kHeaderBytes + 4 * relocations.size() + 15) / 16);
  const size_t fileBytes = headerParagraphs * 16 + image.size();
  std::vector<uint8_t> file(headerParagraphs * 16, 0);
  PutWord(file, 0x00, 0x5A4D);  // "MZ"
  PutWord(file, 0x02, static_cast<uint16_t>(fileBytes % 512));
  PutWord(file, 0x04, static_cast<uint16_t>((fileBytes + 511) / 512));
  PutWord(file, 0x06, static_cast<uint16_t>(relocations.size()));
  PutWord(file, 0x08, static_cast<uint16_t>(headerParagraphs));
  const uint16_t extra = ExtraParagraphs(image.size(), start);
  PutWord(file, 0x0A, extra);
  PutWord(file, 0x0C, extra);
  PutWord(file, 0x0E, 0);  // SS, relative to the load segment
  PutWord(file, 0x10, start.sp);
  PutWord(file, 0x14, start.ip);
  PutWord(file, 0x16, 0);             // CS, relative to the load segment
  PutWord(file, 0x18, kHeaderBytes);  // the relocation table follows the header
  for (size_t i = 0; i < relocations.size(); ++i) {
    PutWord(file, kHeaderBytes + 4 * i, relocations[i]);
    PutWord(file, kHeaderBytes + 4 * i + 2, 0);  // segment, relative to the load segment
  }
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: mkmz IMAGE RELOCATIONS START OUTPUT\n");
    return 2;
  }
  try {
    const std::vector<uint8_t> image = ReadFile(argv[1]);
    if (image.empty() || image.size() > kMaxImageBytes) {
      throw std::runtime_error("the image has " + std::to_string(image.size()) +
                               " bytes; it must have 1 to " + std::to_string(kMaxImageBytes));
    }
    const std::vector<uint8_t> file =
        MakeFile(image, Relocations(image, ReadFile(argv[2])), ReadStart(image, ReadFile(argv[3])));
    std::ofstream out(argv[4], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[4]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkmz: %s\n", e.what());
    return 1;
  }
  return 0;
}
