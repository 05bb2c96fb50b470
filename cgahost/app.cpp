/*
 * Builds the CLI11 app with its commands and carries one command line from words to exit status.
 * runCommandLine moves the command's name to the front, looks for mistakes with the document's own
 * checks so that they get a one-line reason, and only then lets CLI11 parse and calls the parsed
 * command's run function. Help and version requests end with 0, a bad line with kExitUsage, an
 * exception from a command with kExitFailure; otherwise the command's own result is the status.
 */
#include "cgahost/app.hpp"

#include <iostream>

#include "cgahost/command_line_check.hpp"
#include "cgahost/help_command.hpp"
#include "cgahost/help_text.hpp"
#include "cgahost/picture_command.hpp"
#include "cgahost/replay_command.hpp"
#include "cgahost/run_command.hpp"
#include "cgahost/script.hpp"
#include "cgahost/suggestions.hpp"
#include "cgahost/trace_script_command.hpp"
#include "frame/notice.hpp"

namespace cgahost {
namespace {

constexpr const char* kCgahostVersion = "1.2";

// The command a command line names first, if any.
const Command* commandNamed(const std::vector<Command>& commands,
                            const std::vector<std::string>& words) {
  for (const Command& command : commands) {
    if (!words.empty() && command.app->get_name() == words[0]) return &command;
  }
  // Also the result for an empty command line. A pointer that is returned points into the vector,
  // so it lasts only as long as that does.
  return nullptr;
}

// Every command's one-line usage.
std::string allUsages(const std::vector<Command>& commands) {
  std::string usage;
  for (const Command& command : commands) {
    usage += (usage.empty() ? "" : " | ") + command.usage;
  }
  return usage;
}

int usageError(const std::string& message, const std::string& usage) {
  std::cerr << "cgahost: " << message << "\nusage: " << usage << " (see 'cgahost --help')\n";
  return kExitUsage;
}

std::vector<std::string> commandNames(const std::vector<Command>& commands) {
  std::vector<std::string> names;
  for (const Command& command : commands) names.push_back(command.app->get_name());
  return names;
}

}  // namespace

std::string versionText() {
  std::string notice = cga::kNotice;
  // Keeps the notice up to its first line end or $. The notice must contain one of them: erase at
  // npos throws std::out_of_range.
  notice.erase(notice.find_first_of("\r\n$"));
  return std::string("cgahost ") + kCgahostVersion + "\ndriver: " + notice;
}

CgahostApp makeApp() {
  CgahostApp made;
  // The app is on the heap, so the App pointers the commands hold stay valid when the result is
  // moved. The commands must not be used after the app is gone.
  made.app = std::make_unique<CLI::App>(
      "Runs scripts of display driver operations on a simulated PC.", "cgahost");
  CLI::App& app = *made.app;
  app.set_version_flag("-V,--version", versionText(), "print cgahost's and the driver's versions");
  // CLI11 subcommands take over the parent's help flag, footer and formatter when they are
  // created, so these are set before the commands are added.
  app.set_help_flag("-h,--help", "show this help");
  app.require_subcommand(1);
  app.get_formatter()->column_width(22);
  app.footer(scriptReference());
  // Each subcommand declares its options and help once, where it is built.
  made.commands = {addRunCommand(app), addReplayCommand(app), addTraceScriptCommand(app),
                   addPictureCommand(app), addHelpCommand(app)};
  std::string description = app.get_description() + "\n";
  for (const Command& command : made.commands) description += "  " + command.usage + "\n";
  app.description(description + "  cgahost --version\n" +
                  "Options of a command may come before its name (cgahost -q run s.cgs).");
  return made;
}

int runCommandLine(const std::vector<std::string>& given) {
  CgahostApp made = makeApp();
  CLI::App& app = *made.app;
  const std::vector<Command>& commands = made.commands;
  std::vector<std::string> words = commandFirst(given, commands);

  // A bad command line gets the usage of the command it names, or all.
  const Command* named = commandNamed(commands, words);
  const std::string usage = named != nullptr ? named->usage : allUsages(commands);
  if (!words.empty() && !words[0].starts_with('-') && named == nullptr) {
    return usageError("unknown command '" + printable(words[0]) + "'" +
                          didYouMean(words[0], commandNames(commands)),
                      usage);
  }
  if (named == nullptr && !words.empty() && words[0] != "-h" && words[0] != "--help" &&
      words[0] != "-V" && words[0] != "--version") {
    return usageError("'" + printable(words[0]) + "' before a command is no option of any command",
                      usage);
  }
  if (named != nullptr) {
    std::vector<std::string> rest(words.begin() + 1, words.end());
    // Rewrites -o in rest first, so that the check below sees the output option it stands for and
    // can report it as unknown or given twice.
    std::optional<std::string> problem = outputsByExtension(*named, rest);
    if (!problem) problem = commandLineProblem(*named, rest);
    if (problem) return usageError(*problem, usage);
    words.resize(1);
    words.insert(words.end(), rest.begin(), rest.end());
  }
  try {
    // CLI11 takes a vector of arguments in reverse order, the first word last.
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // The help and version exceptions derive from ParseError, so their handlers must stay ahead of
    // its handler. With no subcommand chosen, the help of the whole app is shown.
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    std::cout << (chosen.empty() ? app.help("", CLI::AppFormatMode::All)
                                 : chosen.front()->help("cgahost"));
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << versionText() << '\n';
    return 0;
  } catch (const CLI::ParseError& error) {
    return usageError(
        words.empty() ? "no command given (cgahost help lists what a script calls)" : error.what(),
        usage);
  }
  for (const Command& command : commands) {
    if (!command.app->parsed()) continue;
    try {
      return command.run();
    } catch (const std::exception& error) {
      // Sends out what the command has already printed, so that it comes before the error message.
      std::cout.flush();
      std::cerr << "cgahost: " << error.what() << '\n';
      return kExitFailure;
    }
  }
  return usageError("no command given", usage);
}

}  // namespace cgahost
