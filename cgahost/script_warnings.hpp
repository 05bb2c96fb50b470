// Warnings about calls that a user almost never means, given while the
// script runs and without stopping it: drawing while the display is closed
// or before a clip window is set, bitmap text at a zoom factor other than
// 1, a refused SetScale, a colour code outside 0 to 15, a call that draws
// nothing for its arguments (cgahost/draws_nothing.hpp), a failure status
// from OpenDisplay or AllocBuffers, a dot-list count or bitmap size that
// reads past the data the script wrote, a turned bitmap drawn with other
// rows or bytes a row than the turn gives it; and at the end, calls that
// leave the display closed, so that the pictures show text-mode memory.
#pragma once

#include "cgahost/diagnostics.hpp"
#include "cgahost/runner.hpp"
#include "host/host.hpp"

namespace cgahost {

class ScriptWarnings : public CallObserver {
 public:
  ScriptWarnings(const host::Host& host, Diagnostics& diagnostics)
      : host_(host), diagnostics_(diagnostics) {}

  void beforeCall(const Statement& statement) override;
  void afterCall(const Statement& statement, const host::Outcome* outcome) override;

  // After the last call: the warning for calls that end with the display
  // closed. Returns the line it names, 0 when it gives none. For a trace
  // (its calls named by number) it says how --calls shows the screen
  // before the closing call.
  int finish(bool trace = false);

 private:
  // A bitmap's words that size it.
  struct BitmapSize {
    int16_t rows, rowBytes, lastColumn, lastRow;
    uint8_t orientation;
  };
  void checkRecordSizes(const Statement& statement, const host::SlotInfo& info);
  void checkTurnedSize(int line, const std::string& name, const BitmapSize& given);
  void checkColour(const Statement& statement);
  void checkScale(const Statement& statement);

  const host::Host& host_;
  Diagnostics& diagnostics_;
  int16_t zoomBefore_ = 1;
  bool opened_ = false;       // an OpenDisplay has run
  int lastClose_ = 0;         // the line of the last CloseDisplay
  uint16_t askedFactor_ = 0;  // the factor of the last OpenDisplay or AllocBuffers
};

// Bytes DrawDotList reads for `count` from these list bytes: the base,
// then offsets until the count or an offset of (0, 0). Counts above the
// limit are taken as the limit, as the driver does.
size_t dotListBytesRead(uint16_t count, std::span<const uint8_t> list);

// Source bytes DrawBitmapRel reads: rows x bytes a row as drawn, or for a
// turned image its source, floor(lastcol / 8) + 1 bytes a row for lastrow + 1
// rows. 0 where the driver draws nothing.
size_t bitmapBytesRead(int16_t rows, int16_t rowBytes, int16_t lastColumn, int16_t lastRow,
                       uint8_t orientation);

// The orientation a code acts as: 0 to 7 as they are; above 7, the low three
// bits when bit 2 is set, 2 otherwise.
int orientationOf(uint8_t code);

}  // namespace cgahost
