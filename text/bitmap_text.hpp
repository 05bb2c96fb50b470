// Bitmap text from TextBuffer, shared by the bitmap and stroke operations.
#pragma once

namespace cga {

// Draws the length-prefixed string in TextBuffer from the current position,
// the bottom-left pixel of its first cell, 8 units a character. Only whole
// cells are drawn: nothing of the string when its rows leave the window,
// none of the characters left of the window, and none from the first cell
// that reaches the window's right edge. Draws nothing at a zoom factor
// other than 1. The window is the part of the clip window that maps onto
// the screen.
void DrawBitmapString();

}  // namespace cga
