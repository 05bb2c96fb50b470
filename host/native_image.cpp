#include "host/native_image.hpp"

#include <array>
#include <bit>

#include "host/mz.hpp"
#include "platform/native/native_image_layout.hpp"

namespace host {

namespace {

using namespace platform::native;

constexpr unsigned kHeaderParagraphs = 2;  // 28-byte header and one relocation
constexpr unsigned kHeaderBytes = kHeaderParagraphs * 16;
constexpr unsigned kFileBytes = kHeaderBytes + kImageSize;
constexpr uint8_t kTrap = 0xCC;  // stub bytes: nothing runs them natively

using File = std::array<uint8_t, kFileBytes>;

constexpr void putWord(File& f, unsigned at, uint16_t value) {
  f[at] = static_cast<uint8_t>(value);
  f[at + 1] = static_cast<uint8_t>(value >> 8);
}

constexpr File buildFile() {
  File f{};
  // MZ header.
  putWord(f, 0x00, kMzSignature);
  putWord(f, 0x02, kFileBytes % 512);
  putWord(f, 0x04, (kFileBytes + 511) / 512);
  putWord(f, 0x06, 1);  // relocations
  putWord(f, 0x08, kHeaderParagraphs);
  putWord(f, 0x0A, 1);  // the spare paragraph of the resident size
  putWord(f, 0x0C, 1);
  putWord(f, 0x18, kMzHeaderBytes);                    // relocation table
  putWord(f, kMzHeaderBytes, kDeviceNamePointer + 2);  // the far pointer's segment word
  putWord(f, kMzHeaderBytes + 2, 0);

  // Load module.
  const unsigned image = kHeaderBytes;
  f[image + 0] = 0xE9;  // jmp near to the load entry
  putWord(f, image + 1, static_cast<uint16_t>(kLoadEntryStub - 3));
  putWord(f, image + kDeviceNamePointer,
          static_cast<uint16_t>(kDataOffset + offsetof(cga::DriverData, device.name)));
  putWord(f, image + kDeviceNamePointer + 2, 0);  // segment, relocated at load
  for (unsigned i = 0; i < kNoticeBytes; ++i) {
    f[image + cga::kNoticeOffset + i] = static_cast<uint8_t>(cga::kNotice[i]);
  }
  for (int slot = 0; slot < cga::kSlotCount; ++slot) {
    putWord(f, image + kTableOffset + 2 * slot, stubOffset(slot));
  }
  for (unsigned at = kStubsOffset; at < kLoadEntryStub + kStubSize; ++at) f[image + at] = kTrap;
  const auto data =
      std::bit_cast<std::array<uint8_t, sizeof(cga::DriverData)>>(cga::kInitialDriverData);
  for (unsigned i = 0; i < data.size(); ++i) f[image + kDataOffset + i] = data[i];
  return f;
}

constexpr File kFile = buildFile();

}  // namespace

std::span<const uint8_t> nativeDriverFile() {
  return kFile;
}

}  // namespace host
