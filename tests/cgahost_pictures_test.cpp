// The pictures cgahost writes: the colours the adapter shows (the
// colour-select register), an animated GIF of the drawing being built and
// a PNG after every call.
#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "cgahost/palette.hpp"
#include "tests/cgahost_support.hpp"

namespace cgatest {
namespace {

using CgahostPictures = CgahostCli;

// The colour map of a palette PNG, entry by entry.
std::vector<std::array<uint8_t, 3>> pngColourMap(const std::vector<uint8_t>& bytes) {
  // Zeroing matters: libpng's simplified read needs the opaque pointer null and the version set
  // before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // This step reads only the header. On failure it leaves its reason in image.message, and the
  // empty map returned then fails the caller's comparison as well.
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return {};
  }
  // The format must be set between the two read calls: the size macros below and the decoding both
  // follow it. This one gives a byte per pixel as an index, and a map of three bytes per colour.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  std::vector<uint8_t> map(PNG_IMAGE_COLORMAP_SIZE(image));
  // The pixels are decoded only because libpng fills the map in the same call. Row stride 0 means
  // rows packed at the image's width.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, map.data())) {
    ADD_FAILURE() << "cannot decode the PNG: " << image.message;
    return {};
  }
  std::vector<std::array<uint8_t, 3>> colours;
  // The buffer was sized before decoding, so the entry count bounds the loop too. Four colours
  // take 12 bytes: i runs 0, 3, 6, 9 and stops.
  for (size_t i = 0; i + 2 < map.size() && colours.size() < image.colormap_entries; i += 3) {
    colours.push_back({map[i], map[i + 1], map[i + 2]});
  }
  return colours;
}

