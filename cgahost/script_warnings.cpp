#include "cgahost/script_warnings.hpp"

#include <array>
#include <string>
#include <string_view>

#include "cgahost/driver_state.hpp"
#include "frame/record_sizes.hpp"
#include "host/slots.hpp"

namespace cgahost {
namespace {

// Operations that draw into the clip window (others, like the banner and
// the cursor, are not cut by it).
bool drawsInTheWindow(std::string_view name) {
  return name.starts_with("Draw") || name == "FillRect" || name == "EraseRect" ||
         name == "InvertRect";
}

// The 8 x 8 font: drawn at zoom factor 1 only.
constexpr std::array<std::string_view, 4> kBitmapText = {"DrawTextAt", "DrawTextRel", "DrawCTextAt",
                                                         "DrawCTextRel"};

bool isBitmapText(std::string_view name) {
  for (std::string_view text : kBitmapText) {
    if (name == text) return true;
  }
  return false;
}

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
  const std::string& name = host::slots()[statement.slot].name;
  if (drawsInTheWindow(name)) {
    const cga::GraphicsState state = driverDataOf(host_).graphics;
    if (state.xmin == 0 && state.ymin == 0 && state.xmax == 0 && state.ymax == 0) {
      diagnostics_.warn(Warning::ClipWindowUnset, statement.line,
                        name +
                            " draws while the clip window is still 0 0 0 0, as the driver "
                            "starts: only the point (0, 0) can be drawn (set a window first, "
                            "such as SetClipWindow 0 0 319 199)");
    }
  }
  if (isBitmapText(name)) {
    const int zoom = driverDataOf(host_).graphics.zoom;
    if (zoom != 1) {
      diagnostics_.warn(Warning::TextAtFactor, statement.line,
                        name + " draws nothing at zoom factor " + std::to_string(zoom) +
                            ": bitmap text is drawn at factor 1 only (SetScale 1 first, or "
                            "use stroke text such as DrawSizedTextAt)");
    }
  }
  if (!statement.raw) checkRecordSizes(statement, name);
}

void ScriptWarnings::checkRecordSizes(const Statement& statement, const std::string& name) {
  const std::vector<host::Value>& in = statement.inputs;
  if (name == "DrawDotList") {
    const auto count = static_cast<uint16_t>(in[0].number);
    const size_t read = dotListBytesRead(count, in[1].bytes);
    if (read > in[1].bytes.size()) {
      diagnostics_.warn(Warning::DotListPastData, statement.line,
                        "DrawDotList count " + std::to_string(count) + " reads " +
                            std::to_string(read / cga::kDotBytes) + " points, but the list holds " +
                            std::to_string(in[1].bytes.size() / cga::kDotBytes) +
                            ": the driver reads on past the data");
    }
  } else if (name == "DrawBitmapRel") {
    const size_t read = bitmapBytesRead(word(in[1]), word(in[2]), word(in[5]), word(in[6]),
                                        static_cast<uint8_t>(in[7].number));
    if (read > in[0].bytes.size()) {
      diagnostics_.warn(
          Warning::BitmapPastData, statement.line,
          "DrawBitmapRel reads " + std::to_string(read) + " bytes of image, but the script gave " +
              std::to_string(in[0].bytes.size()) + ": the driver reads on past the data");
    }
    checkTurnedSize(statement);
  }
}

// The rows and bytes a row of a turned bitmap describe the image as drawn:
// a quarter turn (codes 1, 3, 5, 7) is H wide and W high.
void ScriptWarnings::checkTurnedSize(const Statement& statement) {
  const std::vector<host::Value>& in = statement.inputs;
  const int code = orientationOf(static_cast<uint8_t>(in[7].number));
  const int w = word(in[5]) + 1;
  const int h = word(in[6]) + 1;
  if (code == 0 || w < 1 || h < 1) return;
  const bool quarter = code % 2 == 1;
  const int rows = quarter ? w : h;
  const int rowBytes = quarter ? (h - 1) / 8 + 1 : (w - 1) / 8 + 1;
  if (word(in[1]) == rows && word(in[2]) == rowBytes) return;
  const std::string size = std::to_string(w) + " x " + std::to_string(h);
  const std::string drawn = quarter ? std::to_string(h) + " x " + std::to_string(w) : size;
  diagnostics_.warn(Warning::TurnedBitmapSize, statement.line,
                    "DrawBitmapRel orientation " + std::to_string(code) + " draws the " + size +
                        " source as " + drawn + ": " + std::to_string(rows) + " rows of " +
                        std::to_string(rowBytes) + " bytes, but the call gives " +
                        std::to_string(word(in[1])) + " rows of " + std::to_string(word(in[2])) +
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
