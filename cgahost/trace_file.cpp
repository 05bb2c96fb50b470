/*
 * Decodes a binary trace into calls and turns each call into a Statement to replay or a line of
 * script text. Both entry points, readTrace for bytes in memory and TraceFile for a path, go
 * through Reader, readHeader and readCall, so they check the same things. A file that ends inside
 * a record is no error: the whole calls before it are kept and the place is noted in cutShort,
 * while a malformed record throws. TraceFile makes one pass to check and count, then rewinds, and
 * next() hands out calls one by one.
 */
#include "cgahost/trace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cgahost/script_file.hpp"
#include "frame/record_sizes.hpp"
#include "host/hex.hpp"
#include "host/slots.hpp"
#include "platform/real/trace_format.hpp"
#include "sim/bios.hpp"
#include "sim/memory.hpp"

namespace cgahost {
namespace {

using host::ArgKind;
using host::ArgumentDecl;
using host::SlotInfo;

// Reads little-endian numbers, and says how far it got when the bytes end:
// from bytes in memory, or from a file a piece at a time, so that a trace
// of any length takes the memory of its longest record.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, size_t at) : bytes_(bytes), size_(bytes.size()), at_(at) {}
  // The buffer starts empty and position 0 is taken to be where the descriptor stands, so the
  // descriptor must be at the start of the file.
  Reader(int fd, size_t size) : fd_(fd), size_(size) {}
  size_t at() const { return at_; }
  size_t left() const { return size_ - at_; }
  bool done() const { return at_ == size_; }
  // The callers ask only for bytes that left() says are there.
  uint16_t word() {
    // The low byte comes first: 34 12 gives 0x1234.
    const std::span<const uint8_t> w = take(2);
    return static_cast<uint16_t>(w[0] | w[1] << 8);
  }
  // Valid until the next read.
  std::span<const uint8_t> take(size_t n) {
    // Over a file, fill may move or reallocate the buffer, which is what ends the life of spans
    // handed out earlier. Positions count from the start of the trace, so base_ is subtracted to
    // index bytes_.
    if (fd_ >= 0) fill(n);
    const std::span<const uint8_t> part = bytes_.subspan(at_ - base_, n);
    at_ += n;
    return part;
  }

 private:
  // Has the buffer hold the n bytes from at_: what is not read yet moves
  // to its start, and the file is read on behind it.
  void fill(size_t n) {
    // Bytes already read from the file but not yet taken. With base_ 0, 262144 bytes buffered and
    // at_ 262140, a request for 10 finds 4 held: they move to the front, at least 6 more are read
    // behind them, and base_ becomes 262140.
    const size_t held = base_ + bytes_.size() - at_;
    if (held >= n) return;
    std::copy(buffer_.begin() + static_cast<ptrdiff_t>(at_ - base_),
              buffer_.begin() + static_cast<ptrdiff_t>(at_ - base_ + held), buffer_.begin());
    // Must follow the move, since resizing can cut off the old tail. The buffer grows past kChunk
    // only for a single request larger than that.
    buffer_.resize(std::max(n, kChunk));
    size_t got = held;
    // read may return less than asked, so it is repeated until n bytes are there; whatever it
    // gives beyond n is kept for later requests.
    while (got < n) {
      const ssize_t r = ::read(fd_, buffer_.data() + got, buffer_.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) throw TraceError(std::string("cannot read the trace: ") + std::strerror(errno));
      // The callers checked n against the size taken when the file was opened, so an end here
      // means that the file has become shorter since.
      if (r == 0) throw TraceError("the trace changed while it was read: it ended early");
      got += static_cast<size_t>(r);
    }
    base_ = at_;
    bytes_ = std::span<const uint8_t>(buffer_.data(), got);
  }

