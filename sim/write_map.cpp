/*
 * Turns address ranges into page states and bits: add() splits a range that wraps at 1 MiB, and
 * addPiece() cuts each piece at page borders. Until clear(), a page only moves from None towards
 * All, so ranges may overlap. The list of partly covered pages lets clear() zero their words
 * alone.
 */
#include "sim/write_map.hpp"

#include <algorithm>
#include <cstring>

#include "sim/pc.hpp"

namespace sim {

namespace {
constexpr uint32_t kWordsPerPage = WriteMap::kPageBytes / 64;
}  // namespace

WriteMap::WriteMap() : bits_(new uint64_t[kMemorySize / 64]()) {}

void WriteMap::clear() {
  // A listed page may have become All since; its bits must go too, or they would reappear when it
  // is next marked Some.
  for (uint32_t page : somePages_) {
    std::memset(&bits_[page * kWordsPerPage], 0, kWordsPerPage * sizeof(uint64_t));
  }
  somePages_.clear();
  pages_.fill(Page::None);
}

void WriteMap::add(const AddressRange& range) {
  if (range.size == 0) return;
  const uint32_t begin = range.begin & kAddressMask;
  if (range.size >= kMemorySize) {
    addPiece(0, kMemorySize);
    return;
  }
  // For example, begin 0xFFFF0 with size 0x20 ends at 0x100010, giving [0xFFFF0, 0x100000) and [0,
  // 0x10).
  const uint32_t end = begin + range.size;
  if (end <= kMemorySize) {
    addPiece(begin, end);
  } else {
    addPiece(begin, kMemorySize);
    addPiece(0, end - kMemorySize);
  }
}

void WriteMap::addPiece(uint32_t begin, uint32_t end) {
  while (begin < end) {
    const uint32_t page = begin / kPageBytes;
    const uint32_t pageEnd = (page + 1) * kPageBytes;
    const uint32_t to = std::min(end, pageEnd);
    if (pages_[page] != Page::All) {
      if (begin == page * kPageBytes && to == pageEnd) {
        pages_[page] = Page::All;
      } else {
        if (pages_[page] == Page::None) {
          pages_[page] = Page::Some;
          somePages_.push_back(page);
        }
        for (uint32_t at = begin; at < to;) {
          const uint32_t bit = at % 64;
          const uint32_t n = std::min(64 - bit, to - at);
          // Shifting by 64 is undefined, hence the full-word case.
          const uint64_t mask = n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1) << bit;
          bits_[at / 64] |= mask;
          at += n;
        }
        const uint64_t* words = &bits_[page * kWordsPerPage];
        if (std::all_of(words, words + kWordsPerPage,
                        [](uint64_t w) { return w == ~uint64_t{0}; })) {
          pages_[page] = Page::All;
        }
      }
    }
    begin = to;
  }
}

}  // namespace sim
