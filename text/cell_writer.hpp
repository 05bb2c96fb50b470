// The generic glyph writer, which defines what a writer must draw; a
// platform with faster ones of its own (platform::GlyphWriters) has them
// used instead.
//
// Each cell's rows are drawn from the bottom one up, then its bar row when
// its code has bit 7 set. On a byte a cell's row is two frame bytes. Off a
// byte it is shifted right by 2 * shift bits into three, and a cell's third
// byte is the next cell's first: the two are merged and the byte put in
// once, when the next cell is drawn or after the last. A byte with no ink
// is not touched, and in paint mode a byte all of whose pixels take colour
// 3 is stored.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"
#include "raster/combine.hpp"
#include "text/bitmap_font.hpp"
#include "text/cell_run.hpp"
#include "text/text_state.hpp"

namespace cga {

template <WriteMode Mode, platform::FrameAccess Frame>
void WriteCells(const Frame frame, const CellRun& run) {
  const uint8_t* codes = run.codes;
  const auto fill = static_cast<uint8_t>(run.fill);
  const auto put = [&](uint16_t at, unsigned bits) {
    PutBits<Mode>(frame, at, static_cast<uint8_t>(bits & fill));
  };
  uint8_t carry[kCellRows + 1] = {};
  uint16_t column = run.column;
  static constexpr uint8_t kBar[2] = {0xFF, 0xFF};
  for (uint16_t n = run.count; n != 0; --n, ++codes, column = static_cast<uint16_t>(column + 2)) {
    const uint8_t code = *codes;
    const bool hasGlyph = (code & 0x7F) >= kFirstGlyphCode;
    const uint8_t* glyph =
        run.font + (hasGlyph ? ((code & 0x7F) - kFirstGlyphCode) * kBitmapGlyphBytes : 0);
    const bool barred = hasGlyph && (code & kBarBit) != 0 && run.row[kCellRows] != 0;
    for (int r = 0; r < kCellRows + (barred ? 1 : 0); ++r) {
      const auto at = static_cast<uint16_t>(run.row[r] + column);
      const uint8_t* pair = r < kCellRows ? glyph + 2 * r : kBar;
      if (run.shift == 0) {
        put(at, pair[0]);
        put(static_cast<uint16_t>(at + 1), pair[1]);
      } else {
        const unsigned word = static_cast<unsigned>(pair[0] << 8 | pair[1]) << (8 - 2 * run.shift);
        put(at, word >> 16 | carry[r]);
        put(static_cast<uint16_t>(at + 1), word >> 8);
        carry[r] = static_cast<uint8_t>(word);
      }
    }
    if (!barred && carry[kCellRows] != 0) {  // the last byte of a bar beside a cell without one
      put(static_cast<uint16_t>(run.row[kCellRows] + column), carry[kCellRows]);
      carry[kCellRows] = 0;
    }
  }
  for (int r = 0; r <= kCellRows; ++r) {
    if (carry[r] != 0) put(static_cast<uint16_t>(run.row[r] + column), carry[r]);
  }
}

// The cells of `run` under the write mode, by the platform's writers where
// it has them (P is this build's platform, a parameter so that only the
// form it has is compiled).
template <WriteMode Mode, class P = Platform>
inline void DrawCellRun(const CellRun& run) {
  if constexpr (!platform::GlyphWriters<P>) {
    WriteCells<Mode>(P::frame(), run);
  } else if constexpr (Mode == WriteMode::Paint) {
    P::orCells(run);
  } else {
    P::xorCells(run);
  }
}

}  // namespace cga