  static constexpr size_t kChunk = 256 * 1024;
  int fd_ = -1;
  std::vector<uint8_t> buffer_;
  std::span<const uint8_t> bytes_;
  size_t base_ = 0;  // the position of bytes_[0]
  size_t size_;
  size_t at_ = 0;
};

std::string hex(uint32_t value, int digits) {
  return "0x" + host::hex(value, digits);
}

std::string callPlace(size_t number, size_t offset) {
  return "call " + std::to_string(number) + " at byte " + std::to_string(offset);
}

// The first input record among the arguments, or null. A TraceCall has room for one record's
// bytes, and readCall uses this to tell whether a size and bytes follow the words.
const ArgumentDecl* inputRecordOf(const SlotInfo& info) {
  for (const ArgumentDecl& arg : info.args) {
    if (arg.isRecord()) return &arg;
  }
  return nullptr;
}

// Reads one record; returns nullopt with `cut` set when the bytes end in it.
std::optional<TraceCall> readCall(Reader& in, size_t number, std::optional<std::string>& cut) {
  TraceCall call;
  call.offset = in.at();
  const auto cutAfter = [&](const std::string& what, size_t has, size_t needs) {
    cut = callPlace(number, call.offset) + " is cut short: the file ends " + what + " (" +
          std::to_string(has) + " of " + std::to_string(needs) + " bytes)";
    return std::nullopt;
  };
  if (in.left() < 2) return cutAfter("in its slot word", in.left(), 2);
  call.slot = in.word();
  // Checked before the slot is used as an index into the table of slots.
  if (call.slot >= host::kSlotCount) {
    throw TraceError(callPlace(number, call.offset) + ": slot " + std::to_string(call.slot) +
                     " is no slot of the dispatch table (0 to 51)");
  }
  const SlotInfo& info = host::slots()[static_cast<size_t>(call.slot)];
  const size_t wordBytes = 2 * static_cast<size_t>(info.words);
  if (in.left() < wordBytes) {
    return cutAfter("in the words of " + info.name, in.left(), wordBytes);
  }
  for (int i = 0; i < info.words; ++i) call.words.push_back(in.word());
  if (inputRecordOf(info) == nullptr) return call;
  if (in.left() < 4) return cutAfter("in the record size of " + info.name, in.left(), 4);
  const uint32_t size = in.word() | static_cast<uint32_t>(in.word()) << 16;
  // Comes before the check for a cut, so that an impossible size is reported as an error and not
  // as a file that ends early. It also bounds how far Reader's buffer can grow.
  if (size > cga::kSegmentBytes) {
    throw TraceError(callPlace(number, call.offset) + ": " + info.name + " is given a record of " +
                     std::to_string(size) + " bytes, more than a call can read (" +
                     std::to_string(cga::kSegmentBytes) + ")");
  }
  if (in.left() < size) return cutAfter("in the record of " + info.name, in.left(), size);
  const std::span<const uint8_t> bytes = in.take(size);
  // Copied, because the span is only good until the next read.
  call.record.assign(bytes.begin(), bytes.end());
  return call;
}

// Where the call wrote through an output record pointed into video memory.
bool writesVideoMemory(const TraceCall& call, const SlotInfo& info) {
  size_t word = 0;
  for (const ArgumentDecl& arg : info.args) {
    if (arg.isOutput()) {
      const uint32_t at = sim::linear(call.words[word], call.words[word + 1]);
      if (at >= sim::kCgaMemory && at < sim::kCgaMemory + sim::kCgaMemorySize) return true;
    }
    word += static_cast<size_t>(arg.words());
  }
  return false;
}

// ---- Script text -------------------------------------------------------------

std::string bytesLiteral(std::span<const uint8_t> bytes) {
  std::string text = "x\"";
  char pair[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", bytes[i]);
    text += pair;
  }
  return text + "\"";
}

// Quotes and backslashes are tested first, because they also lie in the printable range that is
// copied as it stands. A byte outside that range becomes an escape, so 0A is written as \x0A.
std::string stringLiteral(std::span<const uint8_t> text) {
  std::string literal = "\"";
  char escape[8];
  for (uint8_t c : text) {
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += static_cast<char>(c);
    } else if (c >= 0x20 && c <= 0x7E) {
      literal += static_cast<char>(c);
    } else {
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      literal += escape;
    }
  }
  return literal + "\"";
}

