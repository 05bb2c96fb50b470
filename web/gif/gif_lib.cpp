/*
 * Encodes a GIF stream and hands it piece by piece to the caller's output function. EGifOpen makes
 * the handle, EGifPutScreenDesc writes the header, extensions and pictures follow, and
 * EGifCloseFile ends the stream and frees the handle. A picture's lines collect in GifWriterState
 * until its last pixel arrives; then lzw turns them into codes, which CodeWriter packs into bytes.
 * Failed writes and calls out of order leave a code in the handle's Error and return GIF_ERROR.
 */
#include "gif_lib.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

// Belongs to one open file: EGifOpen creates it and EGifCloseFile deletes it.
struct GifWriterState {
  OutputFunc write = nullptr;
  bool gif89 = false;
  bool hasScreen = false;
  // The picture being received line by line, coded once it is whole.
  int width = 0;
  int height = 0;
  // Never below 2, the smallest size the GIF format allows, even for pictures of two colours.
  int minimumCodeSize = 2;
  std::vector<GifPixelType> pixels;
  // True from the image descriptor until the last pixel is in; a second descriptor is refused
  // meanwhile.
  bool inPicture = false;
};

namespace {

constexpr int kMaxCodes = 4096;  // 12-bit codes

// Returns false so that callers can record the error and leave in one statement. A later success
// does not clear the code.
bool fail(GifFileType* gif, int error) {
  gif->Error = error;
  return false;
}

// An empty piece succeeds without calling the output function. A short write counts as a failure
// and is not retried.
bool put(GifFileType* gif, const GifByteType* bytes, int count) {
  if (count == 0) return true;
  if (gif->Private->write(gif, bytes, count) != count) return fail(gif, E_GIF_ERR_WRITE_FAILED);
  return true;
}

// Each value is cut to its low byte. The list is gathered first so that it reaches the output
// function in a single call.
bool put(GifFileType* gif, std::initializer_list<int> bytes) {
  std::vector<GifByteType> out;
  for (int b : bytes) out.push_back(static_cast<GifByteType>(b));
  return put(gif, out.data(), static_cast<int>(out.size()));
}

// GIF words go low byte first: 320 is 0x140 and is written as 0x40, 0x01.
bool putWord(GifFileType* gif, int word) {
  return put(gif, {word & 0xFF, (word >> 8) & 0xFF});
}

bool putColourMap(GifFileType* gif, const ColorMapObject* map) {
  // The header can only state table sizes that are powers of two, so missing entries are written
  // as black. With 2 bits and 3 colours, 12 bytes go out and the last three are zero.
  for (int i = 0; i < (1 << map->BitsPerPixel); ++i) {
    const GifColorType c = i < map->ColorCount ? map->Colors[i] : GifColorType{0, 0, 0};
    if (!put(gif, {c.Red, c.Green, c.Blue})) return false;
  }
  return true;
}

// Codes packed from the least significant bit up, in sub-blocks of at
// most 255 bytes.
class CodeWriter {
 public:
  void code(int value, int bits) {
    // Fewer than 8 bits wait between calls, so a 12-bit code always fits. The 3-bit codes 4, 5 and
    // 1 build up 4, then 44, then 108 with 9 bits filled: byte 108 goes out and one bit stays.
    accumulator_ |= static_cast<uint32_t>(value) << filled_;
    filled_ += bits;
    while (filled_ >= 8) {
      bytes_.push_back(static_cast<GifByteType>(accumulator_ & 0xFF));
      accumulator_ >>= 8;
      filled_ -= 8;
    }
  }
  // Call this once, after the last code, because it flushes the partly filled byte. 300 bytes
  // become a 255, 255 bytes, a 45, 45 bytes and the closing 0.
  std::vector<GifByteType> blocks() {
    if (filled_ > 0) bytes_.push_back(static_cast<GifByteType>(accumulator_ & 0xFF));
    std::vector<GifByteType> out;
    for (size_t at = 0; at < bytes_.size(); at += 255) {
      const size_t n = std::min<size_t>(255, bytes_.size() - at);
      out.push_back(static_cast<GifByteType>(n));
      out.insert(out.end(), bytes_.begin() + static_cast<ptrdiff_t>(at),
                 bytes_.begin() + static_cast<ptrdiff_t>(at + n));
    }
    out.push_back(0);
    return out;
  }

