// cgahost: loads the display driver into a simulated PC, runs a script of
// driver operations and writes the screen as a PNG, an animated GIF or raw
// video memory, and a print band as a one-bit PBM picture.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cgahost/command_line.hpp"
#include "cgahost/help_command.hpp"
#include "cgahost/help_text.hpp"
#include "cgahost/picture_command.hpp"
#include "cgahost/replay_command.hpp"
#include "cgahost/run_command.hpp"
#include "cgahost/trace_script_command.hpp"
#include "frame/notice.hpp"

namespace {

constexpr const char* kCgahostVersion = "1.1";

std::string versionText() {
  std::string notice = cga::kNotice;
  notice.erase(notice.find_first_of("\r\n$"));
  return std::string("cgahost ") + kCgahostVersion + "\ndriver: " + notice;
}

// The command a command line names first, if any.
const cgahost::Command* commandNamed(const std::vector<cgahost::Command>& commands, int argc,
                                     char** argv) {
  for (const cgahost::Command& command : commands) {
    if (argc > 1 && command.app->get_name() == argv[1]) return &command;
  }
  return nullptr;
}

// Every command's one-line usage.
std::string allUsages(const std::vector<cgahost::Command>& commands) {
  std::string usage;
  for (const cgahost::Command& command : commands) {
    usage += (usage.empty() ? "" : " | ") + command.usage;
  }
  return usage;
}

int usageError(const std::string& message, const std::string& usage) {
  std::cerr << "cgahost: " << message << "\nusage: " << usage << " (see 'cgahost --help')\n";
  return cgahost::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Runs scripts of display driver operations on a simulated PC.", "cgahost");
  app.set_version_flag("--version", versionText(), "print cgahost's and the driver's versions");
  app.set_help_flag("-h,--help", "show this help");
  app.require_subcommand(1);
  app.get_formatter()->column_width(22);
  app.footer(cgahost::scriptReference());
  // Each subcommand declares its options and help once, where it is built.
  const std::vector<cgahost::Command> commands = {
      cgahost::addRunCommand(app), cgahost::addReplayCommand(app),
      cgahost::addTraceScriptCommand(app), cgahost::addPictureCommand(app),
      cgahost::addHelpCommand(app)};
  std::string description = app.get_description() + "\n";
  for (const cgahost::Command& command : commands) description += "  " + command.usage + "\n";
  app.description(description + "  cgahost --version");

  // A bad command line gets the usage of the command it names, or all.
  const cgahost::Command* named = commandNamed(commands, argc, argv);
  const std::string usage = named != nullptr ? named->usage : allUsages(commands);
  if (argc > 1 && argv[1][0] != '-' && named == nullptr) {
    return usageError("unknown command '" + std::string(argv[1]) + "'", usage);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    std::cout << (chosen.empty() ? app.help("", CLI::AppFormatMode::All)
                                 : chosen.front()->help("cgahost"));
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << versionText() << '\n';
    return 0;
  } catch (const CLI::ParseError& error) {
    return usageError(argc < 2 ? "no command given" : error.what(), usage);
  }
  for (const cgahost::Command& command : commands) {
    if (!command.app->parsed()) continue;
    try {
      return command.run();
    } catch (const std::exception& error) {
      std::cout.flush();
      std::cerr << "cgahost: " << error.what() << '\n';
      return cgahost::kExitFailure;
    }
  }
  return usageError("no command given", usage);
}
