/*
 * Answers help requests about operations and topics. helpFor takes what the user typed and tries
 * it as an operation name, a slot number and a topic, in that order. Operation pages are put
 * together from the slot table's argument declarations and end with the matching part of the
 * reference document; topic pages are either texts held here or sections of that document. kTopics
 * ties these together: it serves the topic list, the lookup, the suggestions and the
 * cross-references in the document's text.
 */
#include "cgahost/operation_help.hpp"

#include <algorithm>
#include <cctype>

#include "cgahost/plain_text.hpp"
#include "cgahost/script.hpp"
#include "host/slot_reference.hpp"
#include "host/slots.hpp"

namespace cgahost {
namespace {

using host::ArgKind;
using host::Shown;

// The operations as a user looks for them.
struct Group {
  const char* title;
  // Names as the slot table spells them; operationList looks each one up and uses the result
  // unchecked.
  std::vector<const char*> operations;
};

// The order here is the order on the screen. operationList shows only what is named here, so a new
// slot needs an entry to appear. The list is built once, at the first call.
const std::vector<Group>& groups() {
  static const std::vector<Group> all = {
      {"Display and memory",
       {"OpenDisplay", "CloseDisplay", "AllocBuffers", "FreeBuffers", "GetSaveBuffer",
        "GetScreenLimits", "ShowBanner"}},
      {"Colours and write modes",
       {"SetColour", "GetColour", "SetPaintMode", "SetXorMode", "SetHighlightMode"}},
      {"Coordinates: window, origin, zoom and the current position",
       {"SetClipWindow", "SetOrigin", "SetScale", "GetScale", "MoveTo", "MoveRel", "SaveState",
        "RestoreState"}},
      {"Lines",
       {"DrawLine", "DrawLineRel", "DrawDashedLine", "DrawDashedLineRel", "DrawBusLine",
        "DrawBusLineRel", "DrawWideLine", "DrawWideLineRel"}},
      {"Arcs, circles and ellipses", {"DrawArc", "DrawEllipse", "DrawEllipseRel"}},
      {"Rectangles", {"FillRect", "EraseRect", "InvertRect"}},
      {"Text: the 8 x 8 bitmap font, and the stroke font at any size",
       {"DrawTextAt", "DrawTextRel", "DrawCTextAt", "DrawCTextRel", "DrawSizedTextAt",
        "DrawSizedTextRel", "DrawCSizedTextAt", "DrawCSizedTextRel"}},
      {"Bitmaps, grids and dots", {"DrawBitmapRel", "DrawGrid", "DrawGridOffset", "DrawDotList"}},
      {"The graphics cursor", {"SetCursor", "SetCursorStyle"}},
      {"Screen save and print bands", {"SaveRect", "RestoreRect", "GetPrintBand"}},
      {"Unused", {"Reserved"}},
  };
  return all;
}

// Each entry is a name, a heading and a one-line description. The heading must match the reference
// document's, since it is used both to fetch the section and to recognise links to it; nullptr
// marks a topic whose text is in this file. Names must have no more than 16 characters, the width
// operationList pads them to.
constexpr HelpTopic kTopics[] = {
    {"script", nullptr, "the script language: lines, comments, numbers, literals, results"},
    {"call", nullptr, "raw calls: Call SLOT WORD..., by slot number"},
    {"coordinates", "Coordinates", "world and device coordinates, origin, zoom factor"},
    {"colours", "Colours", "host colours 0 to 15 and the pixel values they draw"},
    {"write-modes", "Write modes", "paint, XOR and highlight"},
    {"state", "The state", "what the driver holds at load and after OpenDisplay"},
    {"saved-state", "SaveState", "what SaveState keeps and RestoreState gives back"},
    {"savebuffer", "SaveBuffer and what invalidates it", "the shared scratch block"},
    {"records", "Records", "strings, bitmaps, dot lists, print bands and stroke symbols"},
    {"strings", "Strings", "length-prefixed and NUL-terminated strings, character codes"},
    {"bitmaps", "Bitmaps", "monochrome bitmaps"},
    {"orientations", "Orientations", "the eight orientation codes of DrawBitmapRel"},
    {"dot-lists", "Dot lists", "DrawDotList's base point and offsets"},
    {"print-bands", "Print bands", "GetPrintBand's descriptor and one-bit rows"},
    {"stroke-symbols", "Stroke symbols", "arrows, chevrons, diamonds and the larger set"},
    {"memory", "Memory and status", "the two DOS blocks and the status codes"},
    {"calling", "Calling an operation", "the dispatch table and the calling convention"},
    {"driver-file", "The driver file", "loading cgadrv.exe: its header and load entry"},
    {"worked-calls", "Worked calls", "two calls worked out byte by byte"},
    {"sample-host", "The sample host", "the DOS test host, a host program in C++"},
};

// In a raw string the escapes listed below reach the reader as typed. The text starts right after
// the parenthesis to avoid a blank first line and has no final newline, which the help command
// adds.
constexpr const char* kScriptTopic = R"(The script language
===================
A script lists driver operations, one a line: its name (case-sensitive, as
cgahost help lists them), then its arguments, separated by spaces or tabs.
# starts a comment that runs to the end of the line; blank lines are fine.
Lines end in LF, CR LF or CR; a UTF-8 byte-order mark at the start is
skipped.

