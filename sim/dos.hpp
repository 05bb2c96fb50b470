// DOS memory management, console output and files of the simulated PC.
//
// Conventional memory from the first memory control block up to segment
// A000h is a chain of blocks, each headed by a 16-byte control block at the
// paragraph before it:
//   +0 signature 'M' (more follow) or 'Z' (last)
//   +1 owner (word): 0 = free, otherwise the owning PSP segment
//   +3 size in paragraphs (word), not counting the control block
// The chain lives in simulated memory, so a test can damage it by writing
// there. Allocation is first fit, as in DOS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/dos_files.hpp"
#include "sim/memory.hpp"

namespace sim {

constexpr uint16_t kDosErrorDamagedChain = 7;
constexpr uint16_t kDosErrorNoMemory = 8;
constexpr uint16_t kDosErrorBadBlock = 9;

constexpr uint16_t kTopOfConventional = 0xA000;

struct DosReply {
  bool ok = false;
  uint16_t ax = 0;  // segment (48h) or error code
  uint16_t bx = 0;  // on a failed 48h or 4Ah: the largest size that could be had
  uint16_t dx = 0;  // 42h: the high word of the new position
};

struct MemoryBlock {
  uint16_t mcb = 0;      // segment of the control block
  uint16_t segment = 0;  // first paragraph of the block: mcb + 1
  uint16_t owner = 0;
  uint16_t size = 0;  // paragraphs
  bool last = false;
  bool operator==(const MemoryBlock&) const = default;
};

class Dos {
 public:
  explicit Dos(Memory& memory) : memory_(memory), files_(memory) {}

  // Lays out a fresh chain: a block of ownerParagraphs owned by `owner`
  // (the host program) at firstMcb + 1, then a free block of freeParagraphs
  // (cut to what fits below A000h), then, if memory remains below A000h,
  // a block owned by the system (owner 8) that takes the rest.
  void layout(uint16_t firstMcb, uint16_t owner, uint16_t ownerParagraphs, uint16_t freeParagraphs);

  // The owner recorded in blocks that allocate() hands out.
  void setCurrentOwner(uint16_t psp) { currentOwner_ = psp; }

  DosReply allocate(uint16_t paragraphs);                  // function 48h
  DosReply release(uint16_t segment);                      // function 49h
  DosReply resize(uint16_t segment, uint16_t paragraphs);  // function 4Ah
  // Function 09h: appends the text at segment:offset up to (not including)
  // the first '$' to the console. Stops after 65,535 bytes without a '$'.
  void print(uint16_t segment, uint16_t offset);

  // The chain as it stands; stops early (with damaged() true) at a bad
  // signature or a block that runs past A000h.
  std::vector<MemoryBlock> blocks() const;
  bool damaged() const;
  uint16_t largestFree() const;     // after merging adjacent free blocks
  uint32_t freeParagraphs() const;  // all free areas, each merged as above

  // Functions 3Ch to 42h: the files of the current directory.
  DosFiles& files() { return files_; }
  const DosFiles& files() const { return files_; }

  const std::string& console() const { return console_; }
  void clearConsole() { console_.clear(); }

 private:
  Memory& memory_;
  uint16_t firstMcb_ = 0;
  uint16_t currentOwner_ = 0;
  std::string console_;
  DosFiles files_;
};

}  // namespace sim
