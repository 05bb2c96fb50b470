/*
 * Writes messages to one stream and keeps a progress line that is redrawn in place from getting
 * mixed into them. Every message goes through say, which takes the progress line off first; text
 * written to the stream directly would land on a half-drawn line. Warnings without a line are
 * remembered by kind in a bit set, those at a line by kind and subject in a list, and
 * reportRepeats later turns that list's counts into summaries.
 */
#include "cgahost/diagnostics.hpp"

namespace cgahost {
namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr const char* kEraseLine = "\r\x1b[K";

}  // namespace

// The start time comes from now_, so now_ must stay declared before start_, and start_ before
// drawn_: members are initialised in the order of their declaration.
Diagnostics::Diagnostics(std::ostream& err, std::string source, Verbosity verbosity,
                         ProgressDisplay progress, std::function<Clock::time_point()> now)
    : err_(err),
      source_(std::move(source)),
      verbosity_(verbosity),
      progressDisplay_(progress),
      now_(std::move(now)),
      start_(now_()),
      drawn_(start_) {}

void Diagnostics::say(const std::string& line) {
  clearProgress();
  err_ << line << '\n' << std::flush;
}

void Diagnostics::error(const std::string& text) {
  say("cgahost: " + text);
}

void Diagnostics::sourceError(const std::string& text) {
  say(source_ + ": " + text);
}

void Diagnostics::error(int line, const std::string& text) {
  say(source_ + ":" + std::to_string(line) + ": " + text);
}

bool Diagnostics::firstTime(Warning kind) {
  const auto index = static_cast<size_t>(kind);
  if (verbosity_ == Verbosity::Quiet || warned_.test(index)) return false;
  warned_.set(index);
  return true;
}

void Diagnostics::warn(Warning kind, const std::string& text) {
  if (firstTime(kind)) say("cgahost: warning: " + text);
}

void Diagnostics::sourceWarn(Warning kind, const std::string& text) {
  if (firstTime(kind)) say(source_ + ": warning: " + text);
}

void Diagnostics::warn(Warning kind, int line, const std::string& text, int subject) {
  if (verbosity_ == Verbosity::Quiet) return;
  for (Given& given : given_) {
    if (given.kind == kind && given.subject == subject) {
      ++given.repeats;
      given.lastLine = line;
      return;
    }
  }
  given_.push_back({kind, subject, line, line, 0});
  say(source_ + ":" + std::to_string(line) + ": warning: " + text);
}

void Diagnostics::reportRepeats(const std::function<void(int line)>& said) {
  for (Given& given : given_) {
    if (given.repeats == 0) continue;
    const std::string times =
        given.repeats == 1 ? "once more" : std::to_string(given.repeats) + " more times";
    say(source_ + ":" + std::to_string(given.firstLine) + ": warning: the same warning came up " +
        times + ", the last at " + placeWord_ + " " + std::to_string(given.lastLine));
    // Clearing the count but keeping the entry lets a later call report just what came up since,
    // still against the first line.
    given.repeats = 0;
    if (said) said(given.firstLine);
  }
}

void Diagnostics::progress(size_t done, size_t total, int line) {
  if (progressDisplay_ == ProgressDisplay::Off) return;
  const Clock::time_point now = now_();
  // With no line on show the redraw interval is not applied, so after a message the line comes
  // back at the next call.
  if (now - start_ < kQuietStart || (progressShown_ && now - drawn_ < kRedrawEvery)) return;
  drawn_ = now;
  progressShown_ = true;
  const size_t percent = total == 0 ? 100 : done * 100 / total;
  err_ << '\r' << "cgahost: call " << done << " of " << total << " (line " << line << "), "
       << percent << "%"
       << "\x1b[K" << std::flush;
}

void Diagnostics::clearProgress() {
  if (!progressShown_) return;
  progressShown_ = false;
  err_ << kEraseLine << std::flush;
}

}  // namespace cgahost
