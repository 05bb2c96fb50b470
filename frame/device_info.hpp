// DeviceInfo: the driver's description of the display, read by the host
// through the far pointer at image offset 3 and by every routine that tests
// against the screen edge.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"

namespace cga {

struct DeviceInfo {
  int16_t maxX;            // largest device column
  int16_t maxY;            // largest device row
  uint16_t xExtent;        // device columns; sizes and builds ScaleTable
  uint16_t colourCount;    // handed to hosts that ask at load
  FarPtr saveBuffer;       // offset 0; segment 0 while no SaveBuffer is held
  FarPtr saveBufferUpper;  // offset kSaveBufferHalfBytes; same segment as saveBuffer
  char name[20];           // NUL-terminated
};

// SaveBuffer: one DOS block of 16,384 bytes in two 8 KB halves.
constexpr uint16_t kSaveBufferParagraphs = 1024;
constexpr uint16_t kSaveBufferHalfBytes = 0x2000;  // also the upper half's offset
constexpr uint32_t kSaveBufferBytes = 2 * kSaveBufferHalfBytes;
static_assert(kSaveBufferBytes == 16 * kSaveBufferParagraphs);

constexpr DeviceInfo kDeviceInfo = {
    .maxX = 319,
    .maxY = 199,
    .xExtent = 320,
    .colourCount = 4,
    .saveBuffer = {.offset = 0, .segment = 0},
    .saveBufferUpper = {.offset = kSaveBufferHalfBytes, .segment = 0},
    .name = "CGA 320x200 4 color",
};

}  // namespace cga
