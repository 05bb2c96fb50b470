/*
 * Encodes a CGA frame as a PNG in memory with libpng's simplified API. The frame becomes one
 * colour index per byte, the palette a colour map of RGB triples, and libpng is called twice with
 * the same picture, first for the size and then for the bytes.
 */
#include "cgahost/png_writer.hpp"

#include <png.h>

#include <stdexcept>
#include <string>

namespace cgahost {

std::vector<uint8_t> encodePng(FrameBytes frame, int scale, const Palette& palette) {
  // One colour index per byte; libpng packs them into a 2-bit palette image.
  const IndexedPicture picture = pictureOf(frame, scale);
  std::array<uint8_t, 3 * 4> colours{};
  for (size_t i = 0; i < palette.size(); ++i) {
    colours[3 * i] = palette[i].red;
    colours[3 * i + 1] = palette[i].green;
    colours[3 * i + 2] = palette[i].blue;
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette.size());

  // The message is copied before the image is freed, and the throw means the code after a fail()
  // call does not run.
  auto fail = [&image] {
    std::string reason = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot encode the PNG: " + reason);
  };
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.indices.data(), picture.width,
                                 colours.data()) ||
      size == 0) {
    fail();
  }
  std::vector<uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, picture.indices.data(),
                                 picture.width, colours.data())) {
    fail();
  }
  // The second call sets size to the bytes it wrote, so the vector is cut to those.
  png.resize(size);
  return png;
}

}  // namespace cgahost
