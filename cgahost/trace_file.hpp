// Reading a trace that the tracing driver file wrote (CGATRACE.BIN, see
// docs/trace-format.md) and turning its calls into script statements, to
// replay or to write out as a script.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "cgahost/diagnostics.hpp"
#include "cgahost/script.hpp"

namespace cgahost {

class TraceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One call as the driver received it.
struct TraceCall {
  size_t offset = 0;  // of its record in the file
  int slot = 0;
  std::vector<uint16_t> words;  // as pushed, pointers as the host gave them
  std::vector<uint8_t> record;  // the input record's bytes, for a slot handed one
};

struct Trace {
  uint16_t version = 0;
  uint16_t magic = 0;  // the load record's magic word
  std::string notice;  // of the driver that wrote it, without the line end and '$'
  std::vector<TraceCall> calls;
  // Set when the file ends inside a record: which, where, and how much of it is there.
  std::optional<std::string> cutShort;
};

// Whether the bytes begin as a trace does.
bool isTrace(std::span<const uint8_t> bytes);

// Reads every whole record. Throws TraceError for a file that is no trace,
// of another version or whose header is cut short, and for a record that
// names no slot or a record size no call reads (the message gives the
// call's number and its byte offset).
Trace readTrace(std::span<const uint8_t> bytes);

// Call n as a statement whose line is n (counted from 1): a named operation
// with its numbers and record bytes, whose output records the host
// supplies; or a raw call with the words as traced when an output record
// pointed into video memory, where what the call wrote shows.
Statement traceStatement(const TraceCall& call, int number);
std::vector<Statement> traceStatements(const Trace& trace);

// The trace as a script a user can read, edit and run: a comment naming
// the trace and its driver, then one line a call.
std::string traceScript(const Trace& trace, const std::string& source);
// The comment that heads it, for a trace of `calls` calls, and a call's line.
std::string traceScriptHeader(const Trace& trace, size_t calls, const std::string& source);
std::string traceScriptLine(const TraceCall& call);

// The trace file cannot be read.
class TraceFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A trace file read a call at a time, so that a trace of any length takes
// the memory of its longest record. Opening it reads it once through:
// every record is checked then (throwing TraceError as readTrace does) and
// counted; next() then gives the calls from the first.
class TraceFile {
 public:
  // Throws TraceFileError when the file cannot be read, and TraceError
  // when it is no trace. A pipe or a device is read whole.
  explicit TraceFile(std::string path);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // The header's fields and where the trace is cut short; its calls are
  // not held.
  const Trace& header() const { return header_; }
  size_t calls() const { return calls_; }
  // Where the trace ends inside a record, found by the first pass.
  const std::optional<std::string>& cutShort() const { return cutShortAtOpen_; }
  // The next call, false after the last whole one; throws TraceError or
  // TraceFileError if the file changed since it was opened.
  bool next(TraceCall& call);
  size_t read() const { return read_; }

 private:
  struct Open;
  void rewind();

  std::string path_;
  std::unique_ptr<Open> open_;
  Trace header_;
  size_t calls_ = 0;
  size_t read_ = 0;
  std::optional<std::string> cutShortAtOpen_;
  std::optional<std::vector<uint8_t>> whole_;  // a trace that is no regular file
};

// Opens the trace at path; reports a file that cannot be read or is no
// trace as an error (null), and a trace cut short as a warning.
std::unique_ptr<TraceFile> openTraceFile(const std::string& path, Diagnostics& diagnostics);

}  // namespace cgahost
