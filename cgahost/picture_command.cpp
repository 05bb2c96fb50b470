/*
 * Turns a saved frame into a PNG from the command line. addPictureCommand declares the subcommand
 * and returns a Command whose callback runs writePicture on the parsed values. The options sit in
 * a shared_ptr that the callback copies, since the parser's bindings refer to them after the
 * registering function has returned. writePicture reports failures on standard error and as
 * kExitFailure.
 */
#include "cgahost/picture_command.hpp"

#include <algorithm>
#include <iostream>

#include "cgahost/output_files.hpp"
#include "cgahost/png_writer.hpp"
#include "cgahost/script_file.hpp"

namespace cgahost {
namespace {

struct PictureCommandOptions {
  std::string frame;
  PictureOptions picture;
  std::string colourSelect = "0x10";  // what OpenDisplay leaves
};

int writePicture(const PictureCommandOptions& o) {
  try {
    // Comes before the read, so an unusable --png path is refused before standard input is
    // drained.
    const OutputTarget target = checkTarget("--png", o.picture.png);
    std::string error;
    const std::optional<std::string> bytes = readWholeFile(o.frame, error);
    if (!bytes) {
      std::cerr << "cgahost: cannot read the frame " << inputName(o.frame) << ": " << error << '\n';
      return kExitFailure;
    }
    // The copy below writes as many bytes as were read, with no bound of its own, so the length
    // has to be settled first.
    if (bytes->size() != static_cast<size_t>(kFrameBytes)) {
      std::cerr << "cgahost: " << inputName(o.frame) << " holds " << bytes->size()
                << " bytes, not the " << kFrameBytes << " of a frame\n";
      return kExitFailure;
    }
    Frame frame;
    std::copy(bytes->begin(), bytes->end(), frame.begin());
    OutputSet outputs;
    // The numberFrom check admits 0 to 0xFF, so the cast drops no bits of a typed value. With
    // 0x30, bits 4 and 5 give black, light cyan, light magenta and white, unless the picture's
    // intensity option overrides bit 4.
    const auto colourSelect = static_cast<uint8_t>(parseWholeNumber(o.colourSelect).value_or(0));
    outputs.add(target, encodePng(frame, o.picture.scaleFactor(),
                                  paletteFor(colourSelect, o.picture.intensity())));
    outputs.commit();
  } catch (const std::exception& error) {
    std::cerr << "cgahost: " << error.what() << '\n';
    return kExitFailure;
  }
  return 0;
}

}  // namespace

Command addPictureCommand(CLI::App& app) {
  auto options = std::make_shared<PictureCommandOptions>();
  CLI::App* picture =
      app.add_subcommand("picture",
                         "Writes a saved frame (the 16,384 bytes of video memory that run --frame\n"
                         "writes) as a PNG, in the colours the driver selects (or those of\n"
                         "--colour-select).");
  picture->add_option("FRAME", options->frame, "the frame file (- for standard input)")
      ->required()
      ->type_name("");
  addPictureOptions(*picture, options->picture, "the PNG to write (- for standard output)");
  // Must follow addPictureOptions, which adds --png: get_option throws for an option not yet
  // there.
  picture->get_option("--png")->required();
  picture
      ->add_option("--colour-select", options->colourSelect,
                   "the colour-select register (3D9h) the frame was\n"
                   "shown with (default 0x10, as OpenDisplay leaves\n"
                   "it: palette 0, intensified; 0x30 after\n"
                   "CloseDisplay)")
      ->type_name("BYTE")
      ->check(numberFrom(0, 0xFF, "a byte from 0 to 0xFF (decimal or 0x hex)"));
  return Command{picture, "cgahost picture FRAME --png FILE [--scale N] [--colours SET]",
                 [options] { return writePicture(*options); }};
}

}  // namespace cgahost
