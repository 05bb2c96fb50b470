// The peer library the native figures are set beside: Allegro 4 drawing
// on an 8-bit memory bitmap of the screen's size. Only peer.cpp sees the
// library's own header, whose macros would clash with everything else.
#pragma once

#include <string>

namespace peer {

// Starts the library without a display and makes the 320 x 200 bitmap;
// false when it cannot.
bool Open();

void Line(int x1, int y1, int x2, int y2);
void CircleFill(int cx, int cy, int r);
void RectFill(int x1, int y1, int x2, int y2);
// The library's 8 x 8 font with its top row at y, on a clear background.
void Text(const std::string& text, int x, int y);

}  // namespace peer
