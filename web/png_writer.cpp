// cgahost's PNG writer for the browser build, where libpng is not to be
// had: the same picture (each pixel a scale x scale block, a 2-bit palette
// of the four colours), its pixel rows kept uncompressed in stored deflate
// blocks, which every PNG reader takes.
#include "cgahost/png_writer.hpp"

#include <array>
#include <string_view>

namespace cgahost {
namespace {

uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t adler32(std::span<const uint8_t> bytes) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void putBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& png, std::string_view type, std::span<const uint8_t> data) {
  putBig32(png, static_cast<uint32_t>(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  putBig32(png, crc32(std::span(png).subspan(start)));
}

// A zlib stream of stored blocks of at most 65,535 bytes.
std::vector<uint8_t> storedZlib(std::span<const uint8_t> raw) {
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(0xFFFF, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at),
             raw.begin() + static_cast<ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  putBig32(z, adler32(raw));
  return z;
}

}  // namespace

std::vector<uint8_t> encodePng(FrameBytes frame, int scale, const Palette& palette) {
  const IndexedPicture picture = pictureOf(frame, scale);
  const size_t rowBytes = (static_cast<size_t>(picture.width) + 3) / 4;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);  // no filter
    const size_t start = raw.size();
    raw.resize(start + rowBytes, 0);
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t index = picture.indices[static_cast<size_t>(y) * picture.width + x];
      raw[start + x / 4] |= static_cast<uint8_t>((index & 3) << (6 - 2 * (x % 4)));
    }
  }

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBig32(header, static_cast<uint32_t>(picture.width));
  putBig32(header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {2, 3, 0, 0, 0});  // 2 bits a pixel, palette, no interlace
  putChunk(png, "IHDR", header);
  std::vector<uint8_t> colours;
  for (const Rgb& c : palette) colours.insert(colours.end(), {c.red, c.green, c.blue});
  putChunk(png, "PLTE", colours);
  putChunk(png, "IDAT", storedZlib(raw));
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace cgahost
