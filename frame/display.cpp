// Opening and closing the display: the BIOS video mode and the buffers.
#include "frame/buffers.hpp"
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "frame/status.hpp"

namespace cga {

namespace {

constexpr uint8_t kGraphicsMode = 4;  // 320 x 200, four colours
constexpr uint8_t kPalette = 0;       // green, red, brown over black

uint8_t EnterGraphicsMode(FarPtr segmentDest) {
  DisplayState& display = Data().display;
  const platform::VideoMode current = Platform::biosGetVideoMode();
  display.savedMode = current.mode;
  display.savedPage = current.page;
  Platform::biosSetVideoMode(kGraphicsMode);  // clears the frame
  Platform::biosSetPalette(kPalette);
  return AllocSaveBuffer(segmentDest);
}

void LeaveGraphicsMode() {
  const DisplayState& display = Data().display;
  Platform::biosSetVideoMode(display.savedMode);
  Platform::biosSelectPage(display.savedPage);
  Platform::biosSetCursor(display.savedPage, 0, 0);
  FreeSaveBuffer();
}

}  // namespace

uint16_t OpenDisplay(FarPtr segmentDest, uint16_t largestFactor, FarPtr status) {
  DriverData& d = Data();
  // The first failure is the one reported; later successes keep it.
  uint8_t code = ObtainBuffers(segmentDest, largestFactor);
  if (d.display.openFlag == 0) {
    d.display.openFlag = kDisplayOpen;
    const uint8_t modeCode = EnterGraphicsMode(segmentDest);
    if (code == kStatusOk) code = modeCode;
  }
  d.graphics.zoom = 1;
  UpdateDrawableWindow();
  SetPaintMode();
  Platform::farWrite8(status, 0, code);
  return 0;
}

void CloseDisplay() {
  DisplayState& display = Data().display;
  if (display.openFlag != 0) {
    display.openFlag = 0;
    LeaveGraphicsMode();
  }
  FreeBuffers();
}

}  // namespace cga