 private:
  uint32_t accumulator_ = 0;
  int filled_ = 0;
  std::vector<GifByteType> bytes_;
};

// The picture's pixels as variable-length LZW codes: a clear code first
// and whenever the table is full, the code width growing as the table
// does, an end code last.
std::vector<GifByteType> lzw(const std::vector<GifPixelType>& pixels, int minimumCodeSize) {
  // With a minimum size of 2, clear is 4, end is 5, the first free code is 6 and codes start 3
  // bits wide. Pixel values must stay below clear, or they would read as control codes.
  const int clear = 1 << minimumCodeSize;
  const int end = clear + 1;
  CodeWriter out;
  std::unordered_map<uint32_t, int> table;
  int next = end + 1;
  int width = minimumCodeSize + 1;
  out.code(clear, width);
  if (pixels.empty()) {
    out.code(end, width);
    return out.blocks();
  }
  // The prefix is the code of the run matched so far; a single pixel's code is its own value.
  // Pixels 1, 1, 1, 1 at minimum size 2 give the codes 4, 1, 6, 1, 5, where 6 stands for the pair
  // 1, 1.
  int prefix = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    const int pixel = pixels[i];
    // A prefix has at most 12 bits and a pixel 8, so each pair has its own key.
    const uint32_t key = static_cast<uint32_t>(prefix) << 8 | static_cast<uint32_t>(pixel);
    if (const auto found = table.find(key); found != table.end()) {
      prefix = found->second;
      continue;
    }
    out.code(prefix, width);
    table.emplace(key, next++);
    // The reader adds each entry one code later, so it widens its codes
    // once the largest code it may be sent is 1 << width.
    if (next - 1 == (1 << width) && width < 12) ++width;
    if (next == kMaxCodes) {
      // The clear code must go out before the width is reset, since the reader still expects the
      // old width.
      out.code(clear, width);
      table.clear();
      next = end + 1;
      width = minimumCodeSize + 1;
    }
    // The pixel that broke the match has not been sent yet, so it starts the next run.
    prefix = pixel;
  }
  // The loop sends a run only when the next pixel breaks it, so the last one is still pending
  // here.
  out.code(prefix, width);
  out.code(end, width);
  return out.blocks();
}

}  // namespace

// Writes nothing yet. The caller owns the handle until EGifCloseFile, and Error may be null.
GifFileType* EGifOpen(void* userPtr, OutputFunc writeFunc, int* Error) {
  auto* gif = new GifFileType{userPtr, 0, new GifWriterState};
  gif->Private->write = writeFunc;
  if (Error != nullptr) *Error = 0;
  return gif;
}

// Only EGifPutScreenDesc reads the flag, so set it before that call; later it has no effect.
void EGifSetGifVersion(GifFileType* GifFile, bool gif89) {
  GifFile->Private->gif89 = gif89;
}

int EGifPutScreenDesc(GifFileType* GifFile, int GifWidth, int GifHeight, int GifColorRes,
                      int GifBackGround, const ColorMapObject* GifColorMap) {
  GifWriterState& s = *GifFile->Private;
  if (s.hasScreen) {
    fail(GifFile, E_GIF_ERR_HAS_SCRN_DSCR);
    return GIF_ERROR;
  }
  // Set before writing, so after a failed header a second attempt is still refused.
  s.hasScreen = true;
  const char* signature = s.gif89 ? "GIF89a" : "GIF87a";
  // Both fields hold their bit count less one. A resolution of 8 and a 2-bit map give 0x70 | 0x80
  // | 1, which is 0xF1.
  int flags = ((GifColorRes - 1) & 7) << 4;
  if (GifColorMap != nullptr) flags |= 0x80 | ((GifColorMap->BitsPerPixel - 1) & 7);
  const bool ok = put(GifFile, reinterpret_cast<const GifByteType*>(signature), 6) &&
                  putWord(GifFile, GifWidth) && putWord(GifFile, GifHeight) &&
                  put(GifFile, {flags, GifBackGround, 0}) &&
                  (GifColorMap == nullptr || putColourMap(GifFile, GifColorMap));
  return ok ? GIF_OK : GIF_ERROR;
}

