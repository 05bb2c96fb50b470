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
  const uint32_t bytes = platform::imageSize();
  return static_cast<uint16_t>((bytes + 15) / 16 + 1);
}

uint16_t LoadEntry(FarPtr loadRecord) {
  const uint16_t magic = platform::farRead16(loadRecord, kMagicField);
  if (magic == kMagicQuiet || magic == kMagicColours) {
    platform::farWrite16(loadRecord, kColourCountField, Data().device.colourCount);
  }
  const uint16_t resident = ResidentParagraphs();
  const uint16_t code = platform::codeSegment();
  if (magic != kMagicQuiet) {
    platform::dosResize(code, resident);  // the outcome is not examined
    platform::dosPrint(FarPtr{kNoticeOffset, code});
  }
  platform::farWrite16(loadRecord, kReplyCodeField, kReplyCode);
  platform::farWrite16(loadRecord, kTableSegmentField, code);
  platform::farWrite16(loadRecord, kTableOffsetField, platform::dispatchTableOffset());
  return resident;
}

}  // namespace cga
