// The 1 MiB real-mode address space of the simulated PC.
//
// Addresses are segment:offset pairs; the linear address is
// segment * 16 + offset, wrapping at 1 MiB as on an 8086. A word at offset
// 0xFFFF takes its high byte from offset 0 of the same segment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace sim {

constexpr uint32_t kMemorySize = 0x100000;
constexpr uint32_t kAddressMask = kMemorySize - 1;

constexpr uint32_t linear(uint16_t segment, uint16_t offset) {
  return ((static_cast<uint32_t>(segment) << 4) + offset) & kAddressMask;
}

class Memory {
 public:
  Memory();  // all bytes zero; the storage is 4 KiB aligned
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }

  uint8_t read8(uint32_t address) const { return bytes_[address & kAddressMask]; }
  void write8(uint32_t address, uint8_t value) { bytes_[address & kAddressMask] = value; }

  uint8_t read8(uint16_t segment, uint16_t offset) const { return read8(linear(segment, offset)); }
  void write8(uint16_t segment, uint16_t offset, uint8_t value) {
    write8(linear(segment, offset), value);
  }
  // The offset wraps inside the segment, so a word at 0xFFFF ends at
  // offset 0; a word at the last byte of memory ends at address 0.
  uint16_t read16(uint16_t segment, uint16_t offset) const {
    const uint32_t at = linear(segment, offset);
    if (offset == 0xFFFF || at == kAddressMask) [[unlikely]] {
      return static_cast<uint16_t>(read8(segment, static_cast<uint16_t>(offset + 1)) << 8 |
                                   read8(at));
    }
    uint16_t value;
    __builtin_memcpy(&value, bytes_.get() + at, 2);  // this machine is little-endian, as the PC
    return value;
  }
  void write16(uint16_t segment, uint16_t offset, uint16_t value) {
    const uint32_t at = linear(segment, offset);
    if (offset == 0xFFFF || at == kAddressMask) [[unlikely]] {
      write8(at, static_cast<uint8_t>(value));
      write8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
      return;
    }
    __builtin_memcpy(bytes_.get() + at, &value, 2);
  }

  // Byte ranges, each byte wrapping at 1 MiB.
  void readBytes(uint32_t address, std::span<uint8_t> out) const;
  void writeBytes(uint32_t address, std::span<const uint8_t> in);
  void fill(uint32_t address, size_t count, uint8_t value);

 private:
  struct AlignedFree {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t[], AlignedFree> bytes_;
};

}  // namespace sim