// Pairs of bytes become signed decimal numbers, low byte first: FF FF 05 00 gives [-1 5]. An odd
// last byte would be left out, so recordLiteral must pass only whole dots.
std::string wordsLiteral(std::span<const uint8_t> bytes) {
  std::string text = "[";
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if (i != 0) text += ' ';
    text += std::to_string(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
  }
  return text + "]";
}

// The literal that places exactly these bytes for an argument of this kind.
std::string recordLiteral(ArgKind kind, const std::vector<uint8_t>& bytes) {
  switch (kind) {
    case ArgKind::PString:
    case ArgKind::MarkedPString:
      // The text form is used only if the length byte counts exactly the bytes behind it: 03 41 42
      // 43 becomes "ABC", while 02 41 42 43 stays in hex because text would lose the last byte.
      if (!bytes.empty() && bytes[0] + 1u == bytes.size()) {
        return stringLiteral(std::span(bytes).subspan(1));
      }
      break;
    case ArgKind::CString:
      // The first zero must also be the last byte: 41 42 00 becomes "AB", but 41 00 42 00 stays in
      // hex. The test for empty comes first because end() - 1 needs a byte to point at.
      if (!bytes.empty() && std::find(bytes.begin(), bytes.end(), 0) == bytes.end() - 1) {
        return stringLiteral(std::span(bytes).first(bytes.size() - 1));
      }
      break;
    case ArgKind::DotList:
      if (!bytes.empty() && bytes.size() % cga::kDotBytes == 0) return wordsLiteral(bytes);
      break;
    default:
      break;
  }
  return bytesLiteral(bytes);
}

// The word FFFF reads as -1 for an argument shown signed and as 65535 otherwise.
std::string numberText(const ArgumentDecl& arg, uint16_t word) {
  return arg.shown() == host::Shown::Signed ? std::to_string(static_cast<int16_t>(word))
                                            : std::to_string(word);
}

// The text counterpart of traceStatement, which makes the same choice between a raw call and a
// named one; a change to either belongs in both. A raw line keeps every word in hex, pointers
// included. A named line leaves output records out, but still steps over their words.
std::string statementText(const TraceCall& call) {
  const SlotInfo& info = host::slots()[static_cast<size_t>(call.slot)];
  std::string line;
  if (writesVideoMemory(call, info)) {
    line = "Call " + std::to_string(call.slot);
    for (uint16_t word : call.words) line += " " + hex(word, 4);
    return line + "  # " + info.name + ", writing into video memory";
  }
  line = info.name;
  size_t word = 0;
  for (const ArgumentDecl& arg : info.args) {
    if (arg.isRecord()) {
      line += " " + recordLiteral(arg.kind, call.record);
    } else if (!arg.isOutput()) {
      line += " " + numberText(arg, call.words[word]);
    }
    word += static_cast<size_t>(arg.words());
  }
  return line;
}

}  // namespace

bool isTrace(std::span<const uint8_t> bytes) {
  // The length is tested first, since std::equal would read past the end of a shorter input.
  return bytes.size() >= sizeof cga::trace::kSignature &&
         std::equal(std::begin(cga::trace::kSignature), std::end(cga::trace::kSignature),
                    bytes.begin());
}

