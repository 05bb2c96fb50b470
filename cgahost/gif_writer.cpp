/*
 * Encodes frames as an animated GIF in memory through giflib. Pictures pass through add, which
 * holds each one back in pending_ until the next arrives, and write, which opens the encoder on
 * first use and emits one picture. finish writes the held picture with the longer delay, closes
 * the encoder and hands over the bytes. giflib's output arrives in bytes_ by way of appendBytes.
 */
#include "cgahost/gif_writer.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace cgahost {
namespace {

constexpr int kColourBits = 2;  // four colours

[[noreturn]] void fail(int error) {
  throw std::runtime_error(std::string("cannot encode the GIF: ") + GifErrorString(error));
}

// giflib's output callback: UserData is the pointer given to EGifOpen, and returning less than
// length would count as a failed write.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + length);
  return length;
}

// A colour map of giflib's own, freed when it goes out of scope.
struct ColourMap {
  explicit ColourMap(const Palette& palette) {
    std::array<GifColorType, 4> colours{};
    for (size_t i = 0; i < palette.size(); ++i) {
      colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    }
    // giflib copies the colours, so the local array may go. It accepts only a power of two as the
    // count, which 4 is.
    map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (map == nullptr) fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  }
  ~ColourMap() { GifFreeMapObject(map); }
  ColourMap(const ColourMap&) = delete;
  ColourMap& operator=(const ColourMap&) = delete;
  ColorMapObject* map = nullptr;
};

}  // namespace

GifAnimation::GifAnimation(int scale) : scale_(scale) {
  checkScale(scale);
}

GifAnimation::~GifAnimation() {
  // Reached with an open encoder when finish was not called or an error cut it short. Closing may
  // still append to bytes_, which is destroyed only after this body.
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

void GifAnimation::add(const Frame& frame, const Palette& palette) {
  // A picture's delay is written ahead of its pixels, so the picture waits here until it is known
  // whether another follows: 4 hundredths of a second if so, 300 if it is the last.
  if (pending_) write(*pending_, kFrameDelay);
  pending_ = Shown{frame, palette};
}

void GifAnimation::write(const Shown& shown, int delay) {
  const int width = kScreenWidth * scale_;
  const int height = kScreenHeight * scale_;
  if (gif_ == nullptr) {
    int error = 0;
    // giflib keeps the address of bytes_, one reason why the animation cannot be copied.
    gif_ = EGifOpen(&bytes_, appendBytes, &error);
    if (gif_ == nullptr) fail(error);
    // Extension blocks belong to GIF89. The version must be set before the screen descriptor,
    // which writes the file's header.
    EGifSetGifVersion(gif_, true);
    global_ = shown.palette;
    ColourMap map(shown.palette);
    if (EGifPutScreenDesc(gif_, width, height, kColourBits, 0, map.map) == GIF_ERROR) {
      fail(gif_->Error);
    }
    // Loop for ever.
    static const char kLoopName[] = "NETSCAPE2.0";
    // A sub-block number of 1, then the loop count in two bytes, low byte first; a count of 0
    // means without end.
    static const GifByteType kLoopForEver[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 11, kLoopName) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 3, kLoopForEver) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
      fail(gif_->Error);
    }
  }

  GraphicsControlBlock control{};
  // The picture stays in place when the next one is drawn over it.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR) {
    fail(gif_->Error);
  }

  // A frame in the first colours stores only what changed (a pixel when
  // nothing did: a picture must hold one); one in other colours is stored
  // whole with its own colour map.
  const bool ownColours = shown.palette != global_;
  Area area = kWholeScreen;
  if (previous_ && !ownColours) {
    area = changedArea(previous_->frame, shown.frame);
    if (area.empty()) area = {0, 0, 1, 1};
  }
  const IndexedPicture picture = pictureOf(shown.frame, scale_, area);
  ColourMap local(shown.palette);
  // Position and size are both in enlarged pixels. A null colour map makes the picture use the
  // global one.
  if (EGifPutImageDesc(gif_, area.left * scale_, area.top * scale_, picture.width, picture.height,
                       false, ownColours ? local.map : nullptr) == GIF_ERROR) {
    fail(gif_->Error);
  }
  std::vector<GifPixelType> row(static_cast<size_t>(picture.width));
  for (int y = 0; y < picture.height; ++y) {
    const auto start = picture.indices.begin() + static_cast<ptrdiff_t>(y) * picture.width;
    // EGifPutLine takes a pointer to writable pixels, while the picture is const, so each row goes
    // through a copy.
    std::copy(start, start + picture.width, row.begin());
    if (EGifPutLine(gif_, row.data(), picture.width) == GIF_ERROR) fail(gif_->Error);
  }
  previous_ = shown;
  ++written_;
}

std::vector<uint8_t> GifAnimation::finish() {
  if (!pending_) throw std::runtime_error("cannot encode the GIF: no pictures");
  write(*pending_, kLastFrameDelay);
  pending_.reset();
  int error = 0;
  // Closing writes the end of the file through appendBytes, so bytes_ is complete only after it.
  // gif_ is cleared before the error check so that the destructor does not close it again.
  const int closed = EGifCloseFile(gif_, &error);
  gif_ = nullptr;
  if (closed == GIF_ERROR) fail(error);
  return std::move(bytes_);
}

}  // namespace cgahost
