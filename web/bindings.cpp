// The module the page loads: PageSession, the operations with their
// reference text and the example scripts, as JavaScript values.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cgahost/help_text.hpp"
#include "cgahost/operation_help.hpp"
#include "cgahost/script.hpp"
#include "cgahost/trace_file.hpp"
#include "host/slots.hpp"
#include "web/page_session.hpp"

namespace cgaweb {
namespace {

using emscripten::val;

// The session is made on the first call and shared by the functions below. What openScript or
// openTrace stores is what run replays, and what run leaves is what picture, changes, pixel and
// png read.
PageSession& session() {
  static PageSession* s = new PageSession;  // lives as long as the page
  return *s;
}

// The page must get its own copy: typed_memory_view only points into the module's heap, and such a
// view goes stale once the vector is freed or the heap grows.
val bytesOf(const std::vector<uint8_t>& bytes) {
  return val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(), bytes.data()))
      .call<val>("slice");
}

// Any other name, an empty one included, falls back to AsSelected rather than failing.
cgahost::Intensity intensityOf(const std::string& name) {
  if (name == "bright") return cgahost::Intensity::Bright;
  if (name == "dim") return cgahost::Intensity::Dim;
  return cgahost::Intensity::AsSelected;
}

// Keeps the order in which the messages were added. A line of 0 marks a message that belongs to no
// line.
val messagesOf(const std::vector<Message>& messages) {
  val list = val::array();
  for (const Message& m : messages) {
    val item = val::object();
    item.set("line", m.line);
    item.set("text", m.text);
    item.set("warning", m.warning);
    list.call<void>("push", item);
  }
  return list;
}

// Only openTrace fills script and lineOffset, and only when it succeeds; otherwise they hold
// Opened's defaults.
val openedOf(const Opened& opened) {
  val result = val::object();
  result.set("ok", opened.ok);
  result.set("messages", messagesOf(opened.messages));
  // Counts cross over as doubles, so the page gets ordinary numbers.
  result.set("calls", static_cast<double>(opened.calls));
  result.set("script", opened.script);
  result.set("lineOffset", opened.lineOffset);
  return result;
}

val operations() {
  val list = val::array();
  for (const host::SlotInfo& info : host::slots()) {
    val op = val::object();
    op.set("slot", info.slot);
    op.set("name", info.name);
    op.set("arguments", cgahost::argumentSummary(info.slot));
    op.set("reference", cgahost::operationHelp(info.slot));
    list.call<void>("push", op);
  }
  return list;
}

// The example scripts built into the module, the demo drawing first.
val examples() {
  std::vector<std::filesystem::path> paths;
  // The iterator throws if the directory is missing, and it gives its entries in no fixed order,
  // hence the sort below.
  for (const auto& entry : std::filesystem::directory_iterator("/examples")) {
    if (entry.path().extension() == ".cgs") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
    // False sorts before true, so the file with the stem "demo" has the smallest pair and comes
    // first; the rest follow by path.
    return std::pair(a.stem() != "demo", a) < std::pair(b.stem() != "demo", b);
  });
  val list = val::array();
  for (const std::filesystem::path& path : paths) {
    std::ostringstream text;
    // A file that is empty or cannot be opened inserts nothing and gives an empty text.
    text << std::ifstream(path, std::ios::binary).rdbuf();
    val example = val::object();
    example.set("name", path.filename().string());
    example.set("text", text.str());
    list.call<void>("push", example);
  }
  return list;
}

// The operation a script line names, for its reference; empty for none.
std::string operationOnLine(const std::string& line) {
  // The line is parsed as a script of its own, so a complete statement is recognised by the same
  // rules as in a real script.
  const cgahost::ParsedScript parsed = cgahost::parseScript(line);
  if (!parsed.statements.empty()) {
    return host::slots()[static_cast<size_t>(parsed.statements[0].slot)].name;
  }
  // A line still being written: its first word, when that is an operation.
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  // For "  abc 1" start is 2 and end is 5, which gives "abc". When nothing follows the word, end
  // is npos and substr takes the rest of the line.
  const size_t end = line.find_first_of(" \t#", start);
  const host::SlotInfo* info = host::findSlot(line.substr(start, end - start));
  return info != nullptr ? info->name : std::string();
}

bool isTrace(const val& bytes) {
  return cgahost::isTrace(emscripten::convertJSArrayToNumberVector<uint8_t>(bytes));
}

