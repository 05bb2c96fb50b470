// A sheet of every glyph of both fonts and every drawing symbol, rendered
// through the dispatch table and compared byte for byte with the reference
// frame in tests/golden. CGA_UPDATE_GOLDEN=1 writes a new reference (the
// raw frame and a PNG of it to look at); a mismatch writes the actual
// picture and a difference picture beside the driver file of the build.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cgahost/png_writer.hpp"
#include "tests/text_support.hpp"

namespace cgatest {
namespace {

namespace fs = std::filesystem;

const int kMainWidths[] = {8, 8, 8, 8, 18, 8, 8, 6, 4, 6, 6, 6, 6, 6, 6, 6, 6, 6, 10, 18, 10, 10};
const int kLargeWidths[] = {12, 12, 12, 12, 26, 12, 12, 8,  6, 8, 8, 8, 8, 8,
                            8,  8,  8,  8,  16, 24, 12, 12, 4, 4, 6, 7, 7};

class GlyphSheet : public TextTest {
 protected:
  void DrawSheet() {
    // The bitmap font, 32 glyphs a line, and a few barred characters.
    Op("SetColour", {6});
    for (int line = 0; line < 3; ++line) {
      std::string text;
      for (int c = 0x20 + 32 * line; c < 0x40 + 32 * line; ++c) text += static_cast<char>(c);
      PText("DrawTextAt", text, {0, 9 + 10 * line});
    }
    Op("SetColour", {2});
    PText("DrawTextAt", "\xC1\xE7\xDF", {264, 19});
    // The stroke font at size 2, 20 characters a line.
    Op("SetColour", {15});
    for (int line = 0; line < 5; ++line) {
      std::string text;
      for (int c = 0x20 + 20 * line; c < 0x80 && c < 0x34 + 20 * line; ++c) {
        text += static_cast<char>(c);
      }
      PText("DrawSizedTextAt", text, {0, 48 + 20 * line, 2});
    }
    // The main symbols at size 2, the large ones at size 1 after the marker.
    Op("SetColour", {6});
    SymbolRow(0, 11, kMainWidths, 146, 2, 10, false);
    SymbolRow(11, 22, kMainWidths, 164, 2, 10, false);
    Op("SetColour", {4});
    SymbolRow(0, 14, kLargeWidths, 178, 1, 6, true);
    SymbolRow(14, 27, kLargeWidths, 192, 1, 6, true);
  }
  void SymbolRow(int first, int end, const int* widths, int y, int size, int gap, bool large) {
    int x = 2;
    for (int code = first; code < end; ++code) {
      if (large) Marker();
      PText("DrawSizedTextAt", std::string(1, static_cast<char>(code)), {x, y, size});
      x += widths[code] * size + gap;
    }
  }
};

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Differing pixels as value 3 over the reference's ink as value 1.
Frame Difference(const Frame& actual, const Frame& expected) {
  Frame diff{};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int a = PixelAt(actual, x, y), e = PixelAt(expected, x, y);
      const int value = a != e ? 3 : e != 0 ? 1 : 0;
      const size_t byte = static_cast<size_t>((y % 2) * 0x2000 + (y / 2) * 80 + x / 4);
      diff[byte] = static_cast<uint8_t>(diff[byte] | value << (6 - 2 * (x % 4)));
    }
  }
  return diff;
}

TEST_F(GlyphSheet, MatchesTheReferenceFrame) {
  DrawSheet();
  const Frame actual = F();
  const fs::path golden = fs::path(CGA_SOURCE_DIR) / "tests" / "golden";
  const char* update = std::getenv("CGA_UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") {
    WriteFile(golden / "glyph_sheet.frame", std::vector<uint8_t>(actual.begin(), actual.end()));
    WriteFile(golden / "glyph_sheet.png", cgahost::encodePng(actual, 2));
    GTEST_SKIP() << "reference written";
  }
  std::ifstream in(golden / "glyph_sheet.frame", std::ios::binary);
  ASSERT_TRUE(in) << "no reference frame; run with CGA_UPDATE_GOLDEN=1";
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), actual.size());
  Frame expected;
  std::copy(bytes.begin(), bytes.end(), expected.begin());
  if (actual != expected) {
    const fs::path build = fs::path(CGA_DRIVER_FILE).parent_path();
    const std::string prefix = UsingEmulator() ? "glyph_sheet.emulator." : "glyph_sheet.";
    WriteFile(build / (prefix + "actual.png"), cgahost::encodePng(actual, 2));
    WriteFile(build / (prefix + "difference.png"),
              cgahost::encodePng(Difference(actual, expected), 2));
    ADD_FAILURE() << "the sheet differs from tests/golden/glyph_sheet.frame; see "
                  << (build / (prefix + "actual.png")) << " and the difference picture beside it";
  }
}

}  // namespace
}  // namespace cgatest
