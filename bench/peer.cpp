/*
 * Draws every shape in one fixed colour on a single shared bitmap, which Open must have made
 * before any drawing call.
 */
#include "bench/peer.hpp"

#include <cerrno>
#include <cstdlib>

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

namespace peer {

namespace {
BITMAP* g_bitmap = nullptr;
constexpr int kColour = 15;
}  // namespace

bool Open() {
  if (g_bitmap != nullptr) return true;
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
  set_color_depth(8);
  g_bitmap = create_bitmap_ex(8, 320, 200);
  if (g_bitmap == nullptr) return false;
  // Allegro does not clear a new bitmap's memory, so it starts undefined.
  clear_to_color(g_bitmap, 0);
  return true;
}

void Line(int x1, int y1, int x2, int y2) {
  line(g_bitmap, x1, y1, x2, y2, kColour);
}

void CircleFill(int cx, int cy, int r) {
  circlefill(g_bitmap, cx, cy, r, kColour);
}

void RectFill(int x1, int y1, int x2, int y2) {
  rectfill(g_bitmap, x1, y1, x2, y2, kColour);
}

void Text(const std::string& text, int x, int y) {
  // Background -1 leaves the pixels around each glyph as they were.
  textout_ex(g_bitmap, font, text.c_str(), x, y, kColour, -1);
}

}  // namespace peer
