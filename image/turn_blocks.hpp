// What the turners take: a row of 8 x 8 pixel blocks of a quarter turn
// (TurnBlocks), the bytes a mirror or a half turn copies (FarBytes), and a
// screen row of a print band (BandRow). The generic turners (image/
// orient_bitmap.cpp, image/screen_save.cpp) define what a turner must do; a
// platform with faster ones of its own (platform::BlockTurners,
// platform::ByteTurners, platform::BandTurners) has them used instead.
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

// Bytes copied from one far area to another, `rows` rows of `rowBytes`
// bytes (both 1 or more). A mirror top to bottom copies the rows in
// reverse order, each as it is, from the source's last row up. A reversal
// copies the bytes in reverse order, from the last one down, each byte's
// bits reversed: the whole image so is turned half round, its rows of
// whole bytes.
struct FarBytes {
  FarPtr from;  // the source's first byte: of its last row for a mirror, its last for a reversal
  FarPtr to;    // the copy's first byte
  uint16_t rowBytes;
  uint16_t rows;
};

// A screen row turned into a print band row of one bit a pixel: the row's
// 80 frame bytes give 40 band bytes, frame bytes 2k and 2k + 1 band byte k
// (the first in bits 7 to 4), a bit set where the pixel is not 0.
struct BandRow {
  FarPtr band;        // the band row's first byte
  uint16_t position;  // biased frame offset of the screen row's byte 0
};

// The driver file's turners take the offsets of these fields from
// platform/real/assembly_facts.cpp.

}  // namespace cga
