// cmake --install into a scratch prefix, as a user installs cgahost: the
// files land where the README says, the installed cgahost runs the
// README's example as the built one does (on both drivers), and the man
// page and the bash completion describe its command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cgahost/app.hpp"
#include "cgahost/command_docs.hpp"
#include "tests/cgahost_support.hpp"

namespace cgatest {
namespace {

std::string quoted(const std::string& word) {
  return "'" + word + "'";
}

class CgahostInstall : public CgahostCli {
 protected:
  // Runs a shell command in the scratch folder; its output in `out`.
  int shell(const std::string& command, std::string* out = nullptr) {
    const fs::path log = dir_ / ".shell-out";
    const int status = std::system(("cd " + quoted(dir_.string()) + " && (" + command + ") > " +
                                    quoted(log.string()) + " 2>&1")
                                       .c_str());
    if (out != nullptr) *out = readText(log);
    fs::remove(log);
    return WEXITSTATUS(status);
  }

  // The README's hello.cgs: the script block before its output block.
  std::string readmeExample() {
    const std::string readme = readText(fs::path(CGA_SOURCE_DIR) / "README.md");
    const size_t output = readme.find("$ cgahost run hello.cgs");
    const size_t open = readme.rfind("```cgs\n", output);
    const size_t close = readme.find("```", open + 7);
    return readme.substr(open + 7, close - open - 7);
  }
};

TEST_F(CgahostInstall, IntoAPrefixWithEverythingItsCgahostRunsTheReadmeExample) {
  const fs::path prefix = dir_ / "prefix";
  std::string log;
  ASSERT_EQ(
      shell("cmake --install " + quoted(CGA_BINARY_DIR) + " --prefix " + quoted(prefix.string()),
            &log),
      0)
      << log;
  for (const char* file :
       {"bin/cgahost", "share/cgadrv/cgadrv.exe", "share/cgadrv/cgatrace.exe", "include/cgadrv.h",
        "share/doc/cgadrv/README.md", "share/doc/cgadrv/host-interface.md",
        "share/doc/cgadrv/trace-format.md", "share/doc/cgadrv/examples/demo.cgs",
        "share/man/man1/cgahost.1", "share/bash-completion/completions/cgahost"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  EXPECT_EQ(readBytes(prefix / "share/cgadrv/cgadrv.exe"), readBytes(CGA_DRIVER_FILE));

  write("hello.cgs", readmeExample());
  const std::string installed = quoted((prefix / "bin/cgahost").string());
  std::string printed, expected;
  ASSERT_EQ(shell(installed + " run hello.cgs --png hello.png --scale 2", &printed), 0) << printed;
  ASSERT_EQ(shell(quoted(CGAHOST_PATH) + " run hello.cgs --png built.png --scale 2", &expected), 0);
  EXPECT_EQ(printed, expected);
  EXPECT_NE(printed.find("GetScreenLimits maxx=319 maxy=199\n"), std::string::npos) << printed;
  EXPECT_EQ(readBytes(dir_ / "hello.png"), readBytes(dir_ / "built.png"));
  // On the installed driver file, in the emulator: the same frame.
  ASSERT_EQ(shell(installed + " run hello.cgs -q --frame native.frame && " + installed +
                      " run hello.cgs -q --frame real.frame --driver " +
                      quoted((prefix / "share/cgadrv/cgadrv.exe").string()),
                  &log),
            0)
      << log;
  EXPECT_EQ(readBytes(dir_ / "real.frame"), readBytes(dir_ / "native.frame"));
  EXPECT_TRUE(readText(prefix / "share/man/man1/cgahost.1") == cgahost::manPage(cgahost::makeApp()))
      << "the installed man page is cgahost's own";
}

// The man page names every command and option; the completion offers
// them, the values --colours takes, and the operations and topics of help.
TEST_F(CgahostInstall, ManPageAndCompletionDescribeTheCommandLine) {
  const cgahost::CgahostApp app = cgahost::makeApp();
  const std::string man = cgahost::manPage(app);
  const auto roff = [](const std::string& name) {  // hyphens as roff writes them
    std::string out;
    for (const char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
  };
  EXPECT_TRUE(man.starts_with(".TH CGAHOST 1 ")) << man.substr(0, 40);
  for (const cgahost::Command& command : app.commands) {
    EXPECT_NE(man.find(".SS cgahost " + roff(command.app->get_name())), std::string::npos);
    for (const CLI::Option* option : command.app->get_options()) {
      for (const std::string& name : option->get_lnames()) {
        if (name != "help") {
          EXPECT_NE(man.find("\\fB" + roff("--" + name)), std::string::npos) << name;
        }
      }
    }
  }
  for (const char* section :
       {".SH SCRIPT LANGUAGE", ".SH OPERATIONS", "DrawBitmapRel x\"IMAGE\""}) {
    EXPECT_NE(man.find(section), std::string::npos) << section;
  }
  write("cgahost.bash", cgahost::bashCompletion(app));
  write("scene.cgs", "");
  const struct {
    std::vector<std::string> words;  // the command line, the last word being completed
    std::string offered;             // the completions, one a line
  } cases[] = {
      {{"cgahost", "he"}, "help\n"},
      {{"cgahost", "r"}, "run\nreplay\n"},
      {{"cgahost", "help", "DrawBus"}, "DrawBusLine\nDrawBusLineRel\n"},
      {{"cgahost", "help", "stro"}, "stroke-symbols\n"},
      {{"cgahost", "run", "scene.cgs", "--col"}, "--colours\n"},
      {{"cgahost", "run", "scene.cgs", "--colours", ""}, "bright\ndim\n"},
      {{"cgahost", "-q", "run", "sce"}, "scene.cgs\n"},
      {{"cgahost", "replay", "x", "--ca"}, "--calls\n"},
      {{"cgahost", "run", "scene.cgs", "--png", "sc"}, "scene.cgs\n"},
  };
  for (const auto& c : cases) {
    std::string words;
    for (const std::string& word : c.words) words += " " + quoted(word);
    std::string offered;
    ASSERT_EQ(shell("bash -c 'source cgahost.bash; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                    "_cgahost; printf \"%s\\n\" \"${COMPREPLY[@]}\"' completion" +
                        words,
                    &offered),
              0)
        << offered;
    EXPECT_EQ(offered, c.offered) << words;
  }
}

}  // namespace
}  // namespace cgatest
