#include "cgahost/png_writer.hpp"

#include <png.h>

#include <array>
#include <stdexcept>
#include <string>

namespace cgahost {
namespace {

constexpr int kBytesPerRow = 80;
constexpr int kOddBank = 0x2000;

// Palette 0 with the low-intensity colours: black, green, red, brown.
constexpr std::array<uint8_t, 12> kPalette0 = {
    0x00, 0x00, 0x00,  //
    0x00, 0xAA, 0x00,  //
    0xAA, 0x00, 0x00,  //
    0xAA, 0x55, 0x00,
};

}  // namespace

int pixelAt(std::span<const uint8_t, kFrameBytes> frame, int x, int y) {
  int row = (y % 2 == 0 ? 0 : kOddBank) + kBytesPerRow * (y / 2);
  uint8_t byte = frame[row + x / 4];
  int shift = 6 - 2 * (x % 4);
  return (byte >> shift) & 3;
}

std::vector<uint8_t> encodePng(std::span<const uint8_t, kFrameBytes> frame, int scale) {
  if (scale < 1 || scale > kMaxScale) {
    throw std::runtime_error("PNG scale " + std::to_string(scale) + " is not from 1 to 16");
  }
  const int width = kScreenWidth * scale;
  const int height = kScreenHeight * scale;

  // One colour index per byte; libpng packs them into a 2-bit palette image.
  std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      indices[static_cast<size_t>(y) * width + x] =
          static_cast<uint8_t>(pixelAt(frame, x / scale, y / scale));
    }
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 4;

  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), width,
                                 kPalette0.data()) ||
      size == 0) {
    std::string reason = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot encode the PNG: " + reason);
  }
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, indices.data(), width,
                                 kPalette0.data())) {
    std::string reason = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot encode the PNG: " + reason);
  }
  png.resize(size);
  return png;
}

}  // namespace cgahost
