// DrawEllipse and DrawEllipseRel: circles by the integer midpoint method
// with eight-way symmetry, and stadiums, two half circles joined by straight
// sides. Outlines are plotted point by point, filled circles drawn as
// spans, filled stadiums handed to the wide line with rounded caps.
#include "curves/ellipse.hpp"

#include "curves/wide_line.hpp"
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "raster/pixel.hpp"
#include "state/mapping.hpp"
#include "state/word_math.hpp"
#include "state/world_point.hpp"
#include "state/world_segment.hpp"

namespace cga {

namespace {

// One of the eight symmetric points of a midpoint step (x, y): swapped or
// not, then signed. The straight sides' half length moves it along the
// longer axis, outwards.
struct Symmetry {
  bool swap;
  int8_t sx, sy;
};

constexpr Symmetry kEightWay[8] = {
    {false, 1, 1}, {true, 1, 1},   {true, 1, -1},   {true, -1, -1},
    {true, -1, 1}, {false, 1, -1}, {false, -1, -1}, {false, -1, 1},
};

// Runs the midpoint loop of radius m: point(x, y) at every step from
// (0, m) while x < y, and once more at x = y; step(x, y) just before y
// decreases, with the values before the step.
template <class Point, class Step>
void Midpoint(int16_t m, const Point& point, const Step& step) {
  int32_t x = 0, y = m, d = 1 - m;
  for (;;) {
    point(x, y);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      step(x, y);
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
    if (x >= y) {
      if (x == y) point(x, y);
      return;
    }
  }
}

// Whether c - r to c + r lies within low to high (r > 0), in word
// arithmetic: c inside, and both distances from it at least r.
bool WithinReach(int16_t c, int16_t r, int16_t low, int16_t high) {
  return c >= low && c <= high && static_cast<uint16_t>(c - low) >= static_cast<uint16_t>(r) &&
         static_cast<uint16_t>(high - c) >= static_cast<uint16_t>(r);
}

// The outline of radii rx and ry, m the smaller: the straight sides, then
// the curve around the centre. At zoom factor 1 with the whole curve inside
// the window it is walked on the screen, a byte at a time; otherwise point
// by point, points outside the window skipped before the call.
[[gnu::noinline]] void Outline(int16_t cx, int16_t cy, int16_t rx, int16_t ry, int16_t m) {
  // The sides' half length along the longer axis; 0 along the other.
  const auto shiftX = static_cast<int16_t>(rx - m), shiftY = static_cast<int16_t>(ry - m);
  if (shiftX != 0 || shiftY != 0) {
    for (const int16_t side : {m, static_cast<int16_t>(-m)}) {
      const int16_t acrossX = shiftX != 0 ? 0 : side, acrossY = shiftX != 0 ? side : 0;
      DrawWorldSegment(
          static_cast<int16_t>(cx - shiftX + acrossX), static_cast<int16_t>(cy - shiftY + acrossY),
          static_cast<int16_t>(cx + shiftX + acrossX), static_cast<int16_t>(cy + shiftY + acrossY));
    }
  }
  WorldWindow w;
  if (!DrawableWindow(w)) return;
  const GraphicsState& g = Data().graphics;
  if (g.zoom == 1 && WithinReach(cx, rx, w.xmin, w.xmax) && WithinReach(cy, ry, w.ymin, w.ymax)) {
    const DevicePoint centre = MapToDevice(g, cx, cy);
    PlotRoundOutline(centre.x, centre.y, m, shiftX, shiftY);
    return;
  }
  const auto plotEightWay = [&](int32_t x, int32_t y) {
    for (const Symmetry& p : kEightWay) {
      const int32_t dx = p.sx * ((p.swap ? y : x) + static_cast<int32_t>(shiftX));
      const int32_t dy = p.sy * ((p.swap ? x : y) + static_cast<int32_t>(shiftY));
      const int32_t px = cx + dx, py = cy + dy;
      if (px < w.xmin || px > w.xmax || py < w.ymin || py > w.ymax) continue;
      PlotWorldPointAt(static_cast<int16_t>(px), static_cast<int16_t>(py));
    }
  };
  Midpoint(m, plotEightWay, [](int32_t, int32_t) {});
}

// The filled circle of world radius m, drawn at the screen's resolution:
// a midpoint disc of radius (2m + 1) / 2F screen pixels, truncated (F the
// zoom factor), whose row and span offsets are multiplied by F. So each
// screen row is one span, and the disc is as wide on the screen as the
// outline of the same circle. At factor 1 it is the disc of radius m. The
// centre row is drawn twice in XOR mode, where that cancels it, and once
// in paint mode, where the second time would change nothing.
//
// Stretched (paint mode only), it is a filled stadium, its body and caps
// merged: spans wider by `across` on each side, the rows above and below
// the centre moved apart by `along`, and the body's rows between them
// filled as the centre row. Returns the right end of the last span, drawn
// or not.
struct DiscRows {
  int16_t cx, cy, factor, across, along;
  bool paint;
  int16_t lastX, lastY;  // the right end of the last span

