// Reading a trace that the tracing driver file wrote (CGATRACE.BIN, see
// docs/trace-format.md) and turning its calls into script statements, to
// replay or to write out as a script.
#pragma once

#include <cstdint>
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

// Reads the trace at path; reports a file that cannot be read or is no
// trace as an error (nullopt), and a trace cut short as a warning.
std::optional<Trace> readTraceFile(const std::string& path, Diagnostics& diagnostics);

}  // namespace cgahost
