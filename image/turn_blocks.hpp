// A row of 8 x 8 pixel blocks of a quarter turn as the block turners take
// it, and the generic block turner, which defines what a turner must do; a
// platform with a faster one of its own (platform::BlockTurners) has it
// used instead.
//
// Each block is one byte of eight source rows: its rows are read from the
// source, cleared where they lie outside the image, and turned about the
// diagonal from top left to bottom right, so that column i of the block
// becomes result byte i, its pixel from the block's first row in bit 7.
// The result bytes of a block lie resultStep apart; the next block's
// source byte lies one byte on, its first result byte blockStep on.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"

namespace cga {

struct TurnBlocks {
  FarPtr source;        // the first block's byte of its first row
  FarPtr result;        // the first block's first result byte
  uint16_t sourceStep;  // from one of a block's rows to the next, modulo 65536
  uint16_t resultStep;  // from one result byte of a block to the next, modulo 65536
  uint16_t blockStep;   // from one block's first result byte to the next's
  uint16_t blocks;      // 1 or more
  uint16_t lastBytes;   // result bytes of the last block, 1 to 8; every other block's are 8
  uint16_t unused;
  uint32_t keepHigh;  // the block's rows 0 to 3 inside the image: FFh bytes, row 0 the highest
  uint32_t keepLow;   // rows 4 to 7
};

// The driver file's turner takes the offsets of these fields from
// platform/real/assembly_facts.cpp.

}  // namespace cga
