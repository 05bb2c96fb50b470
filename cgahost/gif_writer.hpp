// An animated GIF of the frame as a drawing goes on: one picture a frame,
// each stored as the rectangle that changed since the one before, looping,
// the last one held for a while.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cgahost/frame_picture.hpp"
#include "cgahost/palette.hpp"

struct GifFileType;

namespace cgahost {

class GifAnimation {
 public:
  // Hundredths of a second each picture shows, and the last one.
  static constexpr int kFrameDelay = 4;
  static constexpr int kLastFrameDelay = 300;

  // Each screen pixel a scale x scale block (1 to kMaxScale).
  explicit GifAnimation(int scale);
  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  void add(const Frame& frame, const Palette& palette);
  size_t frames() const { return written_ + (pending_ ? 1 : 0); }
  // The file's bytes; the animation takes no more frames.
  std::vector<uint8_t> finish();

 private:
  struct Shown {
    Frame frame;
    Palette palette;
  };
  void write(const Shown& shown, int delay);

  int scale_;
  GifFileType* gif_ = nullptr;
  std::vector<uint8_t> bytes_;
  Palette global_{};
  std::optional<Shown> previous_;  // the last frame written
  std::optional<Shown> pending_;   // written once the next comes, or at the end
  size_t written_ = 0;
};

}  // namespace cgahost