namespace {

// The header, up to the first record; the bytes are a trace's from its
// start, of which `size` there are.
Trace readHeader(Reader& in, std::span<const uint8_t> start, size_t size) {
  if (size == 0) {
    throw TraceError(
        "the trace is empty: the tracing driver writes it when its buffer is full and at "
        "CloseDisplay and FreeBuffers, and the host made neither call");
  }
  if (!isTrace(start)) throw TraceError("not a trace (it does not begin with CGATRACE)");
  if (size < cga::trace::kHeaderBytes) throw TraceError("the trace's header is cut short");
  in.take(sizeof cga::trace::kSignature);
  Trace trace;
  trace.version = in.word();
  if (trace.version != cga::trace::kVersion) {
    throw TraceError("a trace of version " + std::to_string(trace.version) +
                     ", and this cgahost reads version " + std::to_string(cga::trace::kVersion));
  }
  trace.magic = in.word();
  const uint16_t noticeBytes = in.word();
  if (in.left() < noticeBytes) throw TraceError("the trace's header is cut short");
  const std::span<const uint8_t> notice = in.take(noticeBytes);
  trace.notice.assign(notice.begin(), notice.end());
  // Cuts the notice at the first line end or '$'. When none is found, find_first_of gives npos,
  // and erase would throw for a position past the end; std::min turns it into the size, where
  // erase removes nothing.
  trace.notice.erase(std::min(trace.notice.size(), trace.notice.find_first_of("\r\n$")));
  return trace;
}

}  // namespace

// Calls are numbered from 1 in messages, hence size() + 1. A record cut short sets cutShort and
// ends the loop, with the calls before it kept.
Trace readTrace(std::span<const uint8_t> bytes) {
  Reader in(bytes, 0);
  Trace trace = readHeader(in, bytes, bytes.size());
  while (!in.done()) {
    std::optional<TraceCall> call = readCall(in, trace.calls.size() + 1, trace.cutShort);
    if (!call) break;
    trace.calls.push_back(std::move(*call));
  }
  return trace;
}

// ---- TraceFile -----------------------------------------------------------------

struct TraceFile::Open {
  int fd = -1;
  std::unique_ptr<Reader> in;
  ~Open() {
    if (fd >= 0) ::close(fd);
  }
};

TraceFile::TraceFile(std::string path) : path_(std::move(path)) {
  rewind();
  // The first pass: every record checked, counted and dropped.
  TraceCall call;
  while (next(call)) {
  }
  // next() has counted the whole calls in read_, which the following rewind sets back to 0.
  calls_ = read_;
  rewind();
  // Set after the second rewind, because rewind replaces header_ with a freshly read one.
  // traceScriptHeader takes the note about an early end from this field.
  header_.cutShort = cutShortAtOpen_;
}

TraceFile::~TraceFile() = default;