int EGifPutImageDesc(GifFileType* GifFile, int GifLeft, int GifTop, int GifWidth, int GifHeight,
                     bool GifInterlace, const ColorMapObject* GifColorMap) {
  GifWriterState& s = *GifFile->Private;
  if (s.inPicture) {
    fail(GifFile, E_GIF_ERR_HAS_IMAG_DSCR);
    return GIF_ERROR;
  }
  int flags = GifInterlace ? 0x40 : 0;
  if (GifColorMap != nullptr) flags |= 0x80 | ((GifColorMap->BitsPerPixel - 1) & 7);
  // The first failed write ends the chain, and the state below is then left as it was.
  if (!put(GifFile, {0x2C}) || !putWord(GifFile, GifLeft) || !putWord(GifFile, GifTop) ||
      !putWord(GifFile, GifWidth) || !putWord(GifFile, GifHeight) || !put(GifFile, {flags}) ||
      (GifColorMap != nullptr && !putColourMap(GifFile, GifColorMap))) {
    return GIF_ERROR;
  }
  s.inPicture = true;
  s.width = GifWidth;
  s.height = GifHeight;
  // Without a map of its own the picture is coded for 2-bit pixels, so its values must lie between
  // 0 and 3.
  const int bits = GifColorMap != nullptr ? GifColorMap->BitsPerPixel : 2;
  s.minimumCodeSize = bits < 2 ? 2 : bits;
  s.pixels.clear();
  s.pixels.reserve(static_cast<size_t>(GifWidth) * static_cast<size_t>(GifHeight));
  return GIF_OK;
}

// Lines are copied, so the caller may reuse its buffer. A picture of 320 by 200 needs 64000
// pixels; the call that brings the last one does the coding and writing. A line that would
// overshoot is refused whole.
int EGifPutLine(GifFileType* GifFile, GifPixelType* GifLine, int GifLineLen) {
  GifWriterState& s = *GifFile->Private;
  const size_t whole = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
  if (!s.inPicture || s.pixels.size() + static_cast<size_t>(GifLineLen) > whole) {
    fail(GifFile, E_GIF_ERR_DATA_TOO_BIG);
    return GIF_ERROR;
  }
  s.pixels.insert(s.pixels.end(), GifLine, GifLine + GifLineLen);
  if (s.pixels.size() < whole) return GIF_OK;
  // Cleared before the write, so a new picture can be started even if this one fails to go out.
  s.inPicture = false;
  const std::vector<GifByteType> coded = lzw(s.pixels, s.minimumCodeSize);
  const bool ok = put(GifFile, {s.minimumCodeSize}) &&
                  put(GifFile, coded.data(), static_cast<int>(coded.size()));
  return ok ? GIF_OK : GIF_ERROR;
}

int EGifPutExtensionLeader(GifFileType* GifFile, int GifExtCode) {
  return put(GifFile, {0x21, GifExtCode}) ? GIF_OK : GIF_ERROR;
}

// The length is written as one byte, so it must be 0 to 255. Longer data takes several calls
// between leader and trailer.
int EGifPutExtensionBlock(GifFileType* GifFile, int GifExtLen, const void* GifExtension) {
  const bool ok = put(GifFile, {GifExtLen}) &&
                  put(GifFile, static_cast<const GifByteType*>(GifExtension), GifExtLen);
  return ok ? GIF_OK : GIF_ERROR;
}

