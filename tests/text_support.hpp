// Text through the dispatch table: string records built for the call, and
// reference strokes drawn move by move with DrawLineRel and MoveRel.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/slots.hpp"
#include "tests/drawing_support.hpp"

namespace cgatest {

class TextTest : public DrawingTest {
 protected:
  // A length-prefixed string operation: the record, then the numbers.
  host::Outcome PText(std::string_view op, std::string_view text,
                      std::initializer_list<int32_t> numbers) {
    return PBytes(op, host::encodeString(host::ArgKind::PString, text), numbers);
  }
  host::Outcome PBytes(std::string_view op, std::vector<uint8_t> record,
                       std::initializer_list<int32_t> numbers) {
    std::vector<host::Value> inputs{host::Value::record(std::move(record))};
    for (int32_t n : numbers) inputs.push_back(host::Value::of(n));
    return h().invoke(op, inputs);
  }
  // A NUL-terminated string operation: the maximum length, the bytes as
  // given (the caller ends them with a zero when it wants one), the numbers.
  host::Outcome CBytes(std::string_view op, int maxLength, std::vector<uint8_t> bytes,
                       std::initializer_list<int32_t> numbers) {
    std::vector<host::Value> inputs{host::Value::of(maxLength),
                                    host::Value::record(std::move(bytes))};
    for (int32_t n : numbers) inputs.push_back(host::Value::of(n));
    return h().invoke(op, inputs);
  }
  host::Outcome CText(std::string_view op, int maxLength, std::string_view text,
                      std::initializer_list<int32_t> numbers) {
    return CBytes(op, maxLength, host::encodeString(host::ArgKind::CString, text), numbers);
  }
  void Marker() { PBytes("DrawSizedTextAt", {0x00, 0xFF}, {0, 0, 1}); }
  bool LargeSymbolFlag() const { return DriverState().text.largeSymbolFlag != 0; }

  // Draws "d dx,dy; m dx,dy; ..." from (x, y), each move times m, as the
  // host would with DrawLineRel and MoveRel; returns the pen's last point.
  Pixel Moves(int x, int y, std::string_view moves, int m) {
    Op("MoveTo", {x, y});
    Pixel pen{x, y};
    for (const std::string& move : Split(moves)) {
      char kind = 0;
      int dx = 0, dy = 0;
      if (std::sscanf(move.c_str(), " %c %d,%d", &kind, &dx, &dy) != 3) {
        ADD_FAILURE() << "bad move " << move;
        continue;
      }
      Op(kind == 'd' ? "DrawLineRel" : "MoveRel", {dx * m, dy * m});
      pen = {pen.x + dx * m, pen.y + dy * m};
    }
    return pen;
  }

  static std::vector<std::string> Split(std::string_view moves) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < moves.size()) {
      size_t end = moves.find(';', start);
      if (end == std::string_view::npos) end = moves.size();
      parts.emplace_back(moves.substr(start, end - start));
      start = end + 1;
    }
    return parts;
  }
};

}  // namespace cgatest
