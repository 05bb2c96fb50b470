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
  // The scene's trace, closed as a host closes the display.
  fs::create_directory(dir_ / "dos");
  const fs::path traced = write("traced.cgs", kScene + "CloseDisplay\n");
  ASSERT_EQ(cgahost({"run", traced.string(), "--driver", CGA_TRACE_DRIVER_FILE, "--dos-folder",
                     (dir_ / "dos").string(), "-q"})
                .exitCode,
            0);
  const fs::path trace = dir_ / "dos" / "CGATRACE.BIN";
  const std::string traceBytes = readText(trace);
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
      {"replay TRACE",
       {"replay", trace.string(), "--calls", "5", "--png", "a.png"},
       {"replay", "-", "--calls", "5", "--png", "b.png"},
       traceBytes,
       ".png"},
      {"trace-to-script TRACE",
       {"trace-to-script", trace.string()},
       {"trace-to-script", "-"},
       traceBytes,
       ""},
      {"run --driver FILE",
       {"run", script.string(), "--driver", CGA_DRIVER_FILE, "--png", "a.png"},
       {"run", script.string(), "--driver", "-", "--png", "b.png"},
       readText(CGA_DRIVER_FILE),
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
        if (!c.output.empty() && word.ends_with(c.output)) word = (dir_ / word).string();
      }
    }
    const Result file = cgahost(fromFile);
    const Result input = cgahostReading(c.input, fromInput);
    ASSERT_EQ(file.exitCode, 0) << file.err;
    ASSERT_EQ(input.exitCode, 0) << input.err;
    if (c.output.empty()) {
      // The script names the trace it came from.
      EXPECT_EQ(input.out.substr(input.out.find('\n')), file.out.substr(file.out.find('\n')));
      EXPECT_NE(input.out.find(" traced in standard input by "), std::string::npos) << input.out;
    } else {
      EXPECT_EQ(input.out, file.out);
      EXPECT_EQ(readBytes(dir_ / ("b" + c.output)), readBytes(dir_ / ("a" + c.output)));
    }
    EXPECT_EQ(input.err, file.err);
  }

  // cgahost trace-to-script T | cgahost run - --png p.png: the scene again.
  const Result script2 = cgahost({"trace-to-script", trace.string()});
  const Result piped =
      cgahostReading(script2.out, {"run", "-", "--frame", (dir_ / "piped.frame").string()});
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_NE(piped.err.find("the script ends with the display closed"), std::string::npos);
  const Result before = cgahostReading(script2.out.substr(0, script2.out.rfind("CloseDisplay")),
                                       {"run", "-", "--frame", (dir_ / "before.frame").string()});
  EXPECT_EQ(before.exitCode, 0) << before.err;
  EXPECT_EQ(readText(dir_ / "before.frame"), frame);

  // Two inputs cannot both be standard input.
  const Result two = cgahostReading(kScene, {"run", "-", "--driver", "-"});
  EXPECT_EQ(two.exitCode, 2);
  EXPECT_TRUE(two.err.starts_with("cgahost: run: only one input can be standard input (-)\n"))
      << two.err;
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
