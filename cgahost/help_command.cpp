#include "cgahost/help_command.hpp"

#include <iostream>

#include "cgahost/script.hpp"
#include "host/slot_reference.hpp"

namespace cgahost {

Command addHelpCommand(CLI::App& app) {
  auto operation = std::make_shared<std::string>();
  CLI::App* help = app.add_subcommand(
      "help",
      "Prints one operation's reference: its slot, the words a host pushes with\n"
      "their meanings and units, its result and records, and what draws nothing.");
  help->add_option("OPERATION", *operation, "an operation name, as scripts write it")
      ->required()
      ->type_name("");
  return Command{help, "cgahost help OPERATION", [operation] {
                   const std::string_view text = host::slotReference(*operation);
                   if (text.empty()) {
                     std::cerr << "cgahost: " << unknownOperationMessage(*operation) << '\n';
                     return kExitFailure;
                   }
                   std::cout << text << '\n';
                   return std::cout.flush() ? 0 : kExitFailure;
                 }};
}

}  // namespace cgahost
