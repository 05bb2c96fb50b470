/*
 * Registers the help subcommand and the action that answers it. The parser stores the typed
 * subject in a shared string, and the action later picks the operation list, the text from helpFor
 * or an error with suggestions.
 */
#include "cgahost/help_command.hpp"

#include <iostream>

#include "cgahost/operation_help.hpp"
#include "cgahost/script.hpp"
#include "cgahost/suggestions.hpp"

namespace cgahost {

Command addHelpCommand(CLI::App& app) {
  // Shared because the parser writes the string and the action reads it after this function has
  // returned.
  auto subject = std::make_shared<std::string>();
  CLI::App* help =
      app.add_subcommand("help",
                         "Without a subject, lists the operations by group with the arguments a\n"
                         "script writes, and the topics. With an operation (its name or slot\n"
                         "number), shows its script form, each argument's meaning and unit, and\n"
                         "then its reference for a host program. With a topic (records,\n"
                         "coordinates, colours, write-modes, orientations, stroke-symbols, ...),\n"
                         "shows that part of the reference.");
  help->add_option("SUBJECT", *subject, "an operation, a slot number or a topic")->type_name("");
  return Command{help, "cgahost help [OPERATION|TOPIC]", [subject] {
                   std::string text;
                   if (subject->empty()) {
                     text = operationList();
                   } else if (std::optional<std::string> found = helpFor(*subject)) {
                     text = *found;
                   } else {
                     // The error goes to standard error and nothing to standard output; the
                     // suggestions are drawn from operation and topic names alike.
                     std::cerr << "cgahost: no operation or help topic '" << printable(*subject)
                               << "'" << didYouMean(*subject, helpWords())
                               << "; cgahost help lists them\n";
                     return kExitFailure;
                   }
                   std::cout << text;
                   // Some texts, such as the script topic, end without a newline.
                   if (!text.ends_with('\n')) std::cout << '\n';
                   // Flushing here turns a failed write, such as one to a full disk, into a
                   // failing exit status.
                   return std::cout.flush() ? 0 : kExitFailure;
                 }};
}

}  // namespace cgahost
