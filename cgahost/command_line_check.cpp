/*
 * Examines the words of a command line before CLI11 parses them, so that a mistake gets a specific
 * message. Three steps run in order: commandFirst moves options from before the command to after
 * its words, outputsByExtension replaces -o by the option of the format, and commandLineProblem
 * walks the result and returns the first problem, or nullopt. The options come from the CLI11
 * declarations, so the checks follow what the commands declare. The reading of names and values
 * here has to agree with that of CLI11, which parses the same words afterwards.
 */
#include "cgahost/command_line_check.hpp"

#include <algorithm>
#include <map>

#include "cgahost/script.hpp"
#include "cgahost/suggestions.hpp"

namespace cgahost {
namespace {

bool isHelpOrVersion(const std::string& word) {
  return word == "-h" || word == "--help" || word == "-V" || word == "--version";
}

// "--png" or "-s" as written, for an option of the command.
const CLI::Option* optionNamed(const CLI::App& app, const std::string& written) {
  for (const CLI::Option* option : app.get_options()) {
    // Positionals have no hyphenated name to match. The caller cuts off any value first:
    // "--scale=2" would not match, "--scale" does.
    if (!option->nonpositional()) continue;
    for (const std::string& name : option->get_lnames()) {
      if (written == "--" + name) return option;
    }
    for (const std::string& name : option->get_snames()) {
      if (written == "-" + name) return option;
    }
  }
  return nullptr;
}

bool takesValue(const CLI::Option& option) {
  return option.get_expected_max() > 0;
}

// "--png FILE": the option as help shows it.
std::string shown(const CLI::Option& option) {
  // Needs an option with at least one short or long name, since front() on an empty list is
  // undefined; a positional must not be passed.
  std::string name = option.get_lnames().empty() ? "-" + option.get_snames().front()
                                                 : "--" + option.get_lnames().front();
  if (takesValue(option)) name += " " + option.get_type_name();
  return name;
}

std::vector<std::string> longNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

std::vector<const CLI::Option*> positionals(const CLI::App& app) {
  std::vector<const CLI::Option*> found;
  // Keeps the order of declaration, which is the order in which arguments fill them.
  for (const CLI::Option* option : app.get_options()) {
    if (!option->nonpositional()) found.push_back(option);
  }
  return found;
}

std::string unknownOption(const CLI::App& app, const std::string& written) {
  std::string message = app.get_name() + ": unknown option '" + printable(written) + "'";
  // A similar option name comes first, then the hint about file names, then the pointer to the
  // command's help.
  const std::string suggestion = didYouMean(written, longNames(app));
  if (!suggestion.empty()) return message + suggestion;
  // -x.cgs: a file whose name starts with a hyphen.
  if (written.find_first_of("./") != std::string::npos) {
    return message + " (a file whose name starts with - is written ./" + printable(written) +
           ", or after --)";
  }
  return message + " (cgahost " + app.get_name() + " --help lists them)";
}

// The outputs -o chooses among, by extension.
constexpr std::pair<const char*, const char*> kOutputExtensions[] = {
    {".png", "--png"}, {".gif", "--gif"}, {".pbm", "--pbm"}, {".frame", "--frame"}};

}  // namespace

std::optional<std::string> outputsByExtension(const Command& command,
                                              std::vector<std::string>& words) {
  // A command without --output is left as it is.
  if (optionNamed(*command.app, "--output") == nullptr) return std::nullopt;
  const std::string name = command.app->get_name();
  for (size_t i = 0; i < words.size(); ++i) {
    // After -- the words are arguments, even one that reads -o.
    if (words[i] == "--") break;
    std::string value;
    if (words[i] == "-o" || words[i] == "--output") {
      if (i + 1 == words.size()) return name + ": " + words[i] + " lacks its FILE";
      value = words[i + 1];
      // Removing -o moves its value to index i, where the rewritten option replaces it: "-o",
      // "a.png" becomes the single word "--png=a.png". The value is copied beforehand.
      words.erase(words.begin() + static_cast<long>(i));
    } else if (words[i].starts_with("--output=")) {
      value = words[i].substr(9);
    } else if (words[i].starts_with("-o") && words[i].size() > 2 && words[i][2] != '-') {
      value = words[i].substr(2);
    } else {
      continue;
    }
    const char* option = nullptr;
    for (const auto& [extension, output] : kOutputExtensions) {
      // The name must be longer than the extension, so ".png" alone is refused. The comparison is
      // case-sensitive: "A.PNG" names no output.
      if (value.size() > std::string_view(extension).size() && value.ends_with(extension)) {
        option = output;
      }
    }
    if (option == nullptr) {
      return name + ": -o " + printable(value) +
             (value == "-" ? ": standard output needs its format named (--png -, --gif -, "
                             "--pbm - or --frame -)"
                           : ": the extension names no output (.png, .gif, .pbm or .frame)");
    }
    words[i] = std::string(option) + "=" + value;
  }
  return std::nullopt;
}

std::vector<std::string> commandFirst(std::span<const std::string> words,
                                      std::span<const Command> commands) {
  const auto isCommand = [&](const std::string& word) {
    return std::any_of(commands.begin(), commands.end(),
                       [&](const Command& c) { return c.app->get_name() == word; });
  };
  // Options before the command, with the values of those that take one in
  // any command.
  std::vector<std::string> before;
  size_t at = 0;
  // Stops at the first word that is no option, at a lone - and at a request for help or the
  // version, which the app answers itself.
  while (at < words.size() && words[at].starts_with('-') && words[at] != "-" &&
         !isHelpOrVersion(words[at])) {
    before.push_back(words[at]);
    // Without an equals sign find gives npos, the name is the whole word, and the sizes are equal,
    // meaning no value inside the word.
    const std::string name = words[at].substr(0, words[at].find('='));
    const bool inline_value = name.size() != words[at].size();
    bool value = false;
    // The command is not known yet, so an option counts as taking a value if it does so in at
    // least one command. Without this, the 2 in "--scale 2 run s.cgs" would be taken for the
    // command.
    for (const Command& command : commands) {
      const CLI::Option* option = optionNamed(*command.app, name);
      value |= option != nullptr && takesValue(*option);
    }
    ++at;
    // The next word is consumed as the value even if it is also the name of a command.
    if (value && !inline_value && at < words.size()) before.push_back(words[at++]);
  }
  // Without leading options, or with no command after them, the words go back unchanged and the
  // caller reports what is wrong.
  if (before.empty() || at == words.size() || !isCommand(words[at])) {
    return {words.begin(), words.end()};
  }
  // "-q run s.cgs" becomes "run s.cgs -q".
  std::vector<std::string> moved = {words[at]};
  moved.insert(moved.end(), words.begin() + static_cast<long>(at) + 1, words.end());
  moved.insert(moved.end(), before.begin(), before.end());
  return moved;
}

std::optional<std::string> commandLineProblem(const Command& command,
                                              std::span<const std::string> words) {
  const CLI::App& app = *command.app;
  const std::string name = app.get_name();
  const std::vector<const CLI::Option*> wanted = positionals(app);
  // Counts by option and not by spelling, so -s and --scale together count as two uses of one
  // option.
  std::map<const CLI::Option*, int> given;
  size_t arguments = 0;
  bool onlyArguments = false;  // after --
  int readsStandardInput = 0;  // inputs given as -
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A request for help ends the check, so mistakes after it are not reported and CLI11 shows the
    // help. Mistakes before it have already been returned.
    if (!onlyArguments && (word == "-h" || word == "--help")) return std::nullopt;
    if (!onlyArguments && word == "--") {
      onlyArguments = true;
      continue;
    }
    // A lone - is an argument that stands for standard input, not an option.
    if (onlyArguments || !word.starts_with('-') || word == "-") {
      readsStandardInput += word == "-" ? 1 : 0;
      if (++arguments > wanted.size()) {
        return name + ": unexpected argument '" + printable(word) + "'" +
               (wanted.empty() ? std::string(" (it takes none)")
                               : " (it takes " + std::to_string(wanted.size()) + ": " +
                                     wanted.front()->get_name() + ")");
      }
      continue;
    }
    // --name=value, -sVALUE, or the option alone with its value next.
    const bool isLong = word.starts_with("--");
    const size_t equals = word.find('=');
    // "--scale=4" is split at the equals sign, "-s4" after two characters; both give the value 4.
    // With no equals sign npos makes substr take the whole word.
    std::string written = isLong ? word.substr(0, equals) : word.substr(0, 2);
    const CLI::Option* option = optionNamed(app, written);
    // A short option is reported as the whole word, so that "-x.cgs" still shows the dot that
    // brings the hint about file names.
    if (option == nullptr) return unknownOption(app, isLong ? written : word);
    // Only options that take exactly one value at most are refused a second time; flags, with a
    // maximum of 0, may be repeated.
    if (++given[option] > 1 && option->get_expected_max() == 1) {
      return name + ": " + written + " is given twice";
    }
    const bool inlineValue = isLong ? equals != std::string::npos : word.size() > 2;
    if (!takesValue(*option)) {
      if (inlineValue) return name + ": " + written + " takes no value";
      continue;
    }
    if (!inlineValue) {
      if (i + 1 == words.size()) {
        return name + ": " + shown(*option) + " lacks its " + option->get_type_name();
      }
      // Steps over the value, so that one starting with a hyphen is not checked as an option.
      ++i;
    }
    // The one option that reads a file: the others write theirs.
    const std::string value = inlineValue ? word.substr(isLong ? equals + 1 : 2) : words[i];
    if (written == "--driver" && value == "-") ++readsStandardInput;
  }
  // Standard input can be read through only once, so two inputs cannot share it.
  if (readsStandardInput > 1) return name + ": only one input can be standard input (-)";
  // Arguments fill the positionals from the front, so those from this index on were not given;
  // only a required one is a problem.
  for (size_t p = arguments; p < wanted.size(); ++p) {
    if (wanted[p]->get_required()) {
      return name + " needs " + wanted[p]->get_name() + ": " + wanted[p]->get_description();
    }
  }
  for (const CLI::Option* option : app.get_options()) {
    // Looking up an option that was not given adds it to the map with a count of 0.
    if (option->nonpositional() && option->get_required() && given[option] == 0) {
      return name + " needs " + shown(*option) + ": " + option->get_description();
    }
  }
  return std::nullopt;
}

}  // namespace cgahost
