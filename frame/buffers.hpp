// The driver's two DOS blocks: ScaleTable and SaveBuffer.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"

namespace cga {

struct BlockResult {
  bool ok;
  uint16_t value;  // the segment, or the DOS error code
};

// A block of n paragraphs placed at the top of the largest free area.
BlockResult AllocTopBlock(uint16_t paragraphs);

// Makes sure both blocks are held, as AllocBuffers does, and returns the
// first failure's StatusByte code (0 when all went well). The caller
// writes StatusByte.
uint8_t ObtainBuffers(FarPtr segmentDest, uint16_t largestFactor);

// Obtains SaveBuffer unless it is held, then writes its segment to the
// destination. Returns the StatusByte code.
uint8_t AllocSaveBuffer(FarPtr segmentDest);
void FreeSaveBuffer();

}  // namespace cga
