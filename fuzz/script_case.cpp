/*
 * Turns cgahost scripts and recorded traces into fuzzer cases. Both entry points reduce their
 * input to statements and pass each one through the same conversion, which yields a call's words
 * and the records its pointers refer to. Script text that breaks a limit is refused with an
 * exception, while a trace that is too long is trimmed and the loss noted.
 */
#include "fuzz/script_case.hpp"

#include <stdexcept>

#include "cgahost/trace_file.hpp"
#include "host/slots.hpp"

namespace fuzz {
namespace {

constexpr uint16_t kFirstRecordOffset = 0x0100;

// A raw statement keeps its own words, and its records take their addresses from them. Otherwise
// addresses are handed out from 0200:0100 upward, starting afresh for each call.
Call ToCall(const cgahost::Statement& statement) {
  Call call;
  call.slot = statement.slot;
  if (statement.raw) {
    call.words = statement.words;
    const host::SlotInfo& info = host::slots()[static_cast<size_t>(statement.slot)];
    if (static_cast<int>(call.words.size()) != info.words) {
      throw std::runtime_error("line " + std::to_string(statement.line) + ": " + info.name +
                               " takes " + std::to_string(info.words) + " words");
    }
    // The loop indexes words without a bounds check, so it relies on the count check above.
    size_t word = 0;
    for (const host::ArgumentDecl& arg : info.args) {  // pointers given as words point anywhere
      if (arg.isPointer()) {
        Record r;
        r.raw = !arg.isOutput();
        r.output = arg.isOutput();
        r.size = arg.outputBytes();
        r.segment = call.words[word];
        r.offset = call.words[word + 1];
        call.records.push_back(r);
      }
      word += static_cast<size_t>(arg.words());
    }
    return call;
  }
  uint16_t next = kFirstRecordOffset;
  // Advances for numbers and input records only, since an output pointer takes no value from the
  // statement.
  size_t input = 0;
  for (const host::ArgumentDecl& arg : host::slots()[static_cast<size_t>(statement.slot)].args) {
    if (!arg.isPointer()) {
      call.words.push_back(static_cast<uint16_t>(statement.inputs[input++].number));
      continue;
    }
    Record r;
    r.segment = 0x0200;
    r.offset = next;
    r.output = arg.isOutput();
    r.size = arg.outputBytes();
    if (!r.output) r.bytes = statement.inputs[input++].bytes;
    // An output record has no bytes, so its size alone counts: 4 bytes at 0x0100 put the next
    // record at 0x0104. This must come before r is moved from.
    next = static_cast<uint16_t>(next + r.size + r.bytes.size());
    call.words.push_back(r.segment);
    call.words.push_back(r.offset);
    call.records.push_back(std::move(r));
  }
  return call;
}

}  // namespace

Case ScriptCase(std::string_view scriptText) {
  const cgahost::ParsedScript script = cgahost::parseScript(scriptText);
  if (!script.ok()) {
    const cgahost::ScriptError& e = script.errors.front();
    throw std::runtime_error("line " + std::to_string(e.line) + ": " + e.reason);
  }
  if (script.statements.size() > kMaxCalls) {
    throw std::runtime_error(std::to_string(script.statements.size()) +
                             " calls; an input holds at most " + std::to_string(kMaxCalls));
  }
  Case c;
  // ToCall can still throw here, for a raw call with the wrong number of words.
  for (const cgahost::Statement& s : script.statements) c.calls.push_back(ToCall(s));
  return c;
}

Case TraceCase(std::span<const uint8_t> traceBytes, std::vector<std::string>& notes) {
  const cgahost::Trace trace = cgahost::readTrace(traceBytes);
  if (trace.cutShort) notes.push_back(*trace.cutShort + "; the calls before it are taken");
  std::vector<cgahost::Statement> statements = cgahost::traceStatements(trace);
  if (statements.size() > kMaxCalls) {
    notes.push_back("the first " + std::to_string(kMaxCalls) + " of " +
                    std::to_string(statements.size()) + " calls are taken");
    statements.resize(kMaxCalls);
  }
  Case c;
  for (cgahost::Statement& s : statements) {
    // Cut before ToCall, which spaces the following records by these lengths.
    for (host::Value& v : s.inputs) {
      if (v.bytes.size() > kMaxRecordBytes) {
        notes.push_back("call " + std::to_string(s.line) + ": its record is cut to " +
                        std::to_string(kMaxRecordBytes) + " bytes");
        v.bytes.resize(kMaxRecordBytes);
      }
    }
    c.calls.push_back(ToCall(s));
  }
  return c;
}

}  // namespace fuzz
