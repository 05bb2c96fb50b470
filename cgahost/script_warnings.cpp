#include "cgahost/script_warnings.hpp"

#include <string>

#include "cgahost/driver_state.hpp"
#include "frame/record_sizes.hpp"
#include "host/slots.hpp"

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
  if (info.clip != host::Clip::None) {
    const cga::GraphicsState state = driverDataOf(host_).graphics;
    if (state.xmin == 0 && state.ymin == 0 && state.xmax == 0 && state.ymax == 0) {
      diagnostics_.warn(Warning::ClipWindowUnset, statement.line,
                        name +
                            " draws while the clip window is still 0 0 0 0, as the driver "
                            "starts: only the point (0, 0) can be drawn (set a window first, "
                            "such as SetClipWindow 0 0 319 199)");
    }
  }
  if (info.clip == host::Clip::WindowAtFactorOne) {
    const int zoom = driverDataOf(host_).graphics.zoom;
    if (zoom != 1) {
      diagnostics_.warn(Warning::TextAtFactor, statement.line,
                        name + " draws nothing at zoom factor " + std::to_string(zoom) +
                            ": bitmap text is drawn at factor 1 only (SetScale 1 first, or "
                            "use stroke text such as DrawSizedTextAt)");
    }
  }
  if (!statement.raw) checkRecordSizes(statement, info);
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
  if (outcome == nullptr) return;
  const host::Output* status = outcome->find("status");
  if (status != nullptr && status->value != 0) {
    const std::string& name = host::slots()[statement.slot].name;
    diagnostics_.warn(Warning::StatusNonzero, statement.line,
                      name + " reported status " + std::to_string(status->value) + " (" +
                          statusMeaning(status->value) +
                          "): the driver holds fewer buffers than asked, and what needs them "
                          "draws nothing");
  }
}

}  // namespace cgahost
