// Composite scenes held to reference frames, byte for byte: the glyph sheet,
// every example script and the scenes of tests/golden/*.cgs. Each reference
// is tests/golden/NAME.frame (the 16,384 bytes of video memory) with
// NAME.png beside it to look at.
//
// On a mismatch the test writes NAME.actual.frame, NAME.actual.png and
// NAME.difference.png (differing pixels in colour 3 over the reference's
// ink in colour 1) into golden-mismatches/ of the build tree, ".emulator"
// before the suffix on the driver file; each run first removes what an
// earlier run left there for its scene. Once a person has looked at them,
//   CGA_UPDATE_GOLDEN=1 ctest --preset check -R '^Golden/'
// writes new references of the changed scenes (on the native driver only).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "cgahost/png_writer.hpp"
#include "cgahost/runner.hpp"
#include "cgahost/script.hpp"
#include "tests/backend_compare.hpp"
#include "tests/text_support.hpp"

namespace cgatest {
namespace {

namespace fs = std::filesystem;

struct GoldenScene {
  const char* name;
  const char* script;  // relative to the source tree; none for the glyph sheet
};

const GoldenScene kScenes[] = {
    {"glyph_sheet", nullptr},          {"demo", "examples/demo.cgs"},
    {"lines", "examples/lines.cgs"},   {"text", "examples/text.cgs"},
    {"curves", "examples/curves.cgs"}, {"images", "examples/images.cgs"},
    {"arcs", "tests/golden/arcs.cgs"}, {"wide_lines", "tests/golden/wide_lines.cgs"},
};

void PrintTo(const GoldenScene& scene, std::ostream* os) {
  *os << scene.name;
}

constexpr int kPngScale = 2;

const fs::path kGolden = fs::path(CGA_SOURCE_DIR) / "tests" / "golden";
const fs::path kMismatches = fs::path(CGA_BINARY_DIR) / "golden-mismatches";

bool Updating() {
  const char* update = std::getenv("CGA_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<Frame> ReadFrame(const fs::path& path) {
  const std::string bytes = ReadText(path);
  if (bytes.size() != sim::kCgaMemorySize) return std::nullopt;
  Frame frame;
  std::copy(bytes.begin(), bytes.end(), frame.begin());
  return frame;
}

void WriteFile(const fs::path& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// Differing pixels as value 3 over the reference's ink as value 1.
Frame Difference(const Frame& actual, const Frame& expected) {
  Frame diff{};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int a = PixelAt(actual, x, y), e = PixelAt(expected, x, y);
      const int value = a != e ? 3 : e != 0 ? 1 : 0;
      diff[FrameOffset(x / 4, y)] |= static_cast<uint8_t>(value << (6 - 2 * (x % 4)));
    }
  }
  return diff;
}

class Scene : public TextTest, public ::testing::WithParamInterface<GoldenScene> {
 protected:
  void SetUp() override {}  // each scene opens the display itself

  void Draw(const GoldenScene& scene) {
    Load();
    if (scene.script == nullptr) {
      DrawGlyphSheet();
      return;
    }
    const cgahost::ParsedScript parsed =
        cgahost::parseScript(ReadText(fs::path(CGA_SOURCE_DIR) / scene.script));
    ASSERT_TRUE(parsed.ok()) << scene.script << " line " << parsed.errors.front().line << ": "
                             << parsed.errors.front().reason;
    std::ostringstream console;
    cgahost::Runner runner(h(), console);
    const std::optional<cgahost::ScriptError> error = runner.run(parsed.statements);
    ASSERT_FALSE(error) << scene.script << " line " << error->line << ": " << error->reason;
  }

  // Every glyph of both fonts and every drawing symbol.
  void DrawGlyphSheet() {
    Open();
    Window(0, 0, 319, 199);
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
    static const int kMainWidths[] = {8, 8, 8, 8, 18, 8, 8, 6,  4,  6,  6,
                                      6, 6, 6, 6, 6,  6, 6, 10, 18, 10, 10};
    static const int kLargeWidths[] = {12, 12, 12, 12, 26, 12, 12, 8,  6, 8, 8, 8, 8, 8,
                                       8,  8,  8,  8,  16, 24, 12, 12, 4, 4, 6, 7, 7};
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

TEST_P(Scene, MatchesItsFrame) {
  const GoldenScene& scene = GetParam();
  const std::string stem = std::string(scene.name) + (UsingEmulator() ? ".emulator" : "");
  const fs::path actualFrame = kMismatches / (stem + ".actual.frame");
  const fs::path actualPng = kMismatches / (stem + ".actual.png");
  const fs::path differencePng = kMismatches / (stem + ".difference.png");
  for (const fs::path& stale : {actualFrame, actualPng, differencePng}) fs::remove(stale);

  Draw(scene);
  if (HasFatalFailure()) return;
  const Frame actual = F();
  const fs::path reference = kGolden / (std::string(scene.name) + ".frame");
  const std::optional<Frame> expected = ReadFrame(reference);

  if (Updating()) {
    if (UsingEmulator()) GTEST_SKIP() << "the native run writes the references";
    if (expected == actual) return;
    WriteFile(reference, actual);
    WriteFile(kGolden / (std::string(scene.name) + ".png"), cgahost::encodePng(actual, kPngScale));
    GTEST_SKIP() << "wrote " << reference << "; look at the PNG beside it";
  }
  ASSERT_TRUE(expected) << "no reference " << reference
                        << "; CGA_UPDATE_GOLDEN=1 writes it (see tests/golden_test.cpp)";
  if (actual == *expected) return;
  fs::create_directories(kMismatches);
  WriteFile(actualFrame, actual);
  WriteFile(actualPng, cgahost::encodePng(actual, kPngScale));
  WriteFile(differencePng, cgahost::encodePng(Difference(actual, *expected), kPngScale));
  ADD_FAILURE() << scene.name << " differs from " << reference << ": "
                << FrameDifference(*expected, actual) << "; see " << actualPng << " and "
                << differencePng;
}

INSTANTIATE_TEST_SUITE_P(Golden, Scene, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// A new example script cannot go without a reference frame.
TEST(GoldenScenes, EveryExampleScriptHasOne) {
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(CGA_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".cgs") continue;
    const std::string script = "examples/" + entry.path().filename().string();
    EXPECT_TRUE(std::any_of(
        std::begin(kScenes), std::end(kScenes),
        [&](const GoldenScene& s) { return s.script != nullptr && script == s.script; }))
        << script << " has no row in kScenes";
  }
}

}  // namespace
}  // namespace cgatest
