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
// returns the x after it. Bit 7 is cleared, so no bar is drawn; CR and LF
// have no glyph. The characters go as runs, so that neighbouring cells
// share their bytes.
int16_t DrawBannerString(const char* text, int16_t x) {
  for (;;) {
    uint8_t run[24];
    uint16_t n = 0;
    for (; n < sizeof run && (text[n] & 0x7F) != 0; ++n) run[n] = text[n] & 0x7F;
    DrawGlyphs(run, n, x, kBannerRow);
    x = static_cast<int16_t>(x + 8 * n);
    if (n < sizeof run) return x;
    text += n;
  }
}

}  // namespace

void ShowBanner() {
  DrawBannerString(VersionText, DrawBannerString(Data().device.name, 0));
}

}  // namespace cga