// The palette is the colour-select register's: palette 0 intensified after
// OpenDisplay, palette 1 after CloseDisplay's mode set; --colours picks the
// intensity.
TEST_F(CgahostPictures, PngColoursAreThoseTheColourSelectRegisterPicks) {
  // Three bars of four pixels side by side on row 0, each in another colour, with the rest of the
  // screen left as background, so that a wrong map entry also shows in the pixels.
  const std::string draw =
      "OpenDisplay 1\nSetClipWindow 0 0 319 199\nSetColour 1\nFillRect 0 0 3 0\n"
      "SetColour 4\nFillRect 4 0 7 0\nSetColour 6\nFillRect 8 0 11 0\n";
  const Colours palette1 = {
      {{0, 0, 0}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}}};
  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> options;
    Colours colours;
  } cases[] = {
      {"as the driver leaves it", draw, {}, kPalette0},
      {"--colours bright", draw, {"--colours", "bright"}, kPalette0},
      {"--colours dim", draw, {"--colours", "dim"}, kPalette0Dim},
      {"after CloseDisplay", draw + "CloseDisplay\n", {}, palette1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path script = write("colours.cgs", c.script);
    // All cases write the same two files, each run replacing those of the one before. That is why
    // a failed run must stop the test: going on would check the previous case's picture.
    std::vector<std::string> args = {"run",     script.string(),
                                     "--png",   (dir_ / "p.png").string(),
                                     "--frame", (dir_ / "f.bin").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    Result run = cgahost(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> png = readBytes(dir_ / "p.png");
    const std::vector<std::array<uint8_t, 3>> map = pngColourMap(png);
    const std::vector<std::array<uint8_t, 3>> expected(c.colours.begin(), c.colours.end());
    // The comparison is exact in length and order: a map with padding entries, or with the right
    // colours at other pixel values, fails.
    EXPECT_EQ(map, expected);
    // The map says nothing about which index each pixel has, so the picture is also held against
    // the frame bytes of the same run. The 1 is the scale, as no --scale was given.
    expectPictureShowsFrame(decodePng(png), readBytes(dir_ / "f.bin"), 1, c.colours);
  }
}

TEST(CgahostPalette, RegisterBitsPickBackgroundSetAndIntensity) {
  using cgahost::Intensity;
  using cgahost::paletteFor;
  using cgahost::Rgb;
  // Bits 0 to 3 are the background colour, bit 4 the intensity of the other three, and bit 5 picks
  // between green, red, brown and cyan, magenta, white. 0x27 has background 7, bit 4 clear and bit
  // 5 set: light grey behind the dim cyan set. 0x09 gives a bright blue background with dim
  // colours, as the background's intensity is its own bit 3. Dim and Bright override bit 4 only:
  // 0x10 with Dim equals 0x00 as selected.
  const struct {
    uint8_t colourSelect;
    Intensity intensity;
    cgahost::Palette palette;
  } cases[] = {
      {0x10,
       Intensity::AsSelected,
       {{{0, 0, 0}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0x55}}}},
      {0x00, Intensity::AsSelected, {{{0, 0, 0}, {0, 0xAA, 0}, {0xAA, 0, 0}, {0xAA, 0x55, 0}}}},
      {0x10, Intensity::Dim, {{{0, 0, 0}, {0, 0xAA, 0}, {0xAA, 0, 0}, {0xAA, 0x55, 0}}}},
      {0x00,
       Intensity::Bright,
       {{{0, 0, 0}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0x55}}}},
      {0x30,
       Intensity::AsSelected,
       {{{0, 0, 0}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}}}},
      {0x27,
       Intensity::AsSelected,
       {{{0xAA, 0xAA, 0xAA}, {0, 0xAA, 0xAA}, {0xAA, 0, 0xAA}, {0xAA, 0xAA, 0xAA}}}},
      {0x09,
       Intensity::AsSelected,
       {{{0x55, 0x55, 0xFF}, {0, 0xAA, 0}, {0xAA, 0, 0}, {0xAA, 0x55, 0}}}},
  };
  for (const auto& c : cases) {
    // The braces turn the uint8_t into an int, which would otherwise print as a character.
    EXPECT_EQ(paletteFor(c.colourSelect, c.intensity), c.palette)
        << "register " << int{c.colourSelect} << ", intensity " << static_cast<int>(c.intensity);
  }
  // Ties the driver's own register value to the first case, and calls paletteFor without an
  // intensity, so the default must mean AsSelected.
  EXPECT_EQ(paletteFor(cgahost::kDriverColourSelect), cases[0].palette);
}

// An animated GIF decoded: each picture painted over the ones before it.
struct Animation {
  int frames = 0;
  int width = 0;
  int height = 0;
  // Each screen is a full copy of width x height x 3 bytes, row by row, so it can be compared
  // directly with a decoded PNG's rgb.
  std::vector<std::vector<uint8_t>> screens;  // RGB after each picture
};

// giflib's input callback. UserData points to the pair that decodeGif keeps: the bytes and the
// position reached. At the end of the bytes it returns fewer than asked for, which giflib takes as
// a read error, so a truncated GIF fails to decode instead of reading past the vector.
int readFromVector(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<std::pair<const std::vector<uint8_t>*, size_t>*>(gif->UserData);
  const size_t left = source->first->size() - source->second;
  const size_t n = std::min(left, static_cast<size_t>(length));
  std::copy_n(source->first->data() + source->second, n, out);
  source->second += n;
  return static_cast<int>(n);
}