  OpenDisplay 1                  # the largest zoom factor the script uses
  SetClipWindow 0 0 319 199      # the window starts as the single point 0 0
  SetColour 2                    # light green
  FillRect 10 10 100 60
  DrawTextAt "Hello" 16 80       # a string record
  DrawDotList 3 [240 140 4 0 0 4]
  DrawBitmapRel x"FF 81 81 FF" 4 1 0 0 7 3 0

Numbers are decimal (120) or hex with 0x (0x78), with an optional minus
sign, from -32768 to 65535: each is pushed as a 16-bit word.
Records the driver reads are written as literals: "text" (with the escapes
\n \t \r \0 \\ \" \' \xNN and octal \NNN), x"00FF 8142" (bytes exactly as
written) and [w w ...] (16-bit words, low byte first).
Records the driver writes (a status, a segment, the screen limits, a print
band) are not written: cgahost supplies them and prints what the call put
there, one line "Name key=value ..." (cgahost help OPERATION shows which).
So OpenDisplay takes one argument in a script, the largest zoom factor.

cgahost reads the whole script before it runs any of it: each bad line is
reported as SCRIPT:LINE: reason, and nothing runs. While it runs, a call
that writes outside the memory it may write stops the run at its line.
Warnings tell of calls the driver answers with silence (one that draws
nothing, a refused zoom factor, drawing while the display is closed).
See cgahost help coordinates for where things land, and README.md, "The
script language", for the whole of it.)";

// The slot range is typed in here by hand, while helpFor tests against host::kSlotCount, so a
// change in the number of slots has to be made here as well.
constexpr const char* kCallTopic = R"(Raw calls
=========
  Call SLOT WORD...

calls slot SLOT (0 to 51) of the dispatch table with exactly that slot's
number of argument words, pushed in the order written, as a host pushes
them (cgahost help OPERATION gives each slot's words). The words are
numbers; a far pointer is two words, its segment first. No records are
supplied, so the call may write only to video memory and the driver's own
memory; anything else it writes stops the run. A raw call prints no
result line.

  Call 28 0 0 319 199                  # DrawLine 0 0 319 199
  Call 6 0xB800 0x0000 0xB800 0x2000   # GetScreenLimits into video memory)";

std::string upper(std::string_view name) {
  std::string out(name);
  // The parameter is unsigned char because toupper is undefined for negative values, which a plain
  // char can hold.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// How a script writes an argument of this form.
std::string written(const host::ArgumentDecl& arg) {
  const std::string name = upper(arg.name);
  switch (arg.shown()) {
    case Shown::LengthPrefixedText:
    case Shown::NulTerminatedText:
      // Quotes are only for text that is passed as a record; an argument shown as text but passed
      // as a plain value is named bare.
      return arg.isRecord() ? "\"" + name + "\"" : name;
    case Shown::Bytes:
      return "x\"" + name + "\"";
    case Shown::Words:
      return "[" + name + "]";
    default:
      return name;
  }
}

// The literals a record's argument takes, or a number's unit.
std::string formOf(const host::ArgumentDecl& arg) {
  // A record can be written in more than one way; the form that written shows in the call line
  // comes first.
  if (arg.isRecord()) {
    switch (arg.shown()) {
      case Shown::Bytes:
        return "bytes x\"...\" or words [...]";
      case Shown::Words:
        return "words [...] or bytes x\"...\"";
      default:
        return "a string \"...\" or bytes x\"...\"";
    }
  }
  // The unit's value is the index, so the table must follow the order of the enumeration. An empty
  // name is allowed: operationHelp then leaves out the colon.
  return cga::kUnitNames[static_cast<size_t>(arg.unit)];
}

// The topic that tells more of an argument of this kind.
const char* topicOfKind(ArgKind kind) {
  // The strings returned are printed as subjects for cgahost help, so each has to be a name in
  // kTopics. nullptr means that no pointer to a topic is printed.
  switch (kind) {
    case ArgKind::Orientation:
      return "orientations";
    case ArgKind::Bitmap:
      return "bitmaps";
    case ArgKind::DotList:
      return "dot-lists";
    case ArgKind::PString:
    case ArgKind::CString:
    case ArgKind::MarkedPString:
      return "strings";
    default:
      return nullptr;
  }
}

// "OpenDisplay AX=N status=N segment=0xSSSS": the result line's form, as
// the host library writes it (result, status, the other records).
std::string resultLine(const host::SlotInfo& info) {
  std::string line = info.name;
  // The register result comes first, before any records, and an operation without one adds nothing
  // here.
  switch (info.result) {
    case host::ResultKind::Ax:
      line += " AX=N";
      break;
    case host::ResultKind::Al:
      line += " AL=N";
      break;
    case host::ResultKind::DxAx:
      line += " DX:AX=0xSSSS:0xOOOO";
      break;
    case host::ResultKind::None:
      break;
  }
  // Two passes over the arguments put the status ahead of the other records whatever their
  // declared order: for OpenDisplay the first pass adds status=N and the second segment=0xSSSS.
  for (const bool status : {true, false}) {
    for (const host::ArgumentDecl& arg : info.args) {
      if (!arg.isOutput() || (arg.kind == ArgKind::OutStatus) != status) continue;
      switch (arg.shown()) {
        case Shown::Hex:
          line += " " + std::string(arg.name) + "=0xSSSS";
          break;
        case Shown::Band:
          line += " " + std::string(arg.name) + "=0xSSSS:0xOOOO rowbytes=N";
          break;
        default:
          line += " " + std::string(arg.name) + "=N";
      }
    }
  }
  return line;
}

// Anchors of the reference's headings ("SaveBuffer and what invalidates
// it" is #savebuffer-and-what-invalidates-it), to the topics they are.
std::string topicOfAnchor(std::string_view anchor) {
  // Rebuilds each heading's anchor and compares it with the one asked for, so no separate table of
  // anchors has to be kept. "Memory and status" becomes memory-and-status and leads to the topic
  // memory. An unknown anchor gives an empty string.
  for (const HelpTopic& topic : kTopics) {
    // Must come before the heading is read, as a string_view cannot be made from a null pointer.
    if (topic.heading == nullptr) continue;
    std::string slug;
    for (const char c : std::string_view(topic.heading)) {
      if (std::isalnum(static_cast<unsigned char>(c))) {
        slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else if (c == ' ' || c == '-') {
        // Characters other than letters, digits, spaces and hyphens are dropped, as in
        // "DrawDotList's".
        slug += '-';
      }
    }
    if (slug == anchor) return topic.name;
  }
  return "";
}

// Brings typed words to the spelling of the topic names: "Write Modes" and write_modes both become
// write-modes.
std::string normalised(std::string_view typed) {
  std::string out;
  for (const char c : typed) {
    out +=
        c == ' ' || c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // The article goes before the spelling is compared, so "the colors" becomes colours too. A typed
  // "The state" finds the topic state.
  if (out.starts_with("the-")) out.erase(0, 4);
  if (out == "colors") out = "colours";
  return out;
}

}  // namespace

// Gives the call as a script writes it, leaving out the records the host supplies. The slot must
// be valid, as it is not checked.
std::string scriptForm(int slot) {
  const host::SlotInfo& info = host::slots()[static_cast<size_t>(slot)];
  std::string form = info.name;
  for (const host::ArgumentDecl& arg : info.args) {
    if (!arg.isOutput()) form += " " + written(arg);
  }
  return form;
}

std::string operationList() {
  std::string text =
      "The operations a script calls, by group, each with the arguments a script\n"
      "writes (cgahost help OPERATION, or its slot number, for one of them):\n";
  for (const Group& group : groups()) {
    text += "\n" + std::string(group.title) + "\n";
    for (const char* name : group.operations) {
      const host::SlotInfo* info = host::findSlot(name);
      const std::string slot = std::to_string(info->slot);
      // Right-aligns the number in four columns; slot 28 gets two spaces in front. The subtraction
      // is unsigned, so a number of more than four digits would wrap round.
      text += std::string(4 - slot.size(), ' ') + slot + " " + scriptForm(info->slot) + "\n";
    }
  }
  text += "\nRaw calls\n     Call SLOT WORD...   (cgahost help call)\n";
  text += "\nTopics (cgahost help TOPIC):\n";
  for (const HelpTopic& topic : kTopics) {
    const std::string name = topic.name;
    // Pads the name to 16 columns: memory gets ten spaces. A longer name would make the unsigned
    // subtraction wrap.
    text += "  " + name + std::string(16 - name.size(), ' ') + topic.about + "\n";
  }
  return text;
}

// Builds the page in a fixed order: the script form, a line for each argument the script writes,
// what cgahost prints, and the reference for host programs. The caller must pass a valid slot
// number.
std::string operationHelp(int slot) {
  const host::SlotInfo& info = host::slots()[static_cast<size_t>(slot)];
  std::string text = info.name + ", slot " + std::to_string(slot) + "\n\nIn a script:\n  " +
                     scriptForm(slot) + "\n";
  // The width is taken over the script's arguments only, since the supplied records are not listed
  // in this column.
  size_t width = 0;
  for (const host::ArgumentDecl& arg : info.args) {
    if (!arg.isOutput()) width = std::max(width, std::string_view(arg.name).size());
  }
  for (const host::ArgumentDecl& arg : info.args) {
    if (arg.isOutput()) continue;
    const std::string name = upper(arg.name);
    const std::string form = formOf(arg);
    // Meanings line up two columns past the longest name: if that has 6 letters, a name of 1
    // letter is followed by 7 spaces. upper keeps the length, so width fits the capitals too.
    text += "    " + name + std::string(width - name.size() + 2, ' ') +
            (form.empty() ? "" : form + ": ") + arg.meaning;
    if (const char* topic = topicOfKind(arg.kind))
      text += " (cgahost help " + std::string(topic) + ")";
    text += "\n";
  }
  std::vector<std::string> supplied;
  for (const host::ArgumentDecl& arg : info.args) {
    if (arg.isOutput()) supplied.push_back(arg.name);
  }
  if (!supplied.empty()) {
    std::string names;
    for (size_t i = 0; i < supplied.size(); ++i) {
      // Three names come out as "a, b and c" and two as "a and b": nothing goes before the first,
      // " and " before the last, and a comma before the others.
      names += (i == 0 ? "" : i + 1 == supplied.size() ? " and " : ", ") + supplied[i];
    }
    text += "  cgahost supplies the " + names + " record" + (supplied.size() > 1 ? "s" : "") +
            " the call writes, and prints:\n";
  } else if (info.result != host::ResultKind::None) {
    text += "  cgahost prints:\n";
  }
  // One form line serves both introductions above; an operation with neither a result nor supplied
  // records gets none.
  if (!supplied.empty() || info.result != host::ResultKind::None) {
    text += "    " + resultLine(info) + "\n";
  }
  for (const host::ArgumentDecl& arg : info.args) {
    if (arg.kind == ArgKind::OutBand) {
      text += "    then the band's rows, a line \"band ROW HEX\" each\n";
    }
  }
  text += "\nFor a host program (docs/host-interface.md):\n\n";
  // topicOfAnchor is handed over so that links within the document can be turned into help topics.
  text += plainText(host::slotReference(info.name), topicOfAnchor);
  return text;
}

// The span refers to a constant array that lasts as long as the program, so callers may keep it.
std::span<const HelpTopic> helpTopics() {
  return kTopics;
}

// Matches the normalised name first as it stands, then without hyphens, then with an s added: "Dot
// List" becomes dot-list, then dotlist, and with the s equals dot-lists without its hyphen. The
// first match in table order wins, and the result is null if there is none.
const HelpTopic* findTopic(std::string_view typed) {
  const std::string name = normalised(typed);
  // "orientation" as "orientations", "strokesymbols" as "stroke-symbols".
  for (const HelpTopic& topic : kTopics) {
    std::string plain = topic.name;
    std::erase(plain, '-');
    std::string typedPlain = name;
    std::erase(typedPlain, '-');
    if (name == topic.name || typedPlain == plain || typedPlain + "s" == plain) return &topic;
  }
  return nullptr;
}

// The two topics without a heading are answered before documentSection is reached. Another topic
// with a null heading would need its own test here.
std::string topicHelp(const HelpTopic& topic) {
  if (std::string_view(topic.name) == "script") return kScriptTopic;
  if (std::string_view(topic.name) == "call") return kCallTopic;
  return plainText(host::documentSection(topic.heading), topicOfAnchor);
}

std::optional<std::string> helpFor(std::string_view typed) {
  if (const host::SlotInfo* info = host::findSlot(typed)) return operationHelp(info->slot);
  // At most two digits, so stoi can neither fail nor overflow; "07" means slot 7, while "028" is
  // not taken as a number.
  if (!typed.empty() && typed.size() <= 2 &&
      std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int slot = std::stoi(std::string(typed));
    // A number past the last slot, such as 99, falls through to the topics and ends as nullopt,
    // which the help command reports as unknown.
    if (slot < host::kSlotCount) return operationHelp(slot);
  }
  if (const HelpTopic* topic = findTopic(typed)) return topicHelp(*topic);
  return std::nullopt;
}

// The words that suggestions for a mistyped subject are drawn from: operation names first, then
// topic names. The list is built at the first call and then kept, so the reference stays valid.
const std::vector<std::string>& helpWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> all = operationNames();
    for (const HelpTopic& topic : kTopics) all.push_back(topic.name);
    return all;
  }();
  return words;
}

}  // namespace cgahost
