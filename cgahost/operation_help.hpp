// What cgahost help prints: the operations by group with their script
// forms, one operation's script form (each argument's meaning and unit,
// from the table of operations) followed by its section of the host
// interface reference as plain text, and the topics: the reference's
// sections (records, coordinates, colours, ...) and the script language's.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cgahost {

// "DrawBitmapRel x"IMAGE" ROWS ROWBYTES DX DY LASTCOL LASTROW ORIENTATION":
// the operation's name and, in order, each argument a script writes: a
// number as its name in capitals, a record as its name inside the
// literal's marks ("TEXT", x"IMAGE", [POINTS]).
std::string scriptForm(int slot);

// cgahost help: every operation by group, the raw call and the topics.
std::string operationList();

// cgahost help OPERATION: its script form, what each argument means and
// in what unit, what the host supplies and prints, then its reference.
std::string operationHelp(int slot);

struct HelpTopic {
  const char* name;     // as typed: "write-modes"
  const char* heading;  // the reference's section; nullptr for cgahost's own text
  const char* about;    // one line for the list
};
std::span<const HelpTopic> helpTopics();

// The topic a word names: its name, with any case, spaces or underscores
// for hyphens and "colors" for "colours"; nullptr for none.
const HelpTopic* findTopic(std::string_view typed);

// cgahost help TOPIC.
std::string topicHelp(const HelpTopic& topic);

// What cgahost help takes: an operation's name or slot number, Call, or a
// topic. nullopt for none of them.
std::optional<std::string> helpFor(std::string_view typed);

// Every word help takes by name, for suggestions and completion.
const std::vector<std::string>& helpWords();

}  // namespace cgahost