Animation decodeGif(const std::vector<uint8_t>& bytes) {
  // giflib keeps only the address of this pair, so it has to live until the file is closed.
  std::pair<const std::vector<uint8_t>*, size_t> source{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, readFromVector, &error);
  Animation animation;
  // DGifSlurp loads every picture into SavedImages. A failed open leaves no handle, hence the null
  // check before closing; either way the caller gets 0 frames and no screens.
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "not a GIF";
    if (gif != nullptr) DGifCloseFile(gif, &error);
    return animation;
  }
  animation.frames = gif->ImageCount;
  animation.width = gif->SWidth;
  animation.height = gif->SHeight;
  // One canvas serves all pictures: a picture may cover only part of the screen, and pixels
  // outside its rectangle keep what earlier pictures painted.
  std::vector<uint8_t> screen(static_cast<size_t>(gif->SWidth) * gif->SHeight * 3, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // A picture's own colour map takes precedence over the file's global one.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int y = 0; y < image.ImageDesc.Height; ++y) {
      for (int x = 0; x < image.ImageDesc.Width; ++x) {
        const GifColorType colour =
            map->Colors[image.RasterBits[static_cast<size_t>(y) * image.ImageDesc.Width + x]];
        // Raster positions count within the picture, canvas positions within the screen. On a 320
        // wide screen, the first pixel of a picture at left 10, top 10 lands at (10 x 320 + 10) x
        // 3 = byte 9630.
        const size_t at = (static_cast<size_t>(image.ImageDesc.Top + y) * gif->SWidth +
                           image.ImageDesc.Left + x) *
                          3;
        screen[at] = colour.Red;
        screen[at + 1] = colour.Green;
        screen[at + 2] = colour.Blue;
      }
    }
    animation.screens.push_back(screen);
  }
  DGifCloseFile(gif, &error);
  return animation;
}

