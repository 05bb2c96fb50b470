// The README's scripts as a new user copies them: every block marked cgs
// parses, runs without an error or a warning, and draws what the text
// beside it says; the example's output is what the README shows.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cgahost/script.hpp"
#include "tests/cgahost_support.hpp"

namespace cgatest {
namespace {

struct Block {
  std::string info;  // what follows the opening ```
  std::string text;
  int line = 0;  // of the opening ```
};

std::vector<Block> fencedBlocks(const std::string& markdown) {
  std::vector<Block> blocks;
  std::istringstream in(markdown);
  std::optional<Block> open;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.starts_with("```")) {
      if (open) open->text += line + "\n";
      continue;
    }
    if (open) {
      blocks.push_back(*open);
      open.reset();
    } else {
      open = Block{line.substr(3), "", number};
    }
  }
  return blocks;
}

// The bytes of a --frame file.
using FrameFile = std::vector<uint8_t>;

// Pixels in the rectangle (bounds included) with each value, by value.
std::array<int, 4> countValues(const FrameFile& frame, int x1, int y1, int x2, int y2) {
  std::array<int, 4> counts{};
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) ++counts[colourInFrame(frame, x, y)];
  }
  return counts;
}

// What the README says each script draws, by the script's first line.
const std::map<std::string, std::function<void(const FrameFile&)>>& expectations() {
  static const std::map<std::string, std::function<void(const FrameFile&)>> table = {
      {"# One floor plan, 640 x 400 world units (say centimetres), drawn four",
       [](const FrameFile& f) {
         EXPECT_EQ(colourInFrame(f, 1, 1), 3) << "factor 4: the corner of the walls";
         EXPECT_EQ(colourInFrame(f, 2, 150), 3) << "factor 2: the left wall, 6 pixels wide";
         EXPECT_EQ(colourInFrame(f, 6, 150), 0);
         EXPECT_EQ(colourInFrame(f, 225, 105), 3) << "factor 1: the inner wall by the door";
         EXPECT_EQ(countValues(f, 232, 190, 311, 190)[1], 80) << "factor 1: the open door";
         EXPECT_EQ(colourInFrame(f, 180, 150), 0) << "factor 1: the floor";
         EXPECT_EQ(countValues(f, 160, 100, 319, 199)[2], 0) << "the dimension line is out of view";
       }},
      {"OpenDisplay 1\nSetClipWindow 0 0 319 199\nDrawLine 10 10 20 14\n",
       [](const FrameFile& f) {
         EXPECT_NE(colourInFrame(f, 10, 10), 0);
         EXPECT_NE(colourInFrame(f, 20, 14), 0);
         EXPECT_EQ(countValues(f, 0, 0, 319, 199)[0], 64000 - 11) << "a line of 11 pixels";
       }},
      {"OpenDisplay 1\nSetClipWindow 0 0 319 199\nCall 28 0 0 319 199",
       [](const FrameFile& f) {
         EXPECT_NE(colourInFrame(f, 160, 100), 0) << "the diagonal";
         EXPECT_NE(colourInFrame(f, 319, 199), 0);
         EXPECT_EQ(f[0], 0x3F);
         EXPECT_EQ(f[1], 0x01);
         EXPECT_EQ(f[0x2000], 0xC7);
         EXPECT_EQ(f[0x2001], 0x00);
       }},
      {"# Open the display, set the clip window, draw a little and look at the state.",
       [](const FrameFile& f) {
         // The box: light green (1), with the line across it in light red (2).
         const std::array<int, 4> box = countValues(f, 10, 10, 100, 60);
         EXPECT_EQ(box[0] + box[3], 0) << "nothing but green and the red line in the box";
         EXPECT_GT(box[2], 40);
         EXPECT_EQ(colourInFrame(f, 90, 20), 1);
         EXPECT_EQ(colourInFrame(f, 9, 30), 0) << "nothing left of the box";
         EXPECT_EQ(colourInFrame(f, 101, 30), 0) << "nothing right of the box";
         // The text: light red, bottom row 80, eleven characters from x 16.
         const std::array<int, 4> text = countValues(f, 16, 73, 103, 80);
         EXPECT_GT(text[2], 60);
         EXPECT_EQ(text[1] + text[3], 0);
         EXPECT_EQ(countValues(f, 0, 81, 110, 90)[2], 0) << "nothing below the bottom row";
         // The stadium outline: yellow (3), 81 wide and 41 high round (200, 50).
         EXPECT_EQ(countValues(f, 160, 30, 240, 70)[3], countValues(f, 150, 20, 250, 80)[3]);
         EXPECT_GT(countValues(f, 160, 30, 160, 70)[3], 0) << "left edge at x 160";
         EXPECT_GT(countValues(f, 240, 30, 240, 70)[3], 0) << "right edge at x 240";
         EXPECT_GT(countValues(f, 160, 30, 240, 30)[3], 0) << "top at y 30";
         EXPECT_GT(countValues(f, 160, 70, 240, 70)[3], 0) << "bottom at y 70";
         EXPECT_EQ(colourInFrame(f, 200, 50), 0) << "an outline";
         // The diagonal outside the box: yellow; the dots: yellow.
         EXPECT_EQ(colourInFrame(f, 319, 199), 3);
         EXPECT_EQ(colourInFrame(f, 0, 0), 3);
         for (auto [x, y] : {std::pair{240, 140}, {244, 140}, {240, 144}}) {
           EXPECT_EQ(colourInFrame(f, x, y), 3) << x << ", " << y;
         }
         EXPECT_EQ(countValues(f, 238, 136, 246, 146)[3], 3) << "three dots and nothing else";
       }},
  };
  return table;
}

