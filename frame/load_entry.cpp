// The load entry: the host's one far call to image offset 0, which hands it
// the dispatch table and the resident size.
#include "frame/driver_data.hpp"
#include "frame/load_record.hpp"
#include "frame/notice.hpp"
#include "frame/operations.hpp"

namespace cga {

// Paragraphs up to and including the one holding the last byte of the
// image, plus one spare.
static uint16_t ResidentParagraphs() {
  const uint32_t bytes = Platform::imageSize();
  return static_cast<uint16_t>((bytes + 15) / 16 + 1);
}

uint16_t LoadEntry(FarPtr loadRecord) {
  const uint16_t magic = Platform::farRead16(loadRecord, kMagicField);
  if (magic == kMagicQuiet || magic == kMagicColours) {
    Platform::farWrite16(loadRecord, kColourCountField, Data().device.colourCount);
  }
  const uint16_t resident = ResidentParagraphs();
  const uint16_t code = Platform::codeSegment();
  if (magic != kMagicQuiet) {
    Platform::dosResize(code, resident);  // the outcome is not examined
    Platform::dosPrint(FarPtr{kNoticeOffset, code});
  }
  Platform::farWrite16(loadRecord, kReplyCodeField, kReplyCode);
  Platform::farWrite16(loadRecord, kTableSegmentField, code);
  Platform::farWrite16(loadRecord, kTableOffsetField, Platform::dispatchTableOffset());
  return resident;
}

}  // namespace cga
