// What the page does with the driver: reads a script or a trace with
// cgahost's readers, makes its calls on the native driver with cgahost's
// runner and warnings, and keeps the screen after a chosen number of
// calls (and before the last of them) to show.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "cgahost/frame_picture.hpp"
#include "cgahost/palette.hpp"
#include "cgahost/script.hpp"
#include "state/graphics_state.hpp"

namespace cgaweb {

// An error or a warning as cgahost words it ("SOURCE:LINE: ..."), with the
// line (a trace's call number) it names; 0 when it names none.
struct Message {
  int line = 0;
  std::string text;
  bool warning = false;
};

struct Opened {
  bool ok = false;
  std::vector<Message> messages;
  size_t calls = 0;
  std::string script;  // a trace's calls as the script cgahost trace-to-script writes
  int lineOffset = 0;  // lines of that script before its first call
};

// One call as it ran: what cgahost prints for it (the driver's console
// text, the result line, band rows) and the warnings it gave.
struct CallRecord {
  int line = 0;
  int slot = 0;
  std::string printed;
  std::vector<std::string> warnings;
  std::string error;  // for the call that stopped the run
};

struct RunResult {
  std::string loadText;  // printed at load
  std::vector<CallRecord> calls;
  std::vector<Message> messages;
  size_t made = 0;  // calls that ran cleanly
  size_t step = 0;  // the calls the screen shows
};

// The screen after `step` calls and before the last of them.
struct Step {
  size_t step = 0;
  cgahost::Frame before{};
  cgahost::Frame after{};
  uint8_t colourSelectBefore = 0;
  uint8_t colourSelectAfter = 0;
  cga::GraphicsState graphics{};
};

// A device pixel of the shown screen and the world points that map onto it.
struct PixelInfo {
  int value = 0;
  int32_t worldX = 0, worldY = 0;  // the lowest; a zoomed-out pixel covers `factor` of each
  int factor = 1;
  bool inClipWindow = false;
};

class PageSession {
 public:
  PageSession();
  ~PageSession();

  // Reads the calls to make; nothing runs yet.
  Opened openScript(const std::string& source, const std::string& text);
  Opened openTrace(const std::string& name, std::span<const uint8_t> bytes);

  // Loads the driver afresh and makes the calls up to `step` (all of them
  // with `all`), keeping the screen after `step` calls.
  RunResult run(size_t step, bool all);
  const Step& shown() const { return shown_; }

  PixelInfo pixel(int x, int y) const;
  // The screen shown as RGBA bytes, 320 x 200 (the page enlarges it).
  std::vector<uint8_t> rgba(cgahost::Intensity intensity) const;
  // The pixels whose value the last shown call changed: one byte a pixel.
  std::vector<uint8_t> changedPixels(size_t& count) const;
  std::vector<uint8_t> png(int scale, cgahost::Intensity intensity) const;
  // The run as cgahost's --gif writes it; throws std::runtime_error when a
  // call fails or the picture cannot be made.
  std::vector<uint8_t> gif(int scale, cgahost::Intensity intensity);

 private:
  struct Machine;
  std::unique_ptr<Machine> start(std::vector<Message>& messages, std::string& loadText);

  std::string source_;
  std::vector<cgahost::Statement> statements_;
  uint16_t magic_ = 0;
  bool trace_ = false;  // the calls are a trace's
  Step shown_;
};

}  // namespace cgaweb
