// What cgahost says on standard error: errors, warnings (each kind once,
// with a count of its repeats at the end), and a progress line while a
// long run goes on at a terminal.
#pragma once

#include <bitset>
#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace cgahost {

enum class Warning {
  NoOutput,             // no option writes anything
  PictureOptionUnused,  // --scale or --colours without a picture to apply to
  EveryWithoutGif,      // --every without --gif
  ClipWindowUnset,      // drawing while the window is still 0 0 0 0
  TextAtFactor,         // bitmap text at a zoom factor other than 1
  StatusNonzero,        // OpenDisplay or AllocBuffers reported a failure
  DotListPastData,      // the count reads past the points the script gave
  BitmapPastData,       // the sizes read past the bytes the script gave
  TurnedBitmapSize,     // rows or bytes a row unlike those of the turned image
  TraceCutShort,        // a trace ends inside a call's record
  DisplayClosed,        // drawing before OpenDisplay or after CloseDisplay
  ScaleRefused,         // SetScale left the zoom factor as it was
  ColourOutOfRange,     // a SetColour code outside 0 to 15
  ReversedCorners,      // a rectangle whose corners are in the wrong order
  NegativeSize,         // a radius, width, size or count that draws nothing
  OutsideWindow,        // a shape wholly outside the clip window
  NothingDrawable,      // no point of the clip window can be drawn
  EndsClosed,           // the calls end with the display closed again
  Count,
};

enum class Verbosity { Warnings, Quiet };
enum class ProgressDisplay { Off, Terminal };

class Diagnostics {
 public:
  using Clock = std::chrono::steady_clock;

  // `source` names the script in messages about its lines.
  Diagnostics(std::ostream& err, std::string source, Verbosity verbosity, ProgressDisplay progress,
              std::function<Clock::time_point()> now = Clock::now);

  // "cgahost: text", "SOURCE: text" and "SOURCE:LINE: text".
  void error(const std::string& text);
  void sourceError(const std::string& text);
  void error(int line, const std::string& text);
  // "cgahost: warning: text", "SOURCE: warning: text" and "SOURCE:LINE:
  // warning: text", the first time a kind comes up (at a line: the first
  // time for its subject, such as the operation); nothing with
  // Verbosity::Quiet.
  void warn(Warning kind, const std::string& text);
  void sourceWarn(Warning kind, const std::string& text);
  void warn(Warning kind, int line, const std::string& text, int subject = -1);

  // "SOURCE:LINE: warning: the same warning came up N more times, the last
  // at line L" for each warning given at a line that came up again since,
  // in the order they were first given. Messages about a trace say "call"
  // where a script's say "line" (placeWord).
  // `said` is told the line of each, once it is said.
  void reportRepeats(const std::function<void(int line)>& said = {});
  void placeWord(std::string word) { placeWord_ = std::move(word); }

  // Shows "call DONE of TOTAL" once the run has taken a second, redrawn at
  // most ten times a second.
  void progress(size_t done, size_t total, int line);
  // Takes the progress line off the terminal (before other text, and at
  // the end).
  void clearProgress();

  const std::string& source() const { return source_; }

 private:
  void say(const std::string& line);
  bool firstTime(Warning kind);

  // A warning given at a line: its kind and subject, where it came up
  // first and last, and how often since.
  struct Given {
    Warning kind;
    int subject;
    int firstLine;
    int lastLine;
    size_t repeats;
  };

  std::ostream& err_;
  std::string source_;
  Verbosity verbosity_;
  ProgressDisplay progressDisplay_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_;
  Clock::time_point drawn_;
  bool progressShown_ = false;
  std::bitset<static_cast<size_t>(Warning::Count)> warned_;
  std::vector<Given> given_;  // first first
  std::string placeWord_ = "line";
};

}  // namespace cgahost