  // Rows cy + t, then cy - t, spanning cx - s to cx + s.
  void fill(int32_t s, int32_t t) {
    const auto left = static_cast<int16_t>(cx - s * factor - across);
    const auto right = static_cast<int16_t>(cx + s * factor + across);
    const auto below = static_cast<int16_t>(cy + t * factor + along);
    lastX = right;
    lastY = static_cast<int16_t>(cy - t * factor);
    if (t == 0 && along != 0) {
      FillRect(left, static_cast<int16_t>(cy - along), right, below);
      return;
    }
    DrawWorldSpan(left, right, below);
    if (t != 0 || !paint) DrawWorldSpan(left, right, static_cast<int16_t>(lastY - along));
  }
};

WorldPoint FillDisc(int16_t cx, int16_t cy, int16_t r, int16_t factor, int16_t across = 0,
                    int16_t along = 0) {
  DiscRows rows{.cx = cx,
                .cy = cy,
                .factor = factor,
                .across = across,
                .along = along,
                .paint = Data().raster.writeMode == WriteMode::Paint,
                .lastX = cx,
                .lastY = cy};
  Midpoint(
      r, [&](int32_t x, int32_t y) { rows.fill(y, x); },
      [&](int32_t x, int32_t y) { rows.fill(x, y); });
  return {rows.lastX, rows.lastY};
}

WorldPoint FillCircle(int16_t cx, int16_t cy, int16_t m) {
  const GraphicsState& g = Data().graphics;
  const int16_t factor = MappingFactor(g);
  const auto r = static_cast<int16_t>((2 * static_cast<int32_t>(m) + 1) / (2 * factor));
  if (r == 0) {  // smaller than a pixel: the centre pixel
    DrawWorldSpan(cx, cx, cy);
    return {cx, cy};
  }
  return FillDisc(cx, cy, r, factor);
}

// A filled stadium in paint mode at zoom factor 1 is its body and caps
// merged row by row, each row once, as wide as the parts that reach it:
// what painting them one over the other leaves. Returns false, drawing
// nothing, where that is not the same: in XOR mode (where the caps toggle
// the body's rows a second time), at another factor (whose caps are
// coarser than the body), without caps (m = 1), or where a part's
// coordinates would wrap.
bool FillStadiumRows(int16_t cx, int16_t cy, int16_t m, int16_t across, int16_t along) {
  if (Data().raster.writeMode != WriteMode::Paint || MappingFactor(Data().graphics) != 1 || m < 2 ||
      !FitsWord(Magnitude(cx) + across + m) || !FitsWord(Magnitude(cy) + along + m)) {
    return false;
  }
  FillDisc(cx, cy, m, 1, across, along);
  return true;
}

}  // namespace

// Radii of 0 and radii above 32767 (negative words) draw nothing.
WorldPoint DrawEllipseShape(int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint8_t fill) {
  const GraphicsState& g = Data().graphics;
  if (rx <= 0 || ry <= 0) return {cx, cy};
  if (cx - rx > g.xmax || cx + rx < g.xmin || cy - ry > g.ymax || cy + ry < g.ymin) {
    return {cx, cy};
  }
  const int16_t m = rx < ry ? rx : ry;
  if (fill == 0) {
    Outline(cx, cy, rx, ry, m);
    return {cx, cy};
  }
  if (rx == ry) return FillCircle(cx, cy, m);
  // A stadium: its body's half length along the longer axis; 0 along the
  // other.
  const auto across = static_cast<int16_t>(rx - m), along = static_cast<int16_t>(ry - m);
  const WorldPoint end{static_cast<int16_t>(cx + across), static_cast<int16_t>(cy + along)};
  if (!FillStadiumRows(cx, cy, m, across, along)) {
    DrawOddWideLine(static_cast<int16_t>(cx - across), static_cast<int16_t>(cy - along), end.x,
                    end.y, 2 * static_cast<int32_t>(m) + 1, kRoundCaps);
  }
  return end;
}

// The current position ends at the centre, or where a filled form leaves
// it.
void DrawEllipse(int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint8_t fill) {
  GraphicsState& g = Data().graphics;
  const WorldPoint end = DrawEllipseShape(cx, cy, rx, ry, fill);
  g.currentX = end.x;
  g.currentY = end.y;
}

void DrawEllipseRel(int16_t dx, int16_t dy, int16_t rx, int16_t ry, uint8_t fill) {
  const GraphicsState& g = Data().graphics;
  DrawEllipse(static_cast<int16_t>(g.currentX + dx), static_cast<int16_t>(g.currentY + dy), rx, ry,
              fill);
}

}  // namespace cga
