/*
 * Captures the host's screen as a script's calls go by, in two ways that share shownPalette for
 * the colours. GifRecorder compares the screen with the last one it noted after each call and
 * passes on changed screens to its animation, and finish must be called to get the bytes.
 * PngEachRecorder encodes the screen after every call, changed or not, into the staged folder.
 */
#include "cgahost/frame_recorders.hpp"

#include <cstdio>

#include "cgahost/png_writer.hpp"
#include "host/slots.hpp"

namespace cgahost {

Palette shownPalette(const host::Host& host, Intensity intensity) {
  return paletteFor(host.pc().bios().colourSelect(), intensity);
}

// The host is kept by reference and must outlive the recorder. every must not be 0, as afterCall
// divides by it.
GifRecorder::GifRecorder(const host::Host& host, int scale, Intensity intensity, int every)
    : host_(host),
      intensity_(intensity),
      every_(every),
      animation_(scale),
      last_(host.frame()),
      lastPalette_(shownPalette(host, intensity)) {}

namespace {

// Whether the frame shows other colours under the two palettes: some pixel
// value it holds has another colour.
bool looksDifferent(const Frame& frame, const Palette& a, const Palette& b) {
  std::array<bool, 4> used{};
  used[0] = true;  // the background shows at the border too
  for (uint8_t byte : frame) {
    // Each byte holds four two-bit values, at shifts 0, 2, 4 and 6.
    for (int shift = 0; shift < 8; shift += 2) used[(byte >> shift) & 3] = true;
  }
  for (size_t value = 0; value < used.size(); ++value) {
    if (used[value] && a[value] != b[value]) return true;
  }
  return false;
}

}  // namespace

void GifRecorder::afterCall(const Statement&, const host::Outcome*) {
  const Frame frame = host_.frame();
  const Palette palette = shownPalette(host_, intensity_);
  // The palette scan runs only when the frame is the same and the palette is not. A palette change
  // that no shown pixel reveals is not counted.
  if (frame == last_ &&
      (palette == lastPalette_ || !looksDifferent(frame, palette, lastPalette_))) {
    return;
  }
  last_ = frame;
  lastPalette_ = palette;
  ++changes_;
  unshownChange_ = true;
  // With every_ at 3 and seven changes, pictures are added at changes 3 and 6, and finish adds the
  // seventh.
  if (changes_ % every_ == 0) {
    animation_.add(frame, palette);
    unshownChange_ = false;
  }
}

std::vector<uint8_t> GifRecorder::finish() {
  // A run that changed nothing still gets one picture, because the animation cannot be finished
  // empty.
  if (unshownChange_ || animation_.frames() == 0) {
    animation_.add(host_.frame(), shownPalette(host_, intensity_));
  }
  return animation_.finish();
}

bool PngEachRecorder::isPictureName(std::string_view name) {
  // NNNNNN-lineL-Operation.png
  const auto digits = [&name](size_t& at) {
    const size_t start = at;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    return at > start;
  };
  size_t at = 0;
  // The digits start at 0, so at is their count here; six is the least that %06ld writes, and
  // larger call numbers have more.
  if (!digits(at) || at < 6 || name.substr(at, 5) != "-line") return false;
  at += 5;
  if (!digits(at) || at == name.size() || name[at] != '-' || !name.ends_with(".png")) return false;
  // The 5 left out are the hyphen and ".png". In "000012-line20-DrawLine.png" at is 13 of 26
  // characters, which leaves the 8 of DrawLine.
  const std::string_view operation = name.substr(at + 1, name.size() - at - 5);
  return host::findSlot(operation) != nullptr;
}

void PngEachRecorder::afterCall(const Statement& statement, const host::Outcome*) {
  // Counted before the name is made, so the first picture is number 1.
  ++calls_;
  char name[96];
  std::snprintf(name, sizeof name, "%06ld-line%d-%s.png", calls_, statement.line,
                host::slots()[statement.slot].name.c_str());
  folder_.add(name, encodePng(host_.frame(), scale_, shownPalette(host_, intensity_)));
}

}  // namespace cgahost
