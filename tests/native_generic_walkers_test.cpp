// The generic line walkers and row writers of raster/ over a frame of the
// test's own, a plain array behind the frame-access interface, as a new
// platform would reach them: every line length up to the screen's, from
// every position in a byte and both banks, in every direction, against the
// pixels of a reference of this file's own.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "raster/combine.hpp"
#include "raster/line_steps.hpp"
#include "raster/line_walkers.hpp"
#include "raster/span_row_writer.hpp"
#include "tests/reference_line.hpp"

namespace cgatest {
namespace {

// 16 KB of video memory at biased offsets 0x4000 to 0x7FFF; a write
// anywhere else is counted and dropped.
struct ArrayFrame {
  std::array<uint8_t, 0x4000>* bytes;
  int* strays;

  uint8_t read(uint16_t offset) const { return (*bytes)[offset & 0x3FFF]; }
  void write(uint16_t offset, uint8_t value) const {
    if (offset < 0x4000 || offset > 0x7FFF) {
      ++*strays;
      return;
    }
    (*bytes)[offset - 0x4000] = value;
  }
  void orByte(uint16_t offset, uint8_t bits) const { write(offset, read(offset) | bits); }
  void xorByte(uint16_t offset, uint8_t bits) const { write(offset, read(offset) ^ bits); }
  void storeRun(uint16_t offset, uint16_t count, uint8_t value) const {
    for (uint16_t i = 0; i < count; ++i) write(static_cast<uint16_t>(offset + i), value);
  }
  void orRun(uint16_t offset, uint16_t count, uint8_t bits) const {
    for (uint16_t i = 0; i < count; ++i) orByte(static_cast<uint16_t>(offset + i), bits);
  }
  void xorRun(uint16_t offset, uint16_t count, uint8_t bits) const {
    for (uint16_t i = 0; i < count; ++i) xorByte(static_cast<uint16_t>(offset + i), bits);
  }
  void copyRowsToFar(uint16_t, uint16_t, uint16_t, cga::FarPtr) const {}
  void copyRowsFromFar(uint16_t, uint16_t, uint16_t, cga::FarPtr) const {}
};
static_assert(platform::FrameAccess<ArrayFrame>);

using Bytes = std::array<uint8_t, 0x4000>;

size_t ByteOf(int x, int y) {
  return (y % 2) * 0x2000 + (y / 2) * 80 + x / 4;
}

uint8_t MaskOf(int x) {
  return static_cast<uint8_t>(0xC0 >> 2 * (x % 4));
}

// The line from (x1, y1) to (x2, y2) in the fill byte's colour, from an
// empty frame. A dashed line has the pixels k of the walk with k mod 4
// below 2.
Bytes ReferenceLine(int x1, int y1, int x2, int y2, uint8_t fill, bool dashed = false) {
  Bytes b{};
  ForEachReferencePixel(x1, y1, x2, y2, [&](int x, int y, int k) {
    if (dashed && k % 4 >= 2) return;
    b[ByteOf(x, y)] = static_cast<uint8_t>(b[ByteOf(x, y)] | (MaskOf(x) & fill));
  });
  return b;
}

// Draws the line with the generic walkers from an empty frame, with the
// steps the driver works out for it, 45-degree lines taken both ways.
template <cga::LineWalk Diagonals>
Bytes WalkedLine(int x1, int y1, int x2, int y2, uint8_t fill, bool xorMode, int& strays) {
  Bytes b{};
  const ArrayFrame frame{&b, &strays};
  cga::StepLine<Diagonals>(static_cast<int16_t>(x1), static_cast<int16_t>(y1),
                           static_cast<int16_t>(x2), static_cast<int16_t>(y2), fill,
                           [&](const cga::LineSteps& s, auto walk) {
                             constexpr bool kRight = decltype(walk)::value == cga::LineWalk::Right;
                             const auto draw = [&]<cga::ByteChange Change>() {
                               if constexpr (kRight) {
                                 s.minorStep ? cga::WalkLineRight<Change, true>(frame, s)
                                             : cga::WalkLineRight<Change, false>(frame, s);
                               } else {
                                 s.minorStep ? cga::WalkLineDown<Change, true>(frame, s)
                                             : cga::WalkLineDown<Change, false>(frame, s);
                               }
                             };
                             if (xorMode) {
                               draw.template operator()<cga::ByteChange::Xor>();
                             } else {
                               draw.template operator()<cga::ByteChange::Or>();
                             }
                           });
  return b;
}

// Draws the dashed line with the generic walkers as the driver does: 45
// degrees walked right, a walk right in the colour of the on pixels.
Bytes WalkedDashes(int x1, int y1, int x2, int y2, uint8_t fill, bool xorMode, int& strays) {
  Bytes b{};
  const ArrayFrame frame{&b, &strays};
  cga::SteppedLine line =
      cga::StepsOfLine(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                       static_cast<int16_t>(y2), fill, cga::LineWalk::Right);
  cga::LineSteps& s = line.steps;
  const auto draw = [&]<cga::ByteChange Change>() {
    if (line.walk == cga::LineWalk::Right) {
      s.fillByte = static_cast<uint8_t>(s.fillByte & cga::DashedBits(s.mask));
      s.minorStep ? cga::WalkLineRight<Change, true>(frame, s)
                  : cga::WalkLineRight<Change, false>(frame, s);
    } else {
      s.minorStep ? cga::WalkLineDown<Change, true, ArrayFrame, true>(frame, s)
                  : cga::WalkLineDown<Change, false, ArrayFrame, true>(frame, s);
    }
  };
  if (xorMode) {
    draw.template operator()<cga::ByteChange::Xor>();
  } else {
    draw.template operator()<cga::ByteChange::Or>();
  }
  return b;
}

// Directions as (across, down) per unit of length over a scale.
struct Direction {
  int across, down, scale;
};
constexpr Direction kDirections[] = {
    {1, 0, 1},   {-1, 0, 1},  {0, 1, 1},  {0, -1, 1}, {1, 1, 1},   {1, -1, 1}, {-1, 1, 1},
    {-1, -1, 1}, {7, 3, 7},   {7, -3, 7}, {-7, 3, 7}, {-7, -3, 7}, {3, 7, 7},  {3, -7, 7},
    {-3, 7, 7},  {-3, -7, 7}, {2, 1, 2},  {1, -2, 2}, {9, 8, 9},   {-8, 9, 9},
};

// Every line of those directions, of each length from 1 to 199, from each
// pixel position in a byte and from both banks, in both write modes:
// check(x1, y1, x2, y2, fill, xorMode) tells what is wrong with the walk
// (nothing when it is right). Horizontal lines only when asked: solid ones
// are spans, not walks. The first five faults are reported.
template <class Check>
void ForEveryLine(bool horizontalToo, const Check& check) {
  int failures = 0;
  for (const Direction& d : kDirections) {
    for (int length = 1; length <= 199 && failures < 5; ++length) {
      const int dx = d.across * length / d.scale, dy = d.down * length / d.scale;
      if (dy == 0 && (dx == 0 || !horizontalToo)) continue;
      for (int position = 0; position < 4; ++position) {
        for (int row = 0; row < 2; ++row) {
          const int x1 = (dx >= 0 ? 0 : 316) + position;
          const int y1 = dy >= 0 ? row : 198 + row;
          const int x2 = x1 + dx, y2 = y1 + dy;
          if (y2 < 0 || y2 > 199) continue;
          for (const bool xorMode : {false, true}) {
            const uint8_t fill = xorMode ? 0xFF : 0xAA;
            const std::string fault = check(x1, y1, x2, y2, fill, xorMode);
            if (fault.empty()) continue;
            ++failures;
            ADD_FAILURE() << "(" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")"
                          << (xorMode ? " xor" : " or") << fault;
          }
        }
      }
    }
  }
}

TEST(NativeGenericWalkers, DrawEveryLengthOfEveryDirectionFromEveryPosition) {
  ForEveryLine(false, [](int x1, int y1, int x2, int y2, uint8_t fill, bool xorMode) {
    const Bytes expected = ReferenceLine(x1, y1, x2, y2, fill);
    int strays = 0;
    const bool right =
        WalkedLine<cga::LineWalk::Right>(x1, y1, x2, y2, fill, xorMode, strays) == expected;
    const bool down =
        WalkedLine<cga::LineWalk::Down>(x1, y1, x2, y2, fill, xorMode, strays) == expected;
    if (right && down && strays == 0) return std::string();
    return std::string(right ? "" : ", 45 degrees right") + (down ? "" : ", 45 degrees down") +
           ", " + std::to_string(strays) + " strays";
  });
}

TEST(NativeGenericWalkers, DrawEveryDashedLengthOfEveryDirectionFromEveryPosition) {
  ForEveryLine(true, [](int x1, int y1, int x2, int y2, uint8_t fill, bool xorMode) {
    int strays = 0;
    if (WalkedDashes(x1, y1, x2, y2, fill, xorMode, strays) ==
            ReferenceLine(x1, y1, x2, y2, fill, true) &&
        strays == 0) {
      return std::string();
    }
    return ", dashed, " + std::to_string(strays) + " strays";
  });
}

// Spans of one to sixteen bytes from every pixel position to every one, from
// both banks and over many row counts, each change: every pixel of the
// span changed once, whole bytes of the storing changes stored, and the
// bytes beside the span kept.
TEST(NativeGenericWalkers, WriteTheRowsOfEveryNarrowRectangle) {
  struct Change {
    cga::SpanChange change;
    uint8_t keep, flip;
  };
  const Change changes[] = {{cga::SpanChange::Or, 0x96, 0x00},
                            {cga::SpanChange::Xor, 0x96, 0x00},
                            {cga::SpanChange::OrStoring, 0xFF, 0x00},
                            {cga::SpanChange::AndStoring, 0xFF, 0xFF}};
  for (const Change& c : changes) {
    for (int x1 = 280; x1 < 284; ++x1) {
      for (int x2 = x1; x2 / 4 - x1 / 4 < cga::kMostSpanBytes; ++x2) {
        for (int top = 0; top < 2; ++top) {
          for (int rows = 0; rows + top < 200; rows += 1 + rows / 4) {
            const cga::SpanRows span{.row = static_cast<uint16_t>(0x4000 + top * 0x2000),
                                     .x1 = static_cast<uint16_t>(x1),
                                     .x2 = static_cast<uint16_t>(x2),
                                     .unused = 0,
                                     .rows = static_cast<uint32_t>(rows),
                                     .change = c.change,
                                     .keep = c.keep,
                                     .flip = c.flip,
                                     .unused2 = 0};
            Bytes frame{};
            frame.fill(0xA5);
            Bytes expected = frame;
            for (int y = top; y <= top + rows; ++y) {
              for (int x = x1; x <= x2; ++x) {
                uint8_t& b = expected[ByteOf(x, y)];
                const uint8_t m = MaskOf(x);
                switch (c.change) {
                  case cga::SpanChange::Or:
                  case cga::SpanChange::OrStoring:
                    b = static_cast<uint8_t>(b | (m & c.keep));
                    break;
                  case cga::SpanChange::Xor:
                    b = static_cast<uint8_t>(b ^ (m & c.keep));
                    break;
                  case cga::SpanChange::AndStoring:
                    b = static_cast<uint8_t>(b & ~m);
                    break;
                }
              }
            }
            int strays = 0;
            cga::WriteSpanRows(ArrayFrame{&frame, &strays}, span);
            ASSERT_EQ(strays, 0);
            ASSERT_TRUE(frame == expected) << "change " << int(c.change) << ", pixels " << x1
                                           << " to " << x2 << ", rows " << rows + 1;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace cgatest
