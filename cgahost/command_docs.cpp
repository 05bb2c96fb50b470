/*
 * Writes two texts from the live CLI11 app: a man page in roff and a bash completion script. Both
 * walk the commands and their options, so a new command or option appears in them without a change
 * here. The type name of an option matters beyond its help text, because it decides what the
 * completion offers as its value. The small helpers escape text for roff, list an option's names
 * and join words.
 */
#include "cgahost/command_docs.hpp"

#include <algorithm>
#include <sstream>

#include "cgahost/help_text.hpp"
#include "cgahost/operation_help.hpp"

namespace cgahost {
namespace {

// Text for roff: backslashes and hyphens escaped, and no line starting
// with a control character.
std::string roff(const std::string& text) {
  std::string out;
  // The start of the text counts as the start of a line. There a dot or an apostrophe would make
  // roff read a request, so the zero-width \& goes before it: ".png" becomes "\&.png".
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

// A block kept as it is written (columns, examples).
std::string verbatim(const std::string& text) {
  // Trailing newlines are dropped so that no blank lines appear before .fi. Between .nf and .fi
  // roff keeps the line breaks as written, but the text still needs its escapes.
  std::string body = roff(text);
  while (body.ends_with('\n')) body.pop_back();
  return ".nf\n" + body + "\n.fi\n";
}

std::string oneLine(std::string text) {
  // Help texts carry line breaks that suit the columns of a terminal; as spaces they let roff fill
  // the lines itself.
  for (char& c : text) c = c == '\n' ? ' ' : c;
  return text;
}

bool takesValue(const CLI::Option& option) {
  // A plain CLI11 flag expects no values, so its maximum is 0.
  return option.get_expected_max() > 0;
}

std::vector<std::string> names(const CLI::Option& option) {
  std::vector<std::string> all;
  // CLI11 keeps names without their hyphens. Short names come first, as in "-s, --scale".
  for (const std::string& s : option.get_snames()) all.push_back("-" + s);
  for (const std::string& l : option.get_lnames()) all.push_back("--" + l);
  return all;
}

std::string words(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& word : list) out += (out.empty() ? "" : " ") + word;
  return out;
}

}  // namespace

std::string manPage(const CgahostApp& made) {
  std::ostringstream page;
  // Only the first line of the version text, "cgahost 1.2", goes into the title; the driver's
  // notice is on the second.
  page << ".TH CGAHOST 1 \"\" \"" << roff(versionText().substr(0, versionText().find('\n')))
       << "\" \"User Commands\"\n"
       << ".SH NAME\ncgahost \\- runs scripts of CGA display driver operations on a simulated PC\n"
       << ".SH SYNOPSIS\n.nf\n";
  for (const Command& command : made.commands) page << roff(command.usage) << "\n";
  page << "cgahost \\-\\-version\n.fi\n"
       << ".SH DESCRIPTION\n"
       << roff(
              "cgahost loads the CGA 320 x 200 four-colour display driver into a simulated PC, "
              "calls its operations as a script or a trace of a host's calls lists them, and "
              "writes what the screen shows: PNG, animated GIF, raw video memory, and print "
              "bands as PBM. The options of a command may come before its name.")
       << "\n.SH COMMANDS\n";
  for (const Command& command : made.commands) {
    const CLI::App& sub = *command.app;
    page << ".SS " << roff(command.usage) << "\n" << roff(oneLine(sub.get_description())) << "\n";
    for (const CLI::Option* option : sub.get_options()) {
      // Positional arguments already show in the usage line, and the help flag would repeat under
      // each command. The flag is known by having "help" as its only long name.
      if (!option->nonpositional() || option->get_lnames() == std::vector<std::string>{"help"}) {
        continue;
      }
      page << ".TP\n";
      const std::vector<std::string> all = names(*option);
      for (size_t i = 0; i < all.size(); ++i) {
        // Gives an entry such as "-s, --scale N", with the names in bold and the type name in
        // italics.
        page << (i == 0 ? "" : ", ") << "\\fB" << roff(all[i]) << "\\fR";
      }
      if (takesValue(*option)) page << " \\fI" << roff(option->get_type_name()) << "\\fR";
      page << "\n" << roff(oneLine(option->get_description())) << "\n";
    }
  }
  // The topic "script" must exist, as the result of findTopic is dereferenced without a test.
  // These blocks are laid out in columns, so they go through verbatim.
  page << ".SH SCRIPT LANGUAGE\n"
       << verbatim(topicHelp(*findTopic("script"))) << ".SH OPERATIONS\n"
       << verbatim(operationList()) << ".SH OUTPUT, WARNINGS AND ERRORS\n"
       << verbatim(scriptReference()) << ".SH FILES\n"
       << roff(
              "The install puts the driver file and the tracing driver file in "
              "share/cgadrv (cgadrv.exe, cgatrace.exe) under its prefix, for --driver; the host "
              "interface reference, the trace format and the README in share/doc/cgadrv; the "
              "header for DOS host programs in include/cgadrv.h.")
       << "\n.SH SEE ALSO\n"
       << roff(
              "cgahost help, cgahost help OPERATION, cgahost help TOPIC; README.md and "
              "docs/host-interface.md.")
       << "\n";
  return page.str();
}

std::string bashCompletion(const CgahostApp& made) {
  std::ostringstream script;
  std::string commands;
  for (const Command& command : made.commands) {
    // Separated by spaces for compgen -W; the case pattern further down needs the same names
    // separated by bars.
    commands += (commands.empty() ? "" : " ") + command.app->get_name();
  }
  // The script looks through the words before the cursor for the first one that names a command,
  // so options written ahead of the command do not hide it.
  script << "# bash completion of cgahost: its commands, each command's options, files\n"
         << "# and folders for their values, and the operations and topics of help.\n"
         << "# Made from cgahost's own command line; install it in\n"
         << "# share/bash-completion/completions/cgahost or source it.\n"
         << "_cgahost() {\n"
         << "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         << "  local command=\"\" i\n"
         << "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         << "    case ${COMP_WORDS[i]} in\n"
         << "      " <<
      [&] {
        std::string alternatives;
        for (const Command& command : made.commands) {
          alternatives += (alternatives.empty() ? "" : "|") + command.app->get_name();
        }
        return alternatives;
      }() << ") command=${COMP_WORDS[i]}; break ;;\n"
         << "    esac\n"
         << "  done\n";
  // What the value of an option is, by the option: a file, a folder, one
  // of a set, or a word to type.
  script << "  case $prev in\n";
  // The case on $prev comes before the command is looked at, so the lists are shared by the
  // commands. If an option name had different types in two commands, it would be in two lists and
  // the first matching arm would win: sets, files, folders, then numbers.
  std::vector<std::string> files, folders, numbers, sets;
  for (const Command& command : made.commands) {
    for (const CLI::Option* option : command.app->get_options()) {
      if (!option->nonpositional() || !takesValue(*option)) continue;
      // Any type name other than FILE, DIR and SET lands in numbers, whose arm returns without
      // offering anything.
      const std::string type = option->get_type_name();
      // SET is --colours: bright or dim.
      std::vector<std::string>& list = type == "FILE"  ? files
                                       : type == "DIR" ? folders
                                       : type == "SET" ? sets
                                                       : numbers;
      for (const std::string& name : names(*option)) {
        // Several commands can declare the same option, such as --png; its name is wanted once in
        // the pattern.
        if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
      }
    }
  }
  const auto alternatives = [](const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& name : list) out += (out.empty() ? "" : "|") + name;
    return out;
  };
  // An arm is written only for a list with names in it, since a case arm without a pattern is a
  // syntax error in bash. The words offered here must match what the check of --colours accepts.
  if (!sets.empty()) {
    script << "    " << alternatives(sets)
           << ") COMPREPLY=($(compgen -W \"bright dim\" -- \"$cur\")); return ;;\n";
  }
  if (!files.empty()) {
    script << "    " << alternatives(files)
           << ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
  }
  if (!folders.empty()) {
    script << "    " << alternatives(folders)
           << ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
  }
  if (!numbers.empty()) script << "    " << alternatives(numbers) << ") return ;;\n";
  // With no command before the cursor, the script offers the command names and the options of the
  // app itself, then returns.
  script << "  esac\n"
         << "  case $command in\n"
         << "    \"\") COMPREPLY=($(compgen -W \"" << commands
         << " -h --help -V --version\" -- \"$cur\")); return ;;\n";
  for (const Command& command : made.commands) {
    std::vector<std::string> options;
    for (const CLI::Option* option : command.app->get_options()) {
      // The help flag stays in this list, unlike on the man page, as it can be typed after a
      // command.
      if (!option->nonpositional()) continue;
      for (const std::string& name : names(*option)) options.push_back(name);
    }
    const std::string name = command.app->get_name();
    script << "    " << name << ")\n"
           << "      if [[ $cur == -* ]]; then\n"
           << "        COMPREPLY=($(compgen -W \"" << words(options) << "\" -- \"$cur\"))\n";
    // The arguments of help are operations and topics; for the other commands file names are
    // offered.
    if (name == "help") {
      script << "      else\n"
             << "        COMPREPLY=($(compgen -W \"" << words(helpWords()) << "\" -- \"$cur\"))\n";
    } else {
      script << "      else\n"
             << "        COMPREPLY=($(compgen -f -- \"$cur\"))\n";
    }
    script << "      fi ;;\n";
  }
  // With -o filenames, bash treats the replies as file names, for example adding a slash to a
  // folder.
  script << "  esac\n"
         << "}\n"
         << "complete -o filenames -F _cgahost cgahost\n";
  return script.str();
}

}  // namespace cgahost