void TraceFile::rewind() {
  open_ = std::make_unique<Open>();
  open_->fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (open_->fd < 0) throw TraceFileError(std::strerror(errno));
  struct stat info {};
  if (fstat(open_->fd, &info) != 0) throw TraceFileError(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw TraceFileError("it is a folder");
  if (!S_ISREG(info.st_mode) || whole_) {
    // A pipe or a device cannot be read twice: it is read whole, once.
    if (!whole_) {
      std::string error;
      std::optional<std::string> text = readWholeFile(path_, error);
      if (!text) throw TraceFileError(error);
      whole_.emplace(text->begin(), text->end());
    }
    open_->in = std::make_unique<Reader>(std::span<const uint8_t>(*whole_), 0);
    header_ = readHeader(*open_->in, *whole_, whole_->size());
    read_ = 0;
    return;
  }
  const auto size = static_cast<size_t>(info.st_size);
  uint8_t start[sizeof cga::trace::kSignature] = {};
  // pread leaves the descriptor's own position at 0. A plain read would move it, and Reader would
  // then miss the signature and misplace everything after it.
  const ssize_t got = ::pread(open_->fd, start, sizeof start, 0);
  open_->in = std::make_unique<Reader>(open_->fd, size);
  header_ = readHeader(*open_->in, std::span(start, got > 0 ? static_cast<size_t>(got) : 0), size);
  read_ = 0;
}

// Serves both the checking pass in the constructor and the caller's pass. `call` and read_ change
// only when a whole record was read, so read_ is the number of calls given since the last rewind.
bool TraceFile::next(TraceCall& call) {
  Reader& in = *open_->in;
  if (in.done()) return false;
  std::optional<std::string> cut;
  std::optional<TraceCall> got = readCall(in, read_ + 1, cut);
  if (cut) cutShortAtOpen_ = cut;
  if (!got) return false;
  call = std::move(*got);
  ++read_;
  return true;
}

Statement traceStatement(const TraceCall& call, int number) {
  const SlotInfo& info = host::slots()[static_cast<size_t>(call.slot)];
  Statement s;
  s.line = number;
  s.slot = call.slot;
  // The words are kept as traced here, so that the replayed call writes to the same place in video
  // memory.
  if (writesVideoMemory(call, info)) {
    s.raw = true;
    s.words = call.words;
    return s;
  }
  size_t word = 0;
  for (const ArgumentDecl& arg : info.args) {
    if (arg.isRecord()) {
      s.inputs.push_back(host::Value::record(call.record));
    } else if (!arg.isOutput()) {
      const uint16_t w = call.words[word];
      // The word FFFE becomes -2 for a signed argument and 65534 otherwise; both branches are
      // widened to int, so neither value is lost.
      s.inputs.push_back(
          host::Value::of(arg.shown() == host::Shown::Signed ? static_cast<int16_t>(w) : w));
    }
    word += static_cast<size_t>(arg.words());
  }
  return s;
}

std::vector<Statement> traceStatements(const Trace& trace) {
  std::vector<Statement> statements;
  for (size_t i = 0; i < trace.calls.size(); ++i) {
    statements.push_back(traceStatement(trace.calls[i], static_cast<int>(i + 1)));
  }
  return statements;
}

// The count is passed separately because the header of a TraceFile holds no calls.
std::string traceScriptHeader(const Trace& trace, size_t calls, const std::string& source) {
  // The names and the notice are the file's: any byte of them that could
  // end the comment line is written as an escape.
  std::string text = "# " + std::to_string(calls) + " calls traced in " + printable(source) +
                     " by " + printable(trace.notice) + " (trace version " +
                     std::to_string(trace.version) + ")\n";
  // The hint to use --magic is needed only when the driver was loaded with a word other than
  // kMagicColours.
  if (trace.magic != cga::kMagicColours) {
    text += "# loaded with magic word " + hex(trace.magic, 4) + ": run with --magic " +
            hex(trace.magic, 4) + "\n";
  }
  if (trace.cutShort) text += "# the trace ends early: " + *trace.cutShort + "\n";
  return text;
}

std::string traceScriptLine(const TraceCall& call) {
  return statementText(call) + "\n";
}

std::string traceScript(const Trace& trace, const std::string& source) {
  std::string text = traceScriptHeader(trace, trace.calls.size(), source);
  for (const TraceCall& call : trace.calls) text += traceScriptLine(call);
  return text;
}

// Only opening is covered by the handlers below: a later next() can still throw to the caller if
// the file changes. A TraceError already says what is wrong and is reported as it stands, while a
// TraceFileError holds just the reason and gets a prefix.
std::unique_ptr<TraceFile> openTraceFile(const std::string& path, Diagnostics& diagnostics) {
  try {
    auto trace = std::make_unique<TraceFile>(path);
    if (trace->cutShort()) {
      diagnostics.sourceWarn(Warning::TraceCutShort, *trace->cutShort() + "; the " +
                                                         std::to_string(trace->calls()) +
                                                         " calls before it are read");
    }
    return trace;
  } catch (const TraceFileError& e) {
    diagnostics.sourceError(std::string("cannot read the trace: ") + e.what());
  } catch (const TraceError& e) {
    diagnostics.sourceError(e.what());
  }
  return nullptr;
}

}  // namespace cgahost