// This replaces the session's statements but not the picture shown, which stays that of the last
// run until run is called again.
val openScript(const std::string& source, const std::string& text) {
  return openedOf(session().openScript(source, text));
}

val openTrace(const std::string& name, const val& bytes) {
  // The vector has to outlive the call below, since PageSession::openTrace takes only a span of
  // it.
  const std::vector<uint8_t> data = emscripten::convertJSArrayToNumberVector<uint8_t>(bytes);
  return openedOf(session().openTrace(name, data));
}

// The step must be a whole number from 0 up; one past the last statement is cut back by
// PageSession::run. The calls list is filled only when all is true.
val run(double step, bool all) {
  const RunResult r = session().run(static_cast<size_t>(step), all);
  val result = val::object();
  result.set("loadText", r.loadText);
  result.set("messages", messagesOf(r.messages));
  result.set("made", static_cast<double>(r.made));
  // This can be lower than the step asked for, when the run stopped early or there are fewer
  // calls.
  result.set("step", static_cast<double>(r.step));
  val calls = val::array();
  for (const CallRecord& c : r.calls) {
    val call = val::object();
    call.set("line", c.line);
    call.set("name", host::slots()[static_cast<size_t>(c.slot)].name);
    call.set("printed", c.printed);
    val warnings = val::array();
    for (const std::string& w : c.warnings) warnings.call<void>("push", w);
    call.set("warnings", warnings);
    // Empty except on the call that stopped the run, which is then the last in the list.
    call.set("error", c.error);
    calls.call<void>("push", call);
  }
  result.set("calls", calls);
  return result;
}

// The colour choice is applied here and not in run, so the page can switch it without replaying
// anything.
val picture(const std::string& colours) {
  val result = val::object();
  result.set("width", cgahost::kScreenWidth);
  result.set("height", cgahost::kScreenHeight);
  result.set("rgba", bytesOf(session().rgba(intensityOf(colours))));
  return result;
}

val changes() {
  size_t count = 0;
  const std::vector<uint8_t> mask = session().changedPixels(count);
  const Step& shown = session().shown();
  val result = val::object();
  result.set("mask", bytesOf(mask));
  result.set("count", static_cast<double>(count));
  // The mask compares pixel values, so a new colour selection that repaints the screen without
  // touching a value has to be reported separately.
  result.set("coloursChanged", shown.colourSelectBefore != shown.colourSelectAfter);
  return result;
}

// A point outside the screen gives PixelInfo's defaults, not an error.
val pixel(int x, int y) {
  const PixelInfo p = session().pixel(x, y);
  val result = val::object();
  result.set("value", p.value);
  result.set("worldX", p.worldX);
  result.set("worldY", p.worldY);
  result.set("factor", p.factor);
  result.set("inClipWindow", p.inClipWindow);
  return result;
}

// A file to download, or the reason it cannot be made.
template <class Make>
val fileOf(Make make) {
  // The result has either bytes or error, never both. Catching here turns a C++ exception into
  // text the page can show.
  val result = val::object();
  try {
    result.set("bytes", bytesOf(make()));
  } catch (const std::exception& error) {
    result.set("error", std::string(error.what()));
  }
  return result;
}

// The lambda delays the work until fileOf is inside its try block. The file shows the step of the
// last run.
val png(int scale, const std::string& colours) {
  return fileOf([&] { return session().png(scale, intensityOf(colours)); });
}

// Unlike png, this replays the statements from the start, whatever step is shown.
val gif(int scale, const std::string& colours) {
  return fileOf([&] { return session().gif(scale, intensityOf(colours)); });
}

}  // namespace
}  // namespace cgaweb

// The strings are the names the page calls, so changing one breaks its callers, while the C++
// functions can be renamed freely.
EMSCRIPTEN_BINDINGS(cgaweb) {
  emscripten::function("operations", &cgaweb::operations);
  emscripten::function("examples", &cgaweb::examples);
  emscripten::function("operationOnLine", &cgaweb::operationOnLine);
  emscripten::function("isTrace", &cgaweb::isTrace);
  emscripten::function("openScript", &cgaweb::openScript);
  emscripten::function("openTrace", &cgaweb::openTrace);
  emscripten::function("run", &cgaweb::run);
  emscripten::function("picture", &cgaweb::picture);
  emscripten::function("changes", &cgaweb::changes);
  emscripten::function("pixel", &cgaweb::pixel);
  emscripten::function("png", &cgaweb::png);
  emscripten::function("gif", &cgaweb::gif);
}