using CgahostReadme = CgahostCli;

TEST_F(CgahostReadme, EveryScriptBlockRunsAndDrawsWhatTheTextSays) {
  const std::string readme = readText(fs::path(CGA_SOURCE_DIR) / "README.md");
  int scripts = 0;
  for (const Block& block : fencedBlocks(readme)) {
    if (block.info != "cgs") continue;
    ++scripts;
    SCOPED_TRACE("README.md:" + std::to_string(block.line));
    const cgahost::ParsedScript parsed = cgahost::parseScript(block.text);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.errors.front().reason);
    const fs::path script = write("block.cgs", block.text);
    Result run = cgahost({"run", script.string(), "--frame", (dir_ / "frame.bin").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no warning for a README script";
    const auto found =
        std::find_if(expectations().begin(), expectations().end(),
                     [&block](const auto& e) { return block.text.starts_with(e.first); });
    if (found == expectations().end()) {
      ADD_FAILURE() << "no expectation for this block; say here what it draws:\n" << block.text;
      continue;
    }
    found->second(readBytes(dir_ / "frame.bin"));
  }
  EXPECT_EQ(scripts, static_cast<int>(expectations().size()));
}

// The README's picture of the zoom example is what cgahost draws for it.
TEST_F(CgahostReadme, TheZoomPictureIsTheZoomExamplesScreen) {
  const std::vector<Block> blocks = fencedBlocks(readText(fs::path(CGA_SOURCE_DIR) / "README.md"));
  const auto zoom = std::find_if(blocks.begin(), blocks.end(), [](const Block& b) {
    return b.text.starts_with("# One floor plan");
  });
  ASSERT_NE(zoom, blocks.end());
  const fs::path script = write("zoom.cgs", zoom->text);
  Result run = cgahost({"run", script.string(), "--png", (dir_ / "zoom.png").string(), "-s", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readBytes(dir_ / "zoom.png"), readBytes(fs::path(CGA_SOURCE_DIR) / "docs/zoom.png"))
      << "docs/zoom.png: cgahost run zoom.cgs --png docs/zoom.png --scale 2";
}

// The example's output block, after "$ cgahost run hello.cgs ...", is what
// cgahost prints for it, the load notice in its place.
TEST_F(CgahostReadme, ExampleOutputIsWhatCgahostPrints) {
  const std::vector<Block> blocks = fencedBlocks(readText(fs::path(CGA_SOURCE_DIR) / "README.md"));
  const std::string command = "$ cgahost run hello.cgs --png hello.png --scale 2\n";
  const auto output = std::find_if(blocks.begin(), blocks.end(),
                                   [&](const Block& b) { return b.text.starts_with(command); });
  ASSERT_NE(output, blocks.end()) << "no example output in README.md";
  ASSERT_NE(output, blocks.begin());
  const Block& hello = *(output - 1);
  ASSERT_EQ(hello.info, "cgs");
  write("hello.cgs", hello.text);

  const fs::path here = fs::current_path();
  fs::current_path(dir_);
  Result run = cgahost({"run", "hello.cgs", "--png", "hello.png", "--scale", "2"});
  fs::current_path(here);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::string expected = output->text.substr(command.size());
  const std::string notice = "<load notice>";
  ASSERT_TRUE(expected.starts_with(notice));
  expected.replace(0, notice.size(), run.out.substr(0, run.out.find('\n')));
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(decodePng(readBytes(dir_ / "hello.png")).width, 640u);
}

// Every build and test command the README gives passes -j (a hand ctest
// without it takes three times as long), and every script that builds or
// tests takes its parallelism from JOBS.
TEST(ReadmeCommands, BuildAndTestCommandsRunInParallel) {
  const std::string readme = readText(fs::path(CGA_SOURCE_DIR) / "README.md");
  const std::regex command(R"((cmake --build|ctest --preset)[^`\n&]*)");
  int commands = 0;
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), command);
       it != std::sregex_iterator(); ++it, ++commands) {
    EXPECT_NE(it->str().find(" -j"), std::string::npos) << "README.md: " << it->str();
  }
  EXPECT_GT(commands, 3);
  for (const auto& entry : fs::directory_iterator(fs::path(CGA_SOURCE_DIR) / "scripts")) {
    const std::string text = readText(entry.path());
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("cmake --build") == std::string::npos &&
          line.find("ctest --preset") == std::string::npos) {
        continue;
      }
      const bool jobs = line.find("-j \"${JOBS:-$(nproc)}\"") != std::string::npos ||
                        line.find("-j \"$jobs\"") != std::string::npos ||
                        line.find("-j \"$build_jobs\"") != std::string::npos;
      EXPECT_TRUE(jobs) << entry.path().filename().string() << ": " << line;
    }
    if (text.find("cmake --build") != std::string::npos) {
      EXPECT_NE(text.find("JOBS"), std::string::npos)
          << entry.path().filename().string() << " says how JOBS sets its parallelism";
    }
  }
}

}  // namespace
}  // namespace cgatest
