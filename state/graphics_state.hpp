// GraphicsState: what every drawing operation reads. SavedState: its one
// saved copy.
#pragma once

#include <cstdint>

namespace cga {

constexpr int16_t kNoHeldFactor = -1;

struct GraphicsState {
  uint8_t colourCode;  // device colour index once SetColour has run
  uint8_t unused;
  int16_t zoom;        // world units per device pixel
  int16_t heldFactor;  // factor whose quotients ScaleTable holds
  int16_t currentX, currentY;
  int16_t xmin, ymin, xmax, ymax;  // clip window, bounds included
  int16_t originX, originY;        // device position of (xmin, ymin)
  uint16_t tableSegment;           // ScaleTable block; 0 = none
  uint16_t tableEntries;           // entries the block was sized for
};

struct SavedState {
  uint8_t colourCode;
  uint8_t unused;
  int16_t zoom;
  int16_t currentX, currentY;
  int16_t xmin, ymin, xmax, ymax;
  int16_t originX, originY;
};

constexpr GraphicsState kInitialGraphicsState = {15, 0, 1, kNoHeldFactor, 0, 0, 0, 0, 0, 0, 0,
                                                 0,  0, 0};
constexpr SavedState kInitialSavedState = {15, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace cga