// A picture after every call that changes the screen (every Nth with
// --every), the last screen always; the last picture is the PNG.
TEST_F(CgahostPictures, GifShowsTheDrawingCallByCallAndEndsOnTheScreen) {
  const fs::path script = write("steps.cgs",
                                "OpenDisplay 1\n"                 // 1: the text screen cleared
                                "SetClipWindow 0 0 319 199\n"     // no change
                                "SetColour 1\n"                   // no change
                                "FillRect 10 10 40 40\n"          // 2
                                "SetColour 4\n"                   //
                                "DrawLine 0 0 319 199\n"          // 3
                                "DrawLine 0 0 319 199\n"          // nothing new: paint over paint
                                "SetXorMode\n"                    //
                                "FillRect 100 100 120 120\n"      // 4
                                "FillRect 100 100 120 120\n"      // 5: back as it was
                                "SetPaintMode\n"                  //
                                "SetColour 6\n"                   //
                                "DrawEllipse 200 60 30 20 1\n"    // 6
                                "DrawTextAt \"GIF\" 150 150\n");  // 7
  // There are seven changes. With --every 2 the pictures follow changes 2, 4 and 6, and the last
  // screen makes four; with --every 4 they follow change 4 and the end; with 100 only the end is
  // left. Scaling does not alter the count.
  const struct {
    std::vector<std::string> options;
    int frames;
  } cases[] = {
      {{}, 7},
      {{"--every", "2"}, 4},
      {{"--every", "4"}, 2},
      {{"--every", "100"}, 1},
      {{"--scale", "2"}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "--every 1" : c.options[0] + " " + c.options[1]);
    std::vector<std::string> args = {"run",   script.string(),
                                     "--gif", (dir_ / "a.gif").string(),
                                     "--png", (dir_ / "p.png").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    Result run = cgahost(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Animation animation = decodeGif(readBytes(dir_ / "a.gif"));
    EXPECT_EQ(animation.frames, c.frames);
    const Picture png = decodePng(readBytes(dir_ / "p.png"));
    ASSERT_EQ(animation.width, static_cast<int>(png.width));
    ASSERT_EQ(animation.height, static_cast<int>(png.height));
    // back() on an empty vector is undefined, so a GIF that failed to decode must stop here.
    ASSERT_FALSE(animation.screens.empty());
    EXPECT_TRUE(animation.screens.back() == png.rgb) << "the last picture is the screen";
    // Only with all seven pictures do the indices match the numbers in the script; screens count
    // from 0, so screens[4] is the picture numbered 5.
    if (c.frames == 7) {
      // The XOR pair: the fifth picture is the third again.
      EXPECT_TRUE(animation.screens[4] == animation.screens[2]);
      // Without this check the pair would also pass if the XOR fill drew nothing.
      EXPECT_FALSE(animation.screens[3] == animation.screens[2]);
    }
  }

  // Neither call touches the screen, so the only picture is the closing one.
  const fs::path still = write("still.cgs", "SetColour 2\nGetColour\n");
  Result run = cgahost({"run", still.string(), "--gif", (dir_ / "still.gif").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(decodeGif(readBytes(dir_ / "still.gif")).frames, 1) << "a screen that never changes";
}

// One PNG a call, named by call number, line and operation; each shows the
// screen after its call.
TEST_F(CgahostPictures, PngEachWritesThePictureAfterEveryCall) {
  const fs::path script = write("each.cgs",
                                "# three calls\n"
                                "OpenDisplay 1\n"
                                "SetClipWindow 0 0 319 199\n"
                                "\n"
                                "FillRect 0 0 9 9\n");
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "into a folder that is there" : "into a new folder");
    const fs::path folder = dir_ / (exists ? "there" : "new");
    if (exists) {
      fs::create_directory(folder);
      // A file of the user's own, to show that the run neither empties the folder nor refuses it.
      std::ofstream(folder / "mine.txt") << "kept";
    }
    Result run = cgahost({"run", script.string(), "--png-each", folder.string(), "--png",
                          (dir_ / "last.png").string(), "--scale", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename());
    // Directory order is unspecified. The zero-padded call numbers make name order the call order,
    // and mine.txt sorts after the digits.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"000001-line2-OpenDisplay.png",
                                         "000002-line3-SetClipWindow.png",
                                         "000003-line5-FillRect.png"};
    if (exists) expected.push_back("mine.txt");
    EXPECT_EQ(names, expected);
    const Picture first = decodePng(readBytes(folder / expected[0]));
    const Picture last = decodePng(readBytes(folder / expected[2]));
    EXPECT_EQ(first.width, 640u);
    EXPECT_EQ(first.at(0, 0), kPalette0[0]) << "nothing drawn yet";
    EXPECT_EQ(last.at(0, 0), kPalette0[3]) << "colour 15 at load: pixel value 3";
    // The last picture of the series must equal the --png of the same run, so --scale applies to
    // both.
    EXPECT_TRUE(last == decodePng(readBytes(dir_ / "last.png")));
  }
  EXPECT_EQ(readText(dir_ / "there" / "mine.txt"), "kept");
}

// cgahost picture: a saved frame as the PNG that run --png writes.
TEST_F(CgahostPictures, PictureOfASavedFrameIsTheRunsPng) {
  const fs::path script =
      write("s.cgs", "OpenDisplay 1\nSetClipWindow 0 0 319 199\nFillRect 5 5 50 9\n");
  Result run = cgahost({"run", script.string(), "--frame", (dir_ / "f.bin").string(), "--png",
                        (dir_ / "run.png").string(), "--scale", "3", "--colours", "dim"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The scale and colours are given again because the frame file holds only the 16384 bytes of the
  // screen.
  Result picture = cgahost({"picture", (dir_ / "f.bin").string(), "--png",
                            (dir_ / "picture.png").string(), "--scale", "3", "--colours", "dim"});
  ASSERT_EQ(picture.exitCode, 0) << picture.err;
  EXPECT_EQ(readBytes(dir_ / "picture.png"), readBytes(dir_ / "run.png"));

  // The script stands in as a file of the wrong size: its three lines are 14 + 26 + 18 = 58 bytes.
  // Changing the script's text changes the expected message.
  Result wrongSize = cgahost({"picture", script.string(), "--png", (dir_ / "x.png").string()});
  EXPECT_EQ(wrongSize.exitCode, 1);
  EXPECT_NE(wrongSize.err.find("holds 58 bytes, not the 16384 of a frame"), std::string::npos)
      << wrongSize.err;
  // The size is checked before any output is made, so the refused frame leaves no PNG behind.
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

}  // namespace
}  // namespace cgatest
