// A line between two device points as the line walkers take it, and the
// rule that makes it: the one place that decides which pixels a line has.
//
// A line wider than it is high is walked right from its left end, a pixel
// a move; a line higher than wide down from its top end, a row a move. At
// each move the minor axis steps as well while the error term is above 0,
// so at an exact midpoint (error term 0) the pixel stays on the row (or
// column) of the one before it. The pixels depend only on the two ends,
// not on their order, and a line has max(dx, dy) + 1 of them.
//
// A 45-degree line steps the minor axis at every move, so it has the same
// pixels walked either way. A dashed one is walked right, so that its
// pattern starts at the left end as on every line at least as wide as
// high; a solid one is walked down from its top end, which the driver
// file's walkers do in fewer instructions.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "raster/frame_layout.hpp"

namespace cga {

enum class LineWalk : uint8_t { Right, Down };

template <LineWalk Walk>
using LineWalkConstant = std::integral_constant<LineWalk, Walk>;

struct LineSteps {
  uint32_t offset;    // biased frame offset of the first pixel's byte
  uint32_t moves;     // pixels after the first (the platforms' walkers need 1 or more)
  int32_t err;        // error term before the first move
  int32_t straight;   // added when the minor axis stays
  int32_t diagonal;   // added when it steps
  uint8_t mask;       // the first pixel's mask
  uint8_t fillByte;   // the colour in all four pixels
  uint8_t minorStep;  // 1: down (walking right) or right (walking down); 0: up or left
  uint8_t unused;
};

// The driver file's walkers take the offsets of these fields from
// platform/real/assembly_facts.cpp.

inline int Distance(int a, int b) {
  return a < b ? b - a : a - b;
}

// The walk from (x, y) of `major` moves along the major axis, with `minor`
// moves along the other spread over them, the minor axis stepping forward
// (down or right) or back.
[[gnu::always_inline]] inline LineSteps StepsFrom(int16_t x, int16_t y, int major, int minor,
                                                  bool forward, uint8_t fillByte) {
  return {
      .offset = static_cast<uint16_t>(ScanLineTable[static_cast<uint16_t>(y)] + (x >> 2)),
      .moves = static_cast<uint32_t>(major),
      .err = 2 * minor - major,
      .straight = 2 * minor,
      .diagonal = 2 * minor - 2 * major,
      .mask = PixelMasks[static_cast<uint16_t>(x & 3)],
      .fillByte = fillByte,
      .minorStep = static_cast<uint8_t>(forward),
      .unused = 0,
  };
}

// A line's steps and how they are walked.
struct SteppedLine {
  LineSteps steps;
  LineWalk walk;
};

// Works out the steps of the line from (x1, y1) to (x2, y2), both ends
// included, a 45-degree line walked as `diagonals` says. Precondition:
// both ends on the screen.
inline SteppedLine StepsOfLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fillByte,
                               LineWalk diagonals) {
  const int dx = Distance(x1, x2);
  const int dy = Distance(y1, y2);
  if (diagonals == LineWalk::Right ? dx >= dy : dx > dy) {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    return {StepsFrom(x1, y1, dx, dy, y2 >= y1, fillByte), LineWalk::Right};
  }
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  return {StepsFrom(x1, y1, dy, dx, x2 >= x1, fillByte), LineWalk::Down};
}

// The same, calling walk(steps, LineWalkConstant<how it is walked>{}).
template <LineWalk Diagonals, class Walk>
[[gnu::always_inline]] inline void StepLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                            uint8_t fillByte, const Walk& walk) {
  const SteppedLine line = StepsOfLine(x1, y1, x2, y2, fillByte, Diagonals);
  if (line.walk == LineWalk::Right) {
    walk(line.steps, LineWalkConstant<LineWalk::Right>{});
  } else {
    walk(line.steps, LineWalkConstant<LineWalk::Down>{});
  }
}

}  // namespace cga
