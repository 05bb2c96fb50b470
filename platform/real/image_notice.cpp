// The notice's bytes for image offset 7, through the '$' and without the
// NUL; the linker script puts them right after the image start.
#include <array>
#include <cstddef>

#include "frame/notice.hpp"

namespace {

constexpr size_t kNoticeBytes = sizeof(cga::kNotice) - 1;
static_assert(cga::kNotice[kNoticeBytes - 1] == '$');
static_assert(cga::kNoticeOffset == 7, "the linker script places the notice at 7");

constexpr std::array<char, kNoticeBytes> NoticeBytes() {
  std::array<char, kNoticeBytes> bytes{};
  for (size_t i = 0; i < kNoticeBytes; ++i) bytes[i] = cga::kNotice[i];
  return bytes;
}

}  // namespace

// Byte-aligned, so that nothing pads it away from offset 7.
extern "C" [[gnu::section(".image.notice"), gnu::used,
             gnu::aligned(1)]] constexpr std::array<char, kNoticeBytes>
    cga_image_notice = NoticeBytes();
