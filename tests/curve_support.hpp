// Helpers for the curve and wide-line tests: the frame as row spans, frames
// drawn by a list of operations for comparison, and SaveBuffer's bytes.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/drawing_support.hpp"

namespace cgatest {

// "row: first-last" for every screen row with lit pixels, where first and
// last are its leftmost and rightmost lit columns.
inline std::string RowSpans(const Frame& frame) {
  std::string s;
  for (int y = 0; y < 200; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < 320; ++x) {
      if (PixelAt(frame, x, y) == 0) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first >= 0)
      s += std::to_string(y) + ": " + std::to_string(first) + "-" + std::to_string(last) + "\n";
  }
  return s;
}

struct Call {
  std::string name;
  std::vector<int32_t> args;
};

class CurveTest : public DrawingTest {
 protected:
  host::Outcome Run(const Call& c) {
    std::vector<host::Value> values;
    for (int32_t n : c.args) values.push_back(host::Value::of(n));
    return h().invoke(c.name, values);
  }
  // The screen after clearing it and making the calls in order, and its frame.
  Screen Shown(const std::vector<Call>& calls) {
    ClearFrame();
    for (const Call& c : calls) Run(c);
    return Shot();
  }
  Frame Drawn(const std::vector<Call>& calls) { return Shown(calls).bytes; }
  uint16_t SaveSegment() const { return DriverState().device.saveBuffer.segment; }
  std::vector<uint8_t> SaveBytes() {
    std::vector<uint8_t> bytes(16384);
    pc().memory().readBytes(sim::linear(SaveSegment(), 0), bytes);
    return bytes;
  }
  void FillSaveBuffer(uint8_t value) {
    pc().memory().fill(sim::linear(SaveSegment(), 0), 16384, value);
  }
  // Entry i of SpanTable: smallest and largest x.
  std::pair<int, int> SpanEntry(int i) {
    const sim::Memory& m = pc().memory();
    return {static_cast<int16_t>(m.read16(SaveSegment(), static_cast<uint16_t>(4 * i))),
            static_cast<int16_t>(m.read16(SaveSegment(), static_cast<uint16_t>(4 * i + 2)))};
  }
  // Every lit pixel lies in the device rectangle, bounds included.
  bool LitWithin(int x1, int y1, int x2, int y2) {
    for (const Pixel& p : Lit()) {
      if (p.x < x1 || p.x > x2 || p.y < y1 || p.y > y2) return false;
    }
    return true;
  }
};

}  // namespace cgatest
