// What two hosts, one on the native driver and one on the real driver file,
// are compared by: each DOS and BIOS request by the registers its service
// reads and sets, the frame, SaveBuffer and DeviceInfo. Both are loaded alike so that
// their DOS memory layouts match.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "host/hex.hpp"
#include "host/host.hpp"

namespace cgatest {

// The image's DOS block is the same size for both images, so every block
// the drivers allocate lands at the same segment. The load is quiet: no
// resize and no notice.
inline host::LoadOutcome LoadForComparison(host::Host& h) {
  host::LoadOptions options;
  options.blockParagraphs = 0x1000;
  options.magic = 0xA55A;
  return h.load(options);
}

// A DOS or BIOS request by the registers its service reads and sets.
inline std::string Describe(const sim::ServiceCall& c) {
  using Kind = sim::ServiceCall::Kind;
  const sim::Regs& in = c.in;
  const sim::Regs& out = c.out;
  switch (c.kind) {
    case Kind::Cli:
      return "cli";
    case Kind::Sti:
      return "sti";
    case Kind::Int10:
      switch (in.ah()) {
        case 0x02:
          return "int10 AX=" + host::hex(in.ax, 4) + " BH=" + host::hex(in.bh(), 4) +
                 " DX=" + host::hex(in.dx, 4);
        case 0x0B:
          return "int10 AX=" + host::hex(in.ax, 4) + " BX=" + host::hex(in.bx, 4);
        case 0x0F:
          return "int10 AH=0F -> AX=" + host::hex(out.ax, 4) + " BH=" + host::hex(out.bh(), 4);
        default:
          return "int10 AX=" + host::hex(in.ax, 4);
      }
    case Kind::Int21:
      break;
  }
  const std::string result =
      out.carry() ? " -> CF AX=" + host::hex(out.ax, 4) + " BX=" + host::hex(out.bx, 4)
                  : " -> ok AX=" + host::hex(out.ax, 4);
  switch (in.ah()) {
    case 0x09:
      return "int21 AH=09 DS:DX=" + host::hex(in.ds, 4) + ":" + host::hex(in.dx, 4);
    case 0x48:
      return "int21 AH=48 BX=" + host::hex(in.bx, 4) + result;
    case 0x49:
      return "int21 AH=49 ES=" + host::hex(in.es, 4) + (out.carry() ? " -> CF" : " -> ok");
    case 0x4A:
      return "int21 AH=4A ES=" + host::hex(in.es, 4) + " BX=" + host::hex(in.bx, 4) + result;
    default:
      return "int21 AX=" + host::hex(in.ax, 4);
  }
}

inline std::vector<std::string> DescribeLog(const sim::Pc& pc) {
  std::vector<std::string> lines;
  for (const sim::ServiceCall& c : pc.log()) lines.push_back(Describe(c));
  return lines;
}

// Where DeviceInfo starts in the image: the image start's far pointer to
// the device name locates it, the record's last field, 16 bytes in.
inline uint16_t DeviceInfoOffset(const host::Host& h) {
  return static_cast<uint16_t>(h.pc().memory().read16(h.imageSegment(), 3) - 16);
}

// The eight words of DeviceInfo.
inline std::string DeviceInfoText(const host::Host& h) {
  const sim::Memory& m = h.pc().memory();
  const uint16_t info = DeviceInfoOffset(h);
  std::string text = "DeviceInfo";
  for (uint16_t i = 0; i < 16; i += 2) {
    text += " " + host::hex(m.read16(h.imageSegment(), static_cast<uint16_t>(info + i)), 4);
  }
  return text;
}

// SaveBuffer, which the host may read (print bands land there), through
// the segment word of DeviceInfo; empty while it is not held.
inline std::span<const uint8_t> SaveBufferIn(const host::Host& h) {
  constexpr size_t kSaveBufferBytes = 16384;
  constexpr uint16_t kSegmentWord = 10;
  const sim::Memory& m = h.pc().memory();
  const uint16_t segment =
      m.read16(h.imageSegment(), static_cast<uint16_t>(DeviceInfoOffset(h) + kSegmentWord));
  if (segment == 0) return {};
  return {m.data() + sim::linear(segment, 0), kSaveBufferBytes};
}

// The frame as it stands in the host's memory, without a copy.
inline std::span<const uint8_t> FrameIn(const host::Host& h) {
  return {h.pc().memory().data() + sim::kCgaMemory, sim::kCgaMemorySize};
}

// The first offset at which two byte areas differ; their size when they
// are equal.
inline size_t FirstDifference(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  if (a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0)) {
    return a.size();
  }
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Empty when the areas are equal; otherwise how many bytes differ and
// the first of them.
inline std::string BytesDifference(std::span<const uint8_t> expected,
                                   std::span<const uint8_t> actual) {
  const size_t first = FirstDifference(expected, actual);
  if (first == expected.size() && first == actual.size()) return "";
  if (expected.size() != actual.size()) {
    return std::to_string(expected.size()) + " bytes expected, " + std::to_string(actual.size()) +
           " seen";
  }
  size_t count = 0;
  for (size_t i = first; i < expected.size(); ++i) count += expected[i] != actual[i] ? 1 : 0;
  char buf[120];
  std::snprintf(buf, sizeof buf,
                "%zu bytes differ; the first at offset %04zX: %02X expected, %02X seen", count,
                first, expected[first], actual[first]);
  return buf;
}

// The same for two frames, naming the row and pixels of the first
// difference.
inline std::string FrameDifference(std::span<const uint8_t> expected,
                                   std::span<const uint8_t> actual) {
  constexpr size_t kBankBytes = 0x2000;
  constexpr size_t kRowBytes = 80;
  const std::string difference = BytesDifference(expected, actual);
  if (difference.empty()) return "";
  const size_t first = FirstDifference(expected, actual);
  const size_t inBank = first % kBankBytes;
  const size_t row = 2 * (inBank / kRowBytes) + first / kBankBytes;
  const size_t x = 4 * (inBank % kRowBytes);
  return difference + " (row " + std::to_string(row) + ", x " + std::to_string(x) + " to " +
         std::to_string(x + 3) + ")";
}

}  // namespace cgatest
