// The seeded shape lists every side-by-side figure draws: the driver
// through the dispatch table, the driver core called directly, the driver
// file in the emulator and the peer library all get the same shapes.
// Coordinates are device pixels of the 320 x 200 screen (the window is the
// screen at factor 1, so world and device coordinates agree).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace bench {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

struct Box {
  int16_t x1, y1, x2, y2;
};

struct Disc {
  int16_t cx, cy, r;
};

template <class Shape>
struct ShapeList {
  std::vector<Shape> shapes;
  int64_t pixels = 0;
};

// Lines with both ends anywhere on the screen; pixels are those each line
// covers, the longer of its two extents plus one.
inline ShapeList<Box> RandomLines(int count, unsigned seed = 1) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> x(0, kScreenWidth - 1), y(0, kScreenHeight - 1);
  ShapeList<Box> list;
  for (int i = 0; i < count; ++i) {
    const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    list.shapes.push_back({static_cast<int16_t>(x1), static_cast<int16_t>(y1),
                           static_cast<int16_t>(x2), static_cast<int16_t>(y2)});
    list.pixels += std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
  }
  return list;
}

// Rectangles on the screen whose sides run from 1 to maxSide pixels (held
// to the screen), corners in order.
inline ShapeList<Box> RandomRects(int count, int maxSide, unsigned seed = 2) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> side(1, maxSide);
  ShapeList<Box> list;
  for (int i = 0; i < count; ++i) {
    const int w = std::min(side(random), kScreenWidth), h = std::min(side(random), kScreenHeight);
    const int x1 = std::uniform_int_distribution<int>(0, kScreenWidth - w)(random);
    const int y1 = std::uniform_int_distribution<int>(0, kScreenHeight - h)(random);
    list.shapes.push_back({static_cast<int16_t>(x1), static_cast<int16_t>(y1),
                           static_cast<int16_t>(x1 + w - 1), static_cast<int16_t>(y1 + h - 1)});
    list.pixels += static_cast<int64_t>(w) * h;
  }
  return list;
}

// Filled circles of radius 1 to maxRadius wholly on the screen; pixels are
// the points within r + 1/2 of the centre, counted row by row.
inline ShapeList<Disc> RandomDiscs(int count, int maxRadius, unsigned seed = 3) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> radius(1, maxRadius);
  ShapeList<Disc> list;
  for (int i = 0; i < count; ++i) {
    const int r = radius(random);
    const int cx = std::uniform_int_distribution<int>(r, kScreenWidth - 1 - r)(random);
    const int cy = std::uniform_int_distribution<int>(r, kScreenHeight - 1 - r)(random);
    list.shapes.push_back(
        {static_cast<int16_t>(cx), static_cast<int16_t>(cy), static_cast<int16_t>(r)});
    for (int dy = -r; dy <= r; ++dy) {
      int half = 0;
      while ((half + 1) * (half + 1) + dy * dy <= r * r + r) ++half;
      list.pixels += 2 * half + 1;
    }
  }
  return list;
}

// Rows of 8 x 8 text filling the screen: 25 rows of 39 characters, each
// placed by its cell's bottom-left pixel (the driver's convention; the
// peer takes the top row, y - 7).
struct TextRows {
  std::string text;               // the characters of one row
  std::vector<int16_t> baseline;  // y of each row's bottom pixel row
  int16_t x = 0;
  int64_t characters = 0;
};

inline TextRows ScreenOfText(int16_t x = 0) {
  TextRows rows;
  for (int i = 0; i < 39; ++i) rows.text += static_cast<char>('A' + i % 26);
  rows.x = x;
  for (int row = 0; row < 25; ++row) {
    rows.baseline.push_back(static_cast<int16_t>(7 + 8 * row));
    rows.characters += static_cast<int64_t>(rows.text.size());
  }
  return rows;
}

}  // namespace bench
