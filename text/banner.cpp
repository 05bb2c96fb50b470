// ShowBanner: the device name and the version line at the top of the
// screen, whatever the window, origin and zoom factor.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "text/glyph.hpp"

namespace cga {

namespace {

inline constexpr char VersionText[] = "   V4.02   12-FEB-91\r\n";  // 23 bytes with the zero
static_assert(sizeof VersionText == 23);

constexpr int16_t kBannerRow = 28;  // bottom row of the cells: rows 21 to 28

// Draws the string up to its zero byte from x, 8 pixels a character, and
// returns the x after it. Bit 7 is cleared, so no bar is drawn.
int16_t DrawBannerString(const char* text, int16_t x) {
  for (;; ++text, x = static_cast<int16_t>(x + 8)) {
    const auto c = static_cast<uint8_t>(*text & 0x7F);
    if (c == 0) return x;
    DrawGlyph(c, x, kBannerRow);  // CR and LF have no glyph
  }
}

}  // namespace

void ShowBanner() {
  DrawBannerString(VersionText, DrawBannerString(Data().device.name, 0));
}

}  // namespace cga
