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

// At load: colour 15, factor 1, the clip window the single point (0, 0),
// no ScaleTable.
constexpr GraphicsState kInitialGraphicsState = {
    .colourCode = 15,
    .unused = 0,
    .zoom = 1,
    .heldFactor = kNoHeldFactor,
    .currentX = 0,
    .currentY = 0,
    .xmin = 0,
    .ymin = 0,
    .xmax = 0,
    .ymax = 0,
    .originX = 0,
    .originY = 0,
    .tableSegment = 0,
    .tableEntries = 0,
};

constexpr SavedState kInitialSavedState = {
    .colourCode = 15,
    .unused = 0,
    .zoom = 1,
    .currentX = 0,
    .currentY = 0,
    .xmin = 0,
    .ymin = 0,
    .xmax = 0,
    .ymax = 0,
    .originX = 0,
    .originY = 0,
};

}  // namespace cga
