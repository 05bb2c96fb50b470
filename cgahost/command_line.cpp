/*
 * Turns the text of option values into numbers and settings, and declares the picture options that
 * subcommands share. Values are kept as text and checked by validators while CLI11 parses; the
 * methods of PictureOptions convert them afterwards.
 */
#include "cgahost/command_line.hpp"

#include <charconv>

#include "cgahost/frame_picture.hpp"

namespace cgahost {

std::optional<long> parseWholeNumber(std::string_view text) {
  int base = 10;
  // "0x1F" gives 31, and "010" is decimal 10. A bare "0x" is too short for the prefix test, so it
  // is read as decimal and refused at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Refuses trailing characters, negative numbers and values too large for a long, for which
  // from_chars reports an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

CLI::Validator numberFrom(long low, long high, const std::string& expected) {
  return CLI::Validator(
      [low, high, expected](std::string& text) -> std::string {
        // An empty result means that the value passes. Both bounds are included, and they are
        // captured by value because the validator outlives this call.
        const std::optional<long> value = parseWholeNumber(text);
        if (value && *value >= low && *value <= high) return {};
        return "needs " + expected + ", got '" + text + "'";
      },
      "");
}

CLI::Validator fileName() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "needs a file name" : ""; }, "");
}

int PictureOptions::scaleFactor() const {
  // The fallback of 1 is for text that is no number. The range is checked only by the validator,
  // not here.
  return static_cast<int>(parseWholeNumber(scale).value_or(1));
}

Intensity PictureOptions::intensity() const {
  if (colours == "bright") return Intensity::Bright;
  if (colours == "dim") return Intensity::Dim;
  return Intensity::AsSelected;
}

void addPictureOptions(CLI::App& command, PictureOptions& options, const std::string& pngHelp) {
  // CLI11 writes into the fields of options during the parse, so options must stay in place until
  // then. The type names FILE and SET also select what the bash completion offers.
  command.add_option("--png", options.png, pngHelp)->type_name("FILE")->check(fileName());
  options.scaleOption =
      command
          .add_option("-s,--scale", options.scale,
                      "draw each screen pixel of a picture as an N x N\n"
                      "block, N from 1 to " +
                          std::to_string(kMaxScale) + " (default 1: 320 x 200)")
          ->type_name("N")
          ->check(
              numberFrom(1, kMaxScale, "a whole number from 1 to " + std::to_string(kMaxScale)));
  options.coloursOption = command
                              .add_option("--colours", options.colours,
                                          "bright or dim: pictures in the intensified\n"
                                          "colours (light green, light red, yellow) or not\n"
                                          "(green, red, brown); by default those that the\n"
                                          "colour-select register picks, as on a PC (bright\n"
                                          "after OpenDisplay)")
                              ->type_name("SET")
                              ->check(CLI::Validator(
                                  [](std::string& text) -> std::string {
                                    return text == "bright" || text == "dim"
                                               ? ""
                                               : "needs bright or dim, got '" + text + "'";
                                  },
                                  ""));
}

}  // namespace cgahost