// A block of length zero ends the extension; without it the reader would take what follows for
// more blocks.
int EGifPutExtensionTrailer(GifFileType* GifFile) {
  return put(GifFile, {0}) ? GIF_OK : GIF_ERROR;
}

int EGifPutExtension(GifFileType* GifFile, int GifExtCode, int GifExtLen,
                     const void* GifExtension) {
  const bool ok = EGifPutExtensionLeader(GifFile, GifExtCode) == GIF_OK &&
                  EGifPutExtensionBlock(GifFile, GifExtLen, GifExtension) == GIF_OK &&
                  EGifPutExtensionTrailer(GifFile) == GIF_OK;
  return ok ? GIF_OK : GIF_ERROR;
}

// The buffer needs room for the 4 bytes whose count is returned. Disposal 1, no user input, delay
// 300 and transparent colour 3 give 5, 0x2C, 0x01, 3.
size_t EGifGCBToExtension(const GraphicsControlBlock* GCB, GifByteType* GifExtension) {
  GifExtension[0] =
      static_cast<GifByteType>(((GCB->DisposalMode & 7) << 2) | (GCB->UserInputFlag ? 2 : 0) |
                               (GCB->TransparentColor != NO_TRANSPARENT_COLOR ? 1 : 0));
  GifExtension[1] = static_cast<GifByteType>(GCB->DelayTime & 0xFF);
  GifExtension[2] = static_cast<GifByteType>((GCB->DelayTime >> 8) & 0xFF);
  GifExtension[3] = static_cast<GifByteType>(
      GCB->TransparentColor != NO_TRANSPARENT_COLOR ? GCB->TransparentColor : 0);
  return 4;
}

int EGifCloseFile(GifFileType* GifFile, int* ErrorCode) {
  // With no header written there is no stream to end, so the trailer is left out. The result
  // covers this write alone; earlier failures were returned by their own calls.
  const bool ok = GifFile->Private->hasScreen ? put(GifFile, {0x3B}) : true;
  if (ErrorCode != nullptr) *ErrorCode = ok ? 0 : GifFile->Error;
  // The handle is freed on failure too, so it must not be used again; the error was copied out
  // above.
  delete GifFile->Private;
  delete GifFile;
  return ok ? GIF_OK : GIF_ERROR;
}

ColorMapObject* GifMakeMapObject(int ColorCount, const GifColorType* ColorMap) {
  int bits = 1;
  while ((1 << bits) < ColorCount) ++bits;
  // Only powers of two from 2 to 256 pass: 4 gives 2 bits, while 1 and 3 give null. The caller
  // frees the map with GifFreeMapObject.
  if (ColorCount < 1 || (1 << bits) != ColorCount || bits > 8) return nullptr;
  auto* map = new ColorMapObject{ColorCount, bits, false, new GifColorType[ColorCount]};
  for (int i = 0; i < ColorCount; ++i) {
    map->Colors[i] = ColorMap != nullptr ? ColorMap[i] : GifColorType{0, 0, 0};
  }
  return map;
}

void GifFreeMapObject(ColorMapObject* Object) {
  if (Object == nullptr) return;
  delete[] Object->Colors;
  delete Object;
}

// The texts are constants, so nothing is to be freed. Code 0 also gives "Unknown error".
const char* GifErrorString(int ErrorCode) {
  switch (ErrorCode) {
    case E_GIF_ERR_WRITE_FAILED:
      return "Failed to write to given file";
    case E_GIF_ERR_HAS_SCRN_DSCR:
      return "Screen descriptor has already been set";
    case E_GIF_ERR_HAS_IMAG_DSCR:
      return "Image descriptor is still active";
    case E_GIF_ERR_NO_COLOR_MAP:
      return "Neither global nor local color map";
    case E_GIF_ERR_DATA_TOO_BIG:
      return "More pixels than the picture holds";
    case E_GIF_ERR_NOT_ENOUGH_MEM:
      return "Failed to allocate required memory";
    default:
      return "Unknown error";
  }
}
