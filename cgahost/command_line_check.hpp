// What is wrong with a command line, in plain words, before CLI11 reads it:
// an unknown option (with the nearest one), an option given twice or
// without its value, an argument too many, a missing one; and options
// written before the command, moved after it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cgahost/command_line.hpp"

namespace cgahost {

// The words after the program's name with the options that come before
// the command's name moved after it: "--quiet run s.cgs" is
// "run s.cgs --quiet". -h, --help, -V and --version stay where they are.
std::vector<std::string> commandFirst(std::span<const std::string> words,
                                      std::span<const Command> commands);

// -o FILE and --output FILE, for a command that has them, written as the
// output the file's extension names (.png --png, .gif --gif, .pbm --pbm,
// .frame --frame); the reason when an extension names none.
std::optional<std::string> outputsByExtension(const Command& command,
                                              std::vector<std::string>& words);

// The first problem with the words that follow a command's name, or
// nullopt. Words after -h or --help are not looked at.
std::optional<std::string> commandLineProblem(const Command& command,
                                              std::span<const std::string> words);

}  // namespace cgahost
