// Standard input and output as a user pipes them: - as every input reads
// standard input and gives what the file gives, messages name it
// "standard input", and commands chain through pipes.
#include <string>
#include <vector>

#include "tests/cgahost_support.hpp"

namespace cgatest {
namespace {

using CgahostStreams = CgahostCli;

const std::string kScene =
    "OpenDisplay 1\n"
    "SetClipWindow 0 0 319 199\n"
    "SetColour 4\n"
    "FillRect 10 10 60 40\n"
    "GetScreenLimits\n";

// Each input as a file and as standard input: the same output, the same
// files.
TEST_F(CgahostStreams, DashReadsStandardInputForEveryInput) {
  const fs::path script = write("scene.cgs", kScene);
  ASSERT_EQ(cgahost({"run", script.string(), "--frame", (dir_ / "scene.frame").string()}).exitCode,
            0);
  const std::string frame = readText(dir_ / "scene.frame");
  const struct {
    const char* what;
    std::vector<std::string> fromFile;
    std::vector<std::string> fromInput;  // - in the file's place
    std::string input;
    std::string output;  // the file both write
  } cases[] = {
      {"run SCRIPT",
       {"run", script.string(), "--png", "a.png"},
       {"run", "-", "--png", "b.png"},
       kScene,
       ".png"},
      {"picture FRAME",
       {"picture", (dir_ / "scene.frame").string(), "--png", "a.png", "-s", "2"},
       {"picture", "-", "--png", "b.png", "-s", "2"},
       frame,
       ".png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> fromFile = c.fromFile, fromInput = c.fromInput;
    for (std::vector<std::string>* args : {&fromFile, &fromInput}) {
      for (std::string& word : *args) {
        if (word.ends_with(c.output)) word = (dir_ / word).string();
      }
    }
    const Result file = cgahost(fromFile);
    const Result input = cgahostReading(c.input, fromInput);
    ASSERT_EQ(file.exitCode, 0) << file.err;
    ASSERT_EQ(input.exitCode, 0) << input.err;
    EXPECT_EQ(input.out, file.out);
    EXPECT_EQ(input.err, file.err);
    EXPECT_EQ(readBytes(dir_ / ("b" + c.output)), readBytes(dir_ / ("a" + c.output)));
  }
  // Messages name it.
  const Result bad = cgahostReading("OpenDisplay 1\nDrawline 0 0 1 1\n", {"run", "-"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err, "standard input:2: unknown operation 'Drawline' (did you mean DrawLine?)\n");
  const Result shortFrame = cgahostReading("abc", {"picture", "-", "--png", "x.png"});
  EXPECT_EQ(shortFrame.exitCode, 1);
  EXPECT_EQ(shortFrame.err, "cgahost: standard input holds 3 bytes, not the 16384 of a frame\n");
}

}  // namespace
}  // namespace cgatest
