// cgahost as a user runs it, for the tests: the built binary run in a
// scratch folder, what it leaves on standard output, standard error and
// disk, and the pictures it writes decoded.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cgatest {

namespace fs = std::filesystem;

struct Result {
  int exitCode = -1;  // -1 when it did not exit by itself
  std::string out;
  std::string err;
  long maxRssKb = 0;  // cgahost's peak memory (cgahost() only)
};

std::string readText(const fs::path& path);
std::vector<uint8_t> readBytes(const fs::path& path);

// RGB colours for pixel values 0-3.
using Colours = std::array<std::array<uint8_t, 3>, 4>;
// Palette 0 as the driver leaves it, intensified: black, light green, light
// red, yellow; and without intensity: black, green, red, brown.
constexpr Colours kPalette0 = {{
    {0x00, 0x00, 0x00},
    {0x55, 0xFF, 0x55},
    {0xFF, 0x55, 0x55},
    {0xFF, 0xFF, 0x55},
}};
constexpr Colours kPalette0Dim = {{
    {0x00, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x55, 0x00},
}};

// Pixel value of (x, y) in a raw frame, by the documented frame layout
// (written out again here on purpose).
int colourInFrame(const std::vector<uint8_t>& frame, int x, int y);

struct Picture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<uint8_t> rgb;
  std::array<uint8_t, 3> at(unsigned x, unsigned y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  bool operator==(const Picture&) const = default;
};

Picture decodePng(const std::vector<uint8_t>& bytes);

// Every pixel of the picture is the colour of its frame pixel.
void expectPictureShowsFrame(const Picture& picture, const std::vector<uint8_t>& frame,
                             unsigned scale, const Colours& colours = kPalette0);

class CgahostCli : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  fs::path write(const std::string& name, const std::string& text);
  // Runs cgahost with the arguments, standard input empty.
  Result cgahost(const std::vector<std::string>& args);
  // The same with standard output on the given descriptor (not read back),
  // SIGPIPE ignored so that a closed pipe shows as a write error.
  Result cgahostWritingTo(int stdoutFd, const std::vector<std::string>& args);
  // The names in the scratch folder, to see that nothing was left behind.
  std::vector<std::string> files() const;

  fs::path dir_;
};

}  // namespace cgatest
