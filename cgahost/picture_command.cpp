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
};

int writePicture(const PictureCommandOptions& o) {
  try {
    const OutputTarget target = checkTarget("--png", o.picture.png);
    std::string error;
    const std::optional<std::string> bytes = readWholeFile(o.frame, error);
    if (!bytes) {
      std::cerr << "cgahost: cannot read the frame " << o.frame << ": " << error << '\n';
      return kExitFailure;
    }
    if (bytes->size() != static_cast<size_t>(kFrameBytes)) {
      std::cerr << "cgahost: " << o.frame << " holds " << bytes->size() << " bytes, not the "
                << kFrameBytes << " of a frame\n";
      return kExitFailure;
    }
    Frame frame;
    std::copy(bytes->begin(), bytes->end(), frame.begin());
    OutputSet outputs;
    outputs.add(target, encodePng(frame, o.picture.scaleFactor(),
                                  paletteFor(kDriverColourSelect, o.picture.intensity())));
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
                         "writes) as a PNG, in the colours the driver selects.");
  picture->add_option("FRAME", options->frame, "the frame file")->required()->type_name("");
  addPictureOptions(*picture, options->picture, "the PNG to write (- for standard output)");
  picture->get_option("--png")->required();
  return Command{picture, "cgahost picture FRAME --png FILE [--scale N] [--colours SET]",
                 [options] { return writePicture(*options); }};
}

}  // namespace cgahost
