#include "sim/dos.hpp"

#include <algorithm>
#include <optional>

namespace sim {

namespace {

constexpr uint8_t kSignatureMore = 'M';
constexpr uint8_t kSignatureLast = 'Z';
constexpr uint16_t kOwnerFree = 0;
constexpr uint16_t kOwnerSystem = 8;
constexpr uint16_t kOwnerOffset = 1;
constexpr uint16_t kSizeOffset = 3;
constexpr uint32_t kMaxPrintLength = 0xFFFF;

uint32_t endOf(const MemoryBlock& block) {
  return uint32_t{block.segment} + block.size;
}

// The control block at `mcb`, or nothing when it is not a sound link of the
// chain: a bad signature, a block running past A000h, or an 'M' block whose
// successor would lie at or above A000h.
std::optional<MemoryBlock> readBlock(const Memory& memory, uint16_t mcb) {
  const uint8_t signature = memory.read8(mcb, 0);
  if (signature != kSignatureMore && signature != kSignatureLast) {
    return std::nullopt;
  }
  MemoryBlock block;
  block.mcb = mcb;
  block.segment = static_cast<uint16_t>(mcb + 1);
  block.owner = memory.read16(mcb, kOwnerOffset);
  block.size = memory.read16(mcb, kSizeOffset);
  block.last = signature == kSignatureLast;
  const uint32_t limit = block.last ? kTopOfConventional : kTopOfConventional - 1;
  if (mcb >= kTopOfConventional || endOf(block) > limit) {
    return std::nullopt;
  }
  return block;
}

void writeBlock(Memory& memory, const MemoryBlock& block) {
  memory.write8(block.mcb, 0, block.last ? kSignatureLast : kSignatureMore);
  memory.write16(block.mcb, kOwnerOffset, block.owner);
  memory.write16(block.mcb, kSizeOffset, block.size);
}

uint16_t nextMcb(const MemoryBlock& block) {
  return static_cast<uint16_t>(endOf(block));
}

struct Chain {
  std::vector<MemoryBlock> blocks;
  bool damaged = false;
};

Chain walkChain(const Memory& memory, uint16_t firstMcb) {
  Chain chain;
  uint16_t mcb = firstMcb;
  while (true) {
    const std::optional<MemoryBlock> block = readBlock(memory, mcb);
    if (!block) {
      chain.damaged = true;
      return chain;
    }
    chain.blocks.push_back(*block);
    if (block->last) {
      return chain;
    }
    mcb = nextMcb(*block);
  }
}

// Sizes of the free areas, each run of adjacent free blocks counted as the
// one block that merging would make of it (the inner control blocks become
// free space too).
std::vector<uint32_t> freeAreas(const std::vector<MemoryBlock>& blocks) {
  std::vector<uint32_t> areas;
  bool inRun = false;
  for (const MemoryBlock& block : blocks) {
    if (block.owner != kOwnerFree) {
      inRun = false;
    } else if (inRun) {
      areas.back() += block.size + 1u;
    } else {
      areas.push_back(block.size);
      inRun = true;
    }
  }
  return areas;
}

// `block` stretched over the free blocks that follow it, as merging them
// would make it; nothing is written. Nothing when the chain is damaged there.
std::optional<MemoryBlock> withFollowingFree(const Memory& memory, MemoryBlock block) {
  while (!block.last) {
    const std::optional<MemoryBlock> next = readBlock(memory, nextMcb(block));
    if (!next) {
      return std::nullopt;
    }
    if (next->owner != kOwnerFree) {
      break;
    }
    block.size = static_cast<uint16_t>(block.size + next->size + 1);
    block.last = next->last;
  }
  return block;
}

struct Lookup {
  std::optional<MemoryBlock> block;
  uint16_t error = 0;
};

// The block that starts at `segment`, found by walking the chain: a
// segment that is not one of its blocks is error 9, unless the chain breaks
// before it could be found (error 7).
Lookup findBlock(const Memory& memory, uint16_t firstMcb, uint16_t segment) {
  const Chain chain = walkChain(memory, firstMcb);
  for (const MemoryBlock& block : chain.blocks) {
    if (block.segment == segment) {
      return {block, 0};
    }
  }
  return {std::nullopt, chain.damaged ? kDosErrorDamagedChain : kDosErrorBadBlock};
}

// Cuts `block` to `paragraphs` when it is larger; the rest becomes a free
// block with its own control block, last if `block` was last.
void split(Memory& memory, MemoryBlock& block, uint16_t paragraphs) {
  if (block.size <= paragraphs) {
    return;
  }
  MemoryBlock rest;
  rest.mcb = static_cast<uint16_t>(block.segment + paragraphs);
  rest.segment = static_cast<uint16_t>(rest.mcb + 1);
  rest.owner = kOwnerFree;
  rest.size = static_cast<uint16_t>(block.size - paragraphs - 1);
  rest.last = block.last;
  writeBlock(memory, rest);
  block.size = paragraphs;
  block.last = false;
}

DosReply failure(uint16_t error, uint16_t largest = 0) {
  return {false, error, largest};
}
DosReply success(uint16_t ax = 0) {
  return {true, ax, 0};
}

}  // namespace

void Dos::layout(uint16_t firstMcb, uint16_t owner, uint16_t ownerParagraphs,
                 uint16_t freeParagraphs) {
  firstMcb_ = firstMcb;
  // The host program is the process running when the driver calls DOS.
  currentOwner_ = owner;
  uint32_t mcb = firstMcb;
  std::optional<MemoryBlock> previous;
  // Places a block at `mcb`, cut to end at A000h at most.
  auto place = [&](uint16_t blockOwner, uint32_t paragraphs) {
    if (mcb >= kTopOfConventional) {
      return;
    }
    MemoryBlock block;
    block.mcb = static_cast<uint16_t>(mcb);
    block.segment = static_cast<uint16_t>(mcb + 1);
    block.owner = blockOwner;
    block.size = static_cast<uint16_t>(std::min(paragraphs, kTopOfConventional - mcb - 1));
    writeBlock(memory_, block);
    previous = block;
    mcb = endOf(block);
  };
  place(owner, ownerParagraphs);
  place(kOwnerFree, freeParagraphs);
  place(kOwnerSystem, kTopOfConventional);
  if (previous) {
    previous->last = true;
    writeBlock(memory_, *previous);
  }
}

DosReply Dos::allocate(uint16_t paragraphs) {
  uint16_t largest = 0;
  uint16_t mcb = firstMcb_;
  while (true) {
    std::optional<MemoryBlock> block = readBlock(memory_, mcb);
    if (!block) {
      return failure(kDosErrorDamagedChain);
    }
    if (block->owner == kOwnerFree) {
      // Merge the run of free blocks that starts here, as DOS does on its walk.
      block = withFollowingFree(memory_, *block);
      if (!block) {
        return failure(kDosErrorDamagedChain);
      }
      writeBlock(memory_, *block);
      if (block->size >= paragraphs) {
        split(memory_, *block, paragraphs);
        block->owner = currentOwner_;
        writeBlock(memory_, *block);
        return success(block->segment);
      }
      largest = std::max(largest, block->size);
    }
    if (block->last) {
      return failure(kDosErrorNoMemory, largest);
    }
    mcb = nextMcb(*block);
  }
}

DosReply Dos::release(uint16_t segment) {
  Lookup found = findBlock(memory_, firstMcb_, segment);
  if (!found.block) {
    return failure(found.error);
  }
  found.block->owner = kOwnerFree;
  writeBlock(memory_, *found.block);
  return success();
}

DosReply Dos::resize(uint16_t segment, uint16_t paragraphs) {
  const Lookup found = findBlock(memory_, firstMcb_, segment);
  if (!found.block) {
    return failure(found.error);
  }
  // The block may grow over the free blocks after it; the chain is left as
  // it was when even that is not enough.
  std::optional<MemoryBlock> room = withFollowingFree(memory_, *found.block);
  if (!room) {
    return failure(kDosErrorDamagedChain);
  }
  if (room->size < paragraphs) {
    return failure(kDosErrorNoMemory, room->size);
  }
  split(memory_, *room, paragraphs);
  writeBlock(memory_, *room);
  return success();
}

void Dos::print(uint16_t segment, uint16_t offset) {
  for (uint32_t i = 0; i < kMaxPrintLength; ++i) {
    const char c = static_cast<char>(memory_.read8(segment, static_cast<uint16_t>(offset + i)));
    if (c == '$') {
      return;
    }
    console_ += c;
  }
}

std::vector<MemoryBlock> Dos::blocks() const {
  return walkChain(memory_, firstMcb_).blocks;
}

bool Dos::damaged() const {
  return walkChain(memory_, firstMcb_).damaged;
}

uint16_t Dos::largestFree() const {
  const std::vector<uint32_t> areas = freeAreas(blocks());
  return areas.empty() ? 0 : static_cast<uint16_t>(*std::max_element(areas.begin(), areas.end()));
}

uint32_t Dos::freeParagraphs() const {
  uint32_t total = 0;
  for (uint32_t area : freeAreas(blocks())) {
    total += area;
  }
  return total;
}

}  // namespace sim
