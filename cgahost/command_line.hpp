// What cgahost's subcommands share: how a subcommand is declared, number
// options checked with a message that says what was expected, and the
// picture options (--png, --scale, --colours).
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cgahost/palette.hpp"

namespace cgahost {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// A subcommand, declared on the app with its options and help text; `run`
// does its work once the command line is parsed.
struct Command {
  CLI::App* app = nullptr;
  std::string usage;  // one line: "cgahost run SCRIPT [options]"
  std::function<int()> run;
};

// A whole number, decimal or 0x hex; nullopt when it is anything else.
std::optional<long> parseWholeNumber(std::string_view text);

// Checks that an option's value is a whole number from low to high; the
// message says "needs EXPECTED, got 'TEXT'".
CLI::Validator numberFrom(long low, long high, const std::string& expected);

// Refuses an empty file name.
CLI::Validator fileName();

struct PictureOptions {
  std::string png;  // empty: none
  std::string scale = "1";
  std::string colours;  // empty, "bright" or "dim"
  CLI::Option* scaleOption = nullptr;
  CLI::Option* coloursOption = nullptr;

  int scaleFactor() const;
  Intensity intensity() const;
};

// Declares --png FILE, --scale N and --colours bright|dim on a subcommand.
void addPictureOptions(CLI::App& command, PictureOptions& options, const std::string& pngHelp);

}  // namespace cgahost
