/*
 * Builds the long reference text that closes the program's help. scriptReference joins two
 * hand-written blocks around a table generated from host::slots(), one row a slot, and
 * argumentSummary makes the argument column of that table. A change to a slot's name or arguments
 * therefore shows up in the table by itself, while the prose and its examples have to be kept in
 * step by hand.
 */
#include "cgahost/help_text.hpp"

#include <iomanip>
#include <sstream>

#include "host/slots.hpp"

namespace cgahost {

namespace {

// How a script writes a record of this form.
const char* literalForm(host::Shown shown) {
  switch (shown) {
    case host::Shown::LengthPrefixedText:
    case host::Shown::NulTerminatedText:
      return ":\"...\"";
    case host::Shown::Bytes:
      return ":x\"...\"";
    case host::Shown::Words:
      return ":[...]";
    // Numbers have no literal form of their own, and records the host supplies are not written in
    // a script, so their names stand alone.
    default:
      return "";
  }
}

}  // namespace

// Splits the arguments into those a script writes and those the host supplies, keeping the
// declared order within each group. The slot indexes the table unchecked, so it must be a valid
// slot number.
std::string argumentSummary(int slot) {
  const host::SlotInfo& info = host::slots()[static_cast<size_t>(slot)];
  std::string inputs;
  std::string outputs;
  for (const host::ArgumentDecl& arg : info.args) {
    std::string& list = arg.isOutput() ? outputs : inputs;
    // The space goes in before each name but the first, so neither list ends in one.
    if (!list.empty()) list += ' ';
    list += arg.name;
    if (arg.isRecord()) list += literalForm(arg.shown());
  }
  if (!outputs.empty()) {
    // Two spaces set the host's part off from the script's. With nothing for the script to write,
    // the part starts the summary directly, as in "(host: segment status)".
    inputs += (inputs.empty() ? "" : "  ") + std::string("(host: ") + outputs + ")";
  }
  return inputs;
}

std::string scriptReference() {
  std::ostringstream text;
  // A raw string: backslashes and quotes stand as typed, and the first closing parenthesis
  // followed directly by a double quote ends it, so the prose must not contain that pair. It ends
  // with a newline so that the table starts on a line of its own.
  text << R"(Standard output gets the driver's console text (the load notice) and, for
every operation that returns something, a line "Name key=value ...". After
GetPrintBand come the band's rows that the driver left in SaveBuffer, one
line "band ROW HEX" each: the band row from 0, then its 40 bytes in hex
(bit 7 of the first byte is column 0; a bit is 1 where the pixel is not 0).
When an output goes to standard output (-), that text goes to standard
error instead; - as an input (a script, a trace, a frame, --driver)
reads standard input. Output files are written only after the whole script ran
cleanly, all together; a failed run leaves every file as it was.

Warnings go to standard error and the script goes on; each is given once
for its operation, with a count of its repeats at the end: drawing while
the display is closed or the clip window is still 0 0 0 0 (as the driver
starts), a call that draws nothing for its arguments or its place (corners
in the wrong order, a radius below 1, a shape wholly outside the clip
window), a refused SetScale (and the OpenDisplay factor that allows it), a
colour code outside 0 to 15, bitmap text at a zoom factor other than 1, a
status other than 0, a dot-list count or bitmap size that reads past the
data the script gave, a script that ends with the display closed (its
pictures show text-mode memory), and options that write nothing. --quiet
silences them. A run at a terminal that takes more than a second shows its
progress there.

Script language (cgahost help script; the operations by group: cgahost
help; one of them: cgahost help OPERATION; full reference: README.md, "The
script language"):
  # a comment; blank lines are fine
  OpenDisplay 1                     # numbers: decimal or 0x hex, -32768..65535
  SetClipWindow 0 0 319 199         # the window starts as the point 0 0
  SetColour 2
  FillRect 10 10 100 50
  DrawTextAt "Hello" 8 8            # strings: "..." with C escapes
  DrawDotList 2 [100 100 5 5]       # 16-bit words, little-endian
  DrawBitmapRel x"FF 81 81 FF" 4 1 0 0 7 3 0   # bytes exactly as written
  GetPrintBand 0 8                  # prints the band rows after its result
  Call 28 0 0 319 199               # raw call: slot number, then its words
Operation names are case-sensitive. Lines end in LF, CR LF or CR; a UTF-8
byte-order mark is skipped. Far pointers that receive results are supplied
by the host and are not written in the script. A bad line stops the script
before any call (the first 20 are listed, then a count); a write by the
driver outside the memory it may write, or a host error, stops it at that
line. Both are reported on standard error as SCRIPT:LINE: reason.

Colours: SetColour takes a host colour from 0 to 15 and draws one of four
pixel values; the adapter shows palette 0, intensified, as the driver sets
it (--colours dim shows the set without intensity):
  host colour   0       1-3, 9-11     4, 5, 12, 13   6-8, 14, 15
  pixel value   0       1             2              3
  shown as      black   light green   light red      yellow
  --colours dim black   green         red            brown
Write modes: SetPaintMode (what OpenDisplay selects) ORs the colour into
the pixels, so drawing never clears a bit (value 1 over value 2 gives 3)
and colour 0 draws nothing; SetXorMode XORs it, so drawing a figure twice
restores the screen and value 3 turns a pixel p into 3 - p;
SetHighlightMode XORs value 3 for every colour but 0 until SetPaintMode
or SetXorMode. EraseRect always clears to 0 and InvertRect always inverts.

Operations (slot, name, arguments; "host:" marks what the host supplies):
)";
  for (const host::SlotInfo& info : host::slots()) {
    // A new stream for each row, because std::left stays in force once set and would push the next
    // slot number to the left of its column.
    std::ostringstream line;
    // The number is right-aligned in 4 columns and the name padded to 18: slot 28 gives two
    // spaces, 28, a space, then DrawLine and ten spaces. A longer name would not be cut but would
    // run into its arguments.
    line << std::setw(4) << info.slot << ' ' << std::left << std::setw(18) << info.name
         << argumentSummary(info.slot);
    std::string row = line.str();
    // A slot without arguments would otherwise end in the padding of its name. The row holds at
    // least the slot number, so a last non-space character is found.
    row.erase(row.find_last_not_of(' ') + 1);
    text << row << '\n';
  }
  // The newline right after the opening parenthesis makes the blank line that follows the table.
  text << R"(
Exit status: 0 when everything ran and was written, 1 when the script, the
driver or writing an output failed, 2 for a bad command line.
)";
  return text.str();
}

}  // namespace cgahost
