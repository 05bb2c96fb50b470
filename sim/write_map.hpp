// Which bytes of the 1 MiB a driver call may write, answered in constant
// time whatever the number of areas: a state for each 4 KiB page (none of
// it, all of it, or some bytes), and for the pages of the last kind one bit
// a byte.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sim/memory.hpp"

namespace sim {

struct AddressRange;

class WriteMap {
 public:
  static constexpr uint32_t kPageBytes = 4096;
  static constexpr uint32_t kPages = kMemorySize / kPageBytes;

  WriteMap();

  // Forgets every area.
  void clear();
  // Adds an area (it may wrap at 1 MiB); its bytes become writable.
  void add(const AddressRange& range);

  bool allows(uint32_t address) const {
    address &= kAddressMask;
    const Page page = pages_[address / kPageBytes];
    if (page == Page::All) return true;
    if (page == Page::None) return false;
    return (bits_[address / 64] >> (address % 64) & 1) != 0;
  }
  // Whether all of `count` bytes (1 to 8, in one page) from the address may
  // be written.
  bool allowsRun(uint32_t address, uint32_t count) const {
    address &= kAddressMask;
    const Page page = pages_[address / kPageBytes];
    if (page == Page::All) return true;
    if (page == Page::None) return false;
    return AllSet(bits_.get(), address, count);
  }

  // Whether `count` bits (1 to 8) from bit `at` are all set, or any is.
  static bool AllSet(const uint64_t* bits, uint32_t at, uint32_t count) {
    const uint32_t shift = at % 64;
    const uint64_t mask = (count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1);
    uint64_t got = bits[at / 64] >> shift;
    if (shift + count > 64) got |= bits[at / 64 + 1] << (64 - shift);
    return (got & mask) == mask;
  }
  static bool AnySet(const uint64_t* bits, uint32_t at, uint32_t count) {
    const uint32_t shift = at % 64;
    const uint64_t mask = (count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1);
    uint64_t got = bits[at / 64] >> shift;
    if (shift + count > 64) got |= bits[at / 64 + 1] << (64 - shift);
    return (got & mask) != 0;
  }

 private:
  enum class Page : uint8_t { None, Some, All };
  void addPiece(uint32_t begin, uint32_t end);  // [begin, end), inside 1 MiB

  std::array<Page, kPages> pages_{};
  std::unique_ptr<uint64_t[]> bits_;  // one a byte; kept zero outside the pages marked Some
  std::vector<uint32_t> somePages_;   // the pages whose bits may be set
};

}  // namespace sim
