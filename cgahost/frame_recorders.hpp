// Watching a drawing being built: the frame after the calls of a run, as
// an animated GIF (--gif, --every) or as one PNG per call (--png-each).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cgahost/gif_writer.hpp"
#include "cgahost/output_files.hpp"
#include "cgahost/palette.hpp"
#include "cgahost/runner.hpp"
#include "host/host.hpp"

namespace cgahost {

// The colours the host's adapter shows now, at the intensity asked for.
Palette shownPalette(const host::Host& host, Intensity intensity);

// A picture after every `every`-th call that changed the screen (or its
// colours), and the last screen at the end.
class GifRecorder : public CallObserver {
 public:
  // Starts from the screen as it is now.
  GifRecorder(const host::Host& host, int scale, Intensity intensity, int every);
  void afterCall(const Statement& statement, const host::Outcome* outcome) override;
  std::vector<uint8_t> finish();

 private:
  const host::Host& host_;
  Intensity intensity_;
  int every_;
  GifAnimation animation_;
  Frame last_;
  Palette lastPalette_;
  long changes_ = 0;
  bool unshownChange_ = false;
};

// One PNG after every call, named by its call number, line and operation
// ("000012-line20-DrawLine.png"), into a staged folder.
class PngEachRecorder : public CallObserver {
 public:
  // Whether a file name is one that a recorder gives its pictures.
  static bool isPictureName(std::string_view name);

 public:
  PngEachRecorder(const host::Host& host, StagedFolder& folder, int scale, Intensity intensity)
      : host_(host), folder_(folder), scale_(scale), intensity_(intensity) {}
  void afterCall(const Statement& statement, const host::Outcome* outcome) override;

 private:
  const host::Host& host_;
  StagedFolder& folder_;
  int scale_;
  Intensity intensity_;
  long calls_ = 0;
};

}  // namespace cgahost
