#include "sim/memory.hpp"

#include <cstring>
#include <new>

namespace sim {

namespace {
constexpr std::align_val_t kPageAlignment{4096};

// Tests and the fuzzer make and drop simulated PCs by the thousand: the
// storage of the last one dropped on this thread is kept for the next, which
// spares mapping a fresh megabyte each time.
struct SpareStorage {
  uint8_t* bytes = nullptr;
  ~SpareStorage() { ::operator delete[](bytes, kPageAlignment); }
};
thread_local SpareStorage spare;

uint8_t* TakeStorage() {
  uint8_t* bytes = spare.bytes;
  spare.bytes = nullptr;
  return bytes != nullptr ? bytes
                          : static_cast<uint8_t*>(::operator new[](kMemorySize, kPageAlignment));
}
}  // namespace

void Memory::AlignedFree::operator()(uint8_t* p) const {
  if (spare.bytes == nullptr) {
    spare.bytes = p;
  } else {
    ::operator delete[](p, kPageAlignment);
  }
}

Memory::Memory() : bytes_(TakeStorage()) {
  std::memset(bytes_.get(), 0, kMemorySize);
}

// The offset wraps inside the segment, so a word at 0xFFFF ends at offset 0.
uint16_t Memory::read16(uint16_t segment, uint16_t offset) const {
  const uint8_t low = read8(segment, offset);
  const uint8_t high = read8(segment, static_cast<uint16_t>(offset + 1));
  return static_cast<uint16_t>(high << 8 | low);
}

void Memory::write16(uint16_t segment, uint16_t offset, uint16_t value) {
  write8(segment, offset, static_cast<uint8_t>(value));
  write8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

void Memory::readBytes(uint32_t address, std::span<uint8_t> out) const {
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = read8(static_cast<uint32_t>(address + i));
  }
}

void Memory::writeBytes(uint32_t address, std::span<const uint8_t> in) {
  for (size_t i = 0; i < in.size(); ++i) {
    write8(static_cast<uint32_t>(address + i), in[i]);
  }
}

void Memory::fill(uint32_t address, size_t count, uint8_t value) {
  for (size_t i = 0; i < count; ++i) {
    write8(static_cast<uint32_t>(address + i), value);
  }
}

}  // namespace sim
