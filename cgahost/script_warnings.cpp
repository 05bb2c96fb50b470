#include "cgahost/script_warnings.hpp"

#include <string>

#include "cgahost/draws_nothing.hpp"
#include "cgahost/driver_state.hpp"
#include "frame/record_sizes.hpp"
#include "host/slots.hpp"
#include "state/scale_table.hpp"

namespace cgahost {
namespace {

std::string statusMeaning(uint32_t status) {
  switch (status) {
    case 7:
      return "memory control blocks destroyed";
    case 8:
      return "not enough memory";
    default:
      return "a DOS error";
  }
}

int16_t word(const host::Value& value) {
  return static_cast<int16_t>(value.number);
}

constexpr int kOpenDisplay = cga::SlotNamed("OpenDisplay");
constexpr int kCloseDisplay = cga::SlotNamed("CloseDisplay");
constexpr int kAllocBuffers = cga::SlotNamed("AllocBuffers");
constexpr int kSetColour = cga::SlotNamed("SetColour");
constexpr int kSetScale = cga::SlotNamed("SetScale");
static_assert(kOpenDisplay < cga::kSlotCount && kCloseDisplay < cga::kSlotCount &&
              kAllocBuffers < cga::kSlotCount && kSetColour < cga::kSlotCount &&
              kSetScale < cga::kSlotCount);

constexpr int kLastHostColour = 15;

// The one number a SetColour or SetScale call gives, named or raw.
int32_t onlyNumber(const Statement& statement) {
  if (statement.raw) return statement.words.empty() ? 0 : statement.words[0];
  return statement.inputs.empty() ? 0 : statement.inputs[0].number;
}

// The call's input of this kind; the slot must take one.
const host::Value& inputOf(const Statement& statement, const host::SlotInfo& info,
                           host::ArgKind kind) {
  return statement.inputs[static_cast<size_t>(info.inputOf(kind))];
}

}  // namespace

size_t dotListBytesRead(uint16_t count, std::span<const uint8_t> list) {
  // A point past the data ends the count here: it is read, and too many.
  return cga::DotListBytes(count, [list](uint16_t at) {
    return size_t{at} + cga::kDotBytes > list.size() ||
           (list[at] == 0 && list[at + 1] == 0 && list[at + 2] == 0 && list[at + 3] == 0);
  });
}

size_t bitmapBytesRead(int16_t rows, int16_t rowBytes, int16_t lastColumn, int16_t lastRow,
                       uint8_t orientation) {
  return cga::BitmapBytes(rows, rowBytes, lastColumn, lastRow, orientation);
}

int orientationOf(uint8_t code) {
  if (code <= 7) return code;
  return (code & 4) != 0 ? code & 7 : 2;
}

void ScriptWarnings::beforeCall(const Statement& statement) {
  const host::SlotInfo& info = host::slots()[statement.slot];
  const std::string& name = info.name;
  const cga::DriverData data = driverDataOf(host_);
  const cga::GraphicsState& state = data.graphics;
  zoomBefore_ = state.zoom;
  const bool draws = info.clip != host::Clip::None;
  if (draws && data.display.openFlag != cga::kDisplayOpen) {
    diagnostics_.warn(
        Warning::DisplayClosed, statement.line,
        name + (opened_ ? " draws after CloseDisplay: the display is back in text mode, so the "
                          "drawing lands in text-mode memory and the pictures show it over the "
                          "text screen's bytes, in the text palette (draw before CloseDisplay, or "
                          "OpenDisplay again)"
                        : " draws before OpenDisplay: the display is still in text mode, so the "
                          "drawing lands in text-mode memory and the pictures show it over the "
                          "text screen's bytes, in the text palette (OpenDisplay 1 first)"));
  }
  const bool windowUnset = state.xmin == 0 && state.ymin == 0 && state.xmax == 0 && state.ymax == 0;
  if (draws && windowUnset) {
    diagnostics_.warn(Warning::ClipWindowUnset, statement.line,
                      name +
                          " draws while the clip window is still 0 0 0 0, as the driver "
                          "starts: only the point (0, 0) can be drawn (set a window first, "
                          "such as SetClipWindow 0 0 319 199)");
  }
  if (info.clip == host::Clip::WindowAtFactorOne && state.zoom != 1) {
    diagnostics_.warn(Warning::TextAtFactor, statement.line,
                      name + " draws nothing at zoom factor " + std::to_string(state.zoom) +
                          ": bitmap text is drawn at factor 1 only (SetScale 1 first, or "
                          "use stroke text such as DrawSizedTextAt)");
  }
  // While the window is 0 0 0 0 the warning above says why shapes miss it.
  if (!(draws && windowUnset)) {
    if (std::optional<NothingDrawn> nothing = whyNothingIsDrawn(statement, data)) {
      diagnostics_.warn(nothing->kind, statement.line, nothing->reason, statement.slot);
    }
  }
  if (statement.slot == kSetColour) checkColour(statement);
  if (!statement.raw) checkRecordSizes(statement, info);
}

// Host colours are 0 to 15, and the driver takes the low byte of the word.
void ScriptWarnings::checkColour(const Statement& statement) {
  const int32_t given = onlyNumber(statement);
  if (given >= 0 && given <= kLastHostColour) return;
  const int low = given & 0xFF;
  const std::string call = "SetColour " + std::to_string(given);
  diagnostics_.warn(
      Warning::ColourOutOfRange, statement.line,
      low > kLastHostColour
          ? call + " changes nothing: only its low byte counts, " + std::to_string(low) +
                ", and a code above 15 leaves the colour as it was (host colours are 0 to 15)"
          : call + " sets colour " + std::to_string(low) +
                ": only its low byte counts (host colours are 0 to 15)");
}

// A refused factor leaves the zoom factor as it was: say what would allow it.
void ScriptWarnings::checkScale(const Statement& statement) {
  const cga::DriverData data = driverDataOf(host_);
  const cga::GraphicsState& g = data.graphics;
  const auto asked = static_cast<int16_t>(onlyNumber(statement));
  if (g.zoom == asked) return;
  std::string why;
  if (asked < 1) {
    why = "factors below 1 are refused";
  } else {
    const int32_t needed = cga::ScaleTableSpan(asked, data.device.xExtent);
    const int32_t factor = (needed + data.device.xExtent - 1) / data.device.xExtent;
    const std::string opening = "OpenDisplay " + std::to_string(factor) + " or a larger factor";
    if (g.tableSegment == 0) {
      why = "no ScaleTable is held" +
            std::string(askedFactor_ == 1 ? " (OpenDisplay 1 takes none)"
                                          : " (FreeBuffers gave it back, or it could not be had)") +
            ": " + opening + " takes one";
    } else {
      why = "the ScaleTable held has " + std::to_string(g.tableEntries) + " entries and factor " +
            std::to_string(asked) + " needs " + std::to_string(needed) +
            ": close the display and open it with " + opening;
    }
  }
  diagnostics_.warn(Warning::ScaleRefused, statement.line,
                    "SetScale " + std::to_string(asked) + " is refused and the zoom factor stays " +
                        std::to_string(zoomBefore_) + ": " + why);
}

int ScriptWarnings::finish(bool trace) {
  if (lastClose_ == 0 || driverDataOf(host_).display.openFlag == cga::kDisplayOpen) return 0;
  const std::string shows =
      "the pictures show what text mode left in video memory, in the text palette (light cyan, "
      "light magenta, white), not the drawing; ";
  diagnostics_.warn(Warning::EndsClosed, lastClose_,
                    trace
                        ? "the trace ends with the display closed (CloseDisplay, call " +
                              std::to_string(lastClose_) + "): " + shows + "--calls " +
                              std::to_string(lastClose_ - 1) + " shows the screen before it"
                        : "the script ends with the display closed (CloseDisplay at line " +
                              std::to_string(lastClose_) + "): " + shows +
                              "end the script before CloseDisplay, or see each call's screen with "
                              "--png-each");
  return lastClose_;
}

// The records whose size their call's words give: a dot list and a bitmap.
void ScriptWarnings::checkRecordSizes(const Statement& statement, const host::SlotInfo& info) {
  using host::ArgKind;
  const auto input = [&](ArgKind kind) -> const host::Value& {
    return inputOf(statement, info, kind);
  };
  if (info.inputOf(ArgKind::DotList) >= 0) {
    const std::vector<uint8_t>& list = input(ArgKind::DotList).bytes;
    const auto count = static_cast<uint16_t>(input(ArgKind::DotCount).number);
    const size_t read = dotListBytesRead(count, list);
    if (read > list.size()) {
      diagnostics_.warn(Warning::DotListPastData, statement.line,
                        info.name + " count " + std::to_string(count) + " reads " +
                            std::to_string(read / cga::kDotBytes) + " points, but the list holds " +
                            std::to_string(list.size() / cga::kDotBytes) +
                            ": the driver reads on past the data");
    }
  }
  if (info.inputOf(ArgKind::Bitmap) >= 0) {
    const std::vector<uint8_t>& image = input(ArgKind::Bitmap).bytes;
    const BitmapSize size{word(input(ArgKind::BitmapRows)), word(input(ArgKind::BitmapRowBytes)),
                          word(input(ArgKind::LastColumn)), word(input(ArgKind::LastRow)),
                          static_cast<uint8_t>(input(ArgKind::Orientation).number)};
    const size_t read =
        bitmapBytesRead(size.rows, size.rowBytes, size.lastColumn, size.lastRow, size.orientation);
    if (read > image.size()) {
      diagnostics_.warn(Warning::BitmapPastData, statement.line,
                        info.name + " reads " + std::to_string(read) +
                            " bytes of image, but the script gave " + std::to_string(image.size()) +
                            ": the driver reads on past the data");
    }
    checkTurnedSize(statement.line, info.name, size);
  }
}

// The rows and bytes a row of a turned bitmap describe the image as drawn:
// a quarter turn (codes 1, 3, 5, 7) is H wide and W high.
void ScriptWarnings::checkTurnedSize(int line, const std::string& name, const BitmapSize& given) {
  const int code = orientationOf(given.orientation);
  const int w = given.lastColumn + 1;
  const int h = given.lastRow + 1;
  if (code == 0 || w < 1 || h < 1) return;
  const bool quarter = code % 2 == 1;
  const int rows = quarter ? w : h;
  const int rowBytes = quarter ? (h - 1) / 8 + 1 : (w - 1) / 8 + 1;
  if (given.rows == rows && given.rowBytes == rowBytes) return;
  const std::string size = std::to_string(w) + " x " + std::to_string(h);
  const std::string drawn = quarter ? std::to_string(h) + " x " + std::to_string(w) : size;
  diagnostics_.warn(Warning::TurnedBitmapSize, line,
                    name + " orientation " + std::to_string(code) + " draws the " + size +
                        " source as " + drawn + ": " + std::to_string(rows) + " rows of " +
                        std::to_string(rowBytes) + " bytes, but the call gives " +
                        std::to_string(given.rows) + " rows of " + std::to_string(given.rowBytes) +
                        " bytes");
}

void ScriptWarnings::afterCall(const Statement& statement, const host::Outcome* outcome) {
  if (statement.slot == kOpenDisplay) opened_ = true;
  if (statement.slot == kCloseDisplay) lastClose_ = statement.line;
  if ((statement.slot == kOpenDisplay || statement.slot == kAllocBuffers) && !statement.raw) {
    askedFactor_ = static_cast<uint16_t>(statement.inputs[0].number);
  }
  if (statement.slot == kSetScale) checkScale(statement);
  if (outcome == nullptr) return;
  const host::Output* status = outcome->find("status");
  if (status != nullptr && status->value != 0) {
    const std::string& name = host::slots()[statement.slot].name;
    diagnostics_.warn(Warning::StatusNonzero, statement.line,
                      name + " reported status " + std::to_string(status->value) + " (" +
                          statusMeaning(status->value) +
                          "): the driver holds fewer buffers than asked, and what needs them "
                          "draws nothing",
                      statement.slot);
  }
}

}  // namespace cgahost
