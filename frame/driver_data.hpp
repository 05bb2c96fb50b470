// The driver's data area: every record the driver keeps between calls.
// DeviceInfo comes first; the host reaches it through the image start.
#pragma once

#include <type_traits>

#include "cursor/cursor_state.hpp"
#include "frame/device_info.hpp"
#include "frame/display_state.hpp"
#include "image/saved_rect.hpp"
#include "platform/platform.hpp"
#include "raster/raster_state.hpp"
#include "state/graphics_state.hpp"
#include "state/mapping.hpp"
#include "text/text_state.hpp"

namespace cga {

struct DriverData {
  DeviceInfo device;
  DisplayState display;
  GraphicsState graphics;
  SavedState saved;
  RasterState raster;
  SavedRect savedRect;
  CursorState cursor;
  CursorSave cursorSave;
  TextState text;
  DrawableArea drawable;  // DrawableWindow for the state above
};

// No padding, so the initial bytes of the image are exactly these fields.
static_assert(std::has_unique_object_representations_v<DriverData>);
static_assert(std::is_trivially_copyable_v<DriverData>);

constexpr DriverData kInitialDriverData = {
    .device = kDeviceInfo,
    .display = kInitialDisplayState,
    .graphics = kInitialGraphicsState,
    .saved = kInitialSavedState,
    .raster = kInitialRasterState,
    .savedRect = kInitialSavedRect,
    .cursor = kInitialCursorState,
    .cursorSave = kInitialCursorSave,
    .text = kInitialTextState,
    .drawable = ComputeDrawableArea(kDeviceInfo, kInitialGraphicsState),
};

inline DriverData& Data() {
  return Platform::driverData();
}

}  // namespace cga
