// The notice's bytes for image offset 7, through the '$' and without the
// NUL; the linker script puts them right after the image start. The
// tracing driver file says that it traces, before the line end.
#include <array>
#include <cstddef>

#include "frame/notice.hpp"
#include "platform/real/trace_format.hpp"

namespace {

#ifdef CGA_TRACE
constexpr size_t kTailBytes = sizeof(cga::trace::kNoticeTail) - 1;
#else
constexpr size_t kTailBytes = 0;
#endif
constexpr size_t kLineEndBytes = 3;  // "\r\n$"
constexpr size_t kPlainBytes = sizeof(cga::kNotice) - 1;
constexpr size_t kNoticeBytes = kPlainBytes + kTailBytes;
static_assert(cga::kNotice[kPlainBytes - 1] == '$' && cga::kNotice[kPlainBytes - 3] == '\r');
static_assert(cga::kNoticeOffset == 7, "the linker script places the notice at 7");

constexpr std::array<char, kNoticeBytes> noticeBytes() {
  std::array<char, kNoticeBytes> bytes{};
  const size_t text = kPlainBytes - kLineEndBytes;
  for (size_t i = 0; i < text; ++i) bytes[i] = cga::kNotice[i];
  for (size_t i = 0; i < kTailBytes; ++i) bytes[text + i] = cga::trace::kNoticeTail[i];
  for (size_t i = 0; i < kLineEndBytes; ++i) bytes[text + kTailBytes + i] = cga::kNotice[text + i];
  return bytes;
}

}  // namespace

// Byte-aligned, so that nothing pads it away from offset 7.
extern "C" [[gnu::section(".image.notice"), gnu::used,
             gnu::aligned(1)]] constexpr std::array<char, kNoticeBytes>
    cga_image_notice = noticeBytes();
