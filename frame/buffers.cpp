// AllocBuffers and FreeBuffers, and the top-of-memory allocation behind them.
#include "frame/buffers.hpp"

#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "frame/status.hpp"

namespace cga {

namespace {

constexpr uint16_t kImpossibleRequest = 0xFF00;  // paragraphs; no real-mode DOS has them
constexpr uint32_t kMaxTableEntries = 32768;     // one segment of words
constexpr uint16_t kEntriesPerParagraph = 8;     // 16 bytes of 2-byte entries

uint32_t TableEntries(uint16_t largestFactor) {
  const uint32_t n = static_cast<uint32_t>(largestFactor) * Data().device.xExtent;
  return (n == 0 || n > kMaxTableEntries) ? kMaxTableEntries : n;
}

// Allocates ScaleTable for the largest factor and fills it with the
// identity mapping. The block has entries / 8 + 1 paragraphs: rounded up,
// and one more when the entries fill whole paragraphs. Every entry of the
// block is filled, up to one segment's worth.
bool AllocScaleTable(uint16_t largestFactor) {
  const uint16_t paragraphs =
      static_cast<uint16_t>(TableEntries(largestFactor) / kEntriesPerParagraph + 1);
  const BlockResult block = AllocTopBlock(paragraphs);
  if (!block.ok) return false;
  GraphicsState& g = Data().graphics;
  g.tableSegment = block.value;
  g.tableEntries = static_cast<uint16_t>(TableEntries(largestFactor));  // SetScale's limit
  const uint32_t blockEntries = static_cast<uint32_t>(paragraphs) * kEntriesPerParagraph;
  const uint32_t entries = blockEntries < kMaxTableEntries ? blockEntries : kMaxTableEntries;
  const FarPtr table{0, block.value};
  for (uint32_t i = 0; i < entries; ++i) {
    Platform::farWriteAligned16(table, static_cast<uint16_t>(2 * i), static_cast<uint16_t>(i));
  }
  return true;
}

}  // namespace

BlockResult AllocTopBlock(uint16_t paragraphs) {
  // The refusal of an impossible request tells the largest free block.
  const platform::DosReply probe = Platform::dosAllocate(kImpossibleRequest);
  if (probe.ok) {
    Platform::dosFree(probe.ax);
    return {false, kStatusNoMemory};
  }
  if (probe.ax != kStatusNoMemory) return {false, probe.ax};  // BX means nothing then
  // The largest free area has L paragraphs after its header. A filler of
  // L - (n + 2) leaves above itself one header and n + 1 free paragraphs:
  // DOS gives the block the lower n and makes the last one the header of
  // an empty free block, so the block ends one paragraph below the top of
  // the area. When L < n + 2 the size wraps to a request DOS refuses.
  const uint16_t largest = probe.bx;
  const uint16_t fillerSize = static_cast<uint16_t>(largest - (paragraphs + 2));
  const platform::DosReply filler = Platform::dosAllocate(fillerSize);
  if (!filler.ok) return {false, filler.ax};
  const platform::DosReply block = Platform::dosAllocate(paragraphs);
  Platform::dosFree(filler.ax);
  if (!block.ok) return {false, block.ax};
  return {true, block.ax};
}

uint8_t AllocSaveBuffer(FarPtr segmentDest) {
  DeviceInfo& device = Data().device;
  if (device.saveBuffer.segment == 0) {
    const BlockResult block = AllocTopBlock(kSaveBufferParagraphs);
    if (!block.ok) return static_cast<uint8_t>(block.value);
    device.saveBuffer.segment = block.value;
    device.saveBufferUpper.segment = block.value;
  }
  Platform::farWrite16(segmentDest, 0, device.saveBuffer.segment);
  return kStatusOk;
}

void FreeSaveBuffer() {
  DeviceInfo& device = Data().device;
  if (device.saveBuffer.segment == 0) return;
  Platform::dosFree(device.saveBuffer.segment);
  device.saveBuffer.segment = 0;
  device.saveBufferUpper.segment = 0;
}

uint8_t ObtainBuffers(FarPtr segmentDest, uint16_t largestFactor) {
  GraphicsState& g = Data().graphics;
  if (g.tableSegment == 0) {
    g.heldFactor = kNoHeldFactor;
    if (largestFactor != 1 && !AllocScaleTable(largestFactor)) {
      UpdateDrawableWindow();
      return kStatusNoMemory;
    }
  }
  const uint8_t status = AllocSaveBuffer(segmentDest);
  SetPaintMode();
  UpdateDrawableWindow();
  return status;
}

uint16_t AllocBuffers(FarPtr segmentDest, uint16_t largestFactor, FarPtr status) {
  Platform::farWrite8(status, 0, ObtainBuffers(segmentDest, largestFactor));
  return 0;
}

void FreeBuffers() {
  GraphicsState& g = Data().graphics;
  if (g.tableSegment != 0) {
    Platform::dosFree(g.tableSegment);
    g.tableSegment = 0;
  }
  g.heldFactor = kNoHeldFactor;
  UpdateDrawableWindow();
  FreeSaveBuffer();
}

}  // namespace cga
