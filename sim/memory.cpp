#include "sim/memory.hpp"

#include <algorithm>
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

namespace {
// Ranges go in pieces that end at 1 MiB, where the next one starts at 0.
template <class Piece>
void forEachPiece(uint32_t address, size_t count, Piece piece) {
  size_t done = 0;
  while (done < count) {
    const uint32_t at = static_cast<uint32_t>(address + done) & kAddressMask;
    const size_t n = std::min<size_t>(count - done, kMemorySize - at);
    piece(at, done, n);
    done += n;
  }
}
}  // namespace

void Memory::readBytes(uint32_t address, std::span<uint8_t> out) const {
  forEachPiece(address, out.size(), [&](uint32_t at, size_t done, size_t n) {
    std::memmove(out.data() + done, bytes_.get() + at, n);
  });
}

void Memory::writeBytes(uint32_t address, std::span<const uint8_t> in) {
  forEachPiece(address, in.size(), [&](uint32_t at, size_t done, size_t n) {
    std::memmove(bytes_.get() + at, in.data() + done, n);
  });
}

void Memory::fill(uint32_t address, size_t count, uint8_t value) {
  forEachPiece(address, count,
               [&](uint32_t at, size_t, size_t n) { std::memset(bytes_.get() + at, value, n); });
}

}  // namespace sim
