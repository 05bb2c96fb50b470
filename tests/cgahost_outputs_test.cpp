// No input harms the user's files: cgahost's outputs write to what a path
// names (a link's target, a FIFO, a device) instead of replacing it, a run
// that fails changes no output, and nothing is lost silently. Every path
// here lives in a scratch folder; devices are made there with mknod.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cgahost_support.hpp"

namespace cgatest {
namespace {

const std::string kScript =
    "OpenDisplay 1\n"
    "SetClipWindow 0 0 319 199\n"
    "SetColour 2\n"
    "FillRect 0 0 7 1\n";

// What a path is, without following a link.
char kindOf(const fs::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return '-';
  if (S_ISLNK(info.st_mode)) return 'l';
  if (S_ISFIFO(info.st_mode)) return 'p';
  if (S_ISCHR(info.st_mode)) return 'c';
  if (S_ISDIR(info.st_mode)) return 'd';
  return S_ISREG(info.st_mode) ? 'f' : '?';
}

// Reads what writers put into a FIFO, on a thread of its own, until told
// that the writing is over. Opened without blocking, so that a run which
// never writes the FIFO (or replaces it) cannot hang the test.
class FifoReader {
 public:
  explicit FifoReader(const fs::path& path)
      : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), thread_([this] { read(); }) {}
  // The bytes read, once the writer has finished.
  std::string finish() {
    over_ = true;
    thread_.join();
    close(fd_);
    return got_;
  }

 private:
  void read() {
    char chunk[4096];
    while (fd_ >= 0) {
      const bool last = over_;
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n > 0) {
        got_.append(chunk, static_cast<size_t>(n));
        continue;
      }
      if (last) return;  // drained after the writer finished
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  int fd_;
  std::atomic<bool> over_ = false;
  std::string got_;
  std::thread thread_;
};

bool makeDevice(const fs::path& path, unsigned major, unsigned minor) {
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}

using CgahostOutputs = CgahostCli;

TEST_F(CgahostOutputs, FolderAsTheScriptIsRefusedAndNothingIsWritten) {
  fs::create_directory(dir_ / "scripts");
  fs::create_directory_symlink("scripts", dir_ / "link");
  for (const std::string name : {"scripts", "link", "missing.cgs"}) {
    Result run = cgahost({"run", (dir_ / name).string(), "--frame", (dir_ / "out.bin").string()});
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_TRUE(run.err.starts_with((dir_ / name).string() + ": cannot read the script: "))
        << run.err;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(kindOf(dir_ / "out.bin"), '-') << name;
  }
  Result folder = cgahost({"run", (dir_ / "scripts").string()});
  EXPECT_NE(folder.err.find("it is a folder"), std::string::npos) << folder.err;
}

// Each target gets the frame, and stays what it was: a link stays a link
// (its target written), a FIFO a FIFO, a device a device; a file replaced
// keeps its permissions.
TEST_F(CgahostOutputs, TargetsAreWrittenAndKeepTheirKind) {
  const fs::path script = write("ok.cgs", kScript);
  Result reference = cgahost({"run", script.string(), "--frame", (dir_ / "ref.bin").string()});
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  const std::string frame = readText(dir_ / "ref.bin");
  ASSERT_EQ(frame.size(), 16384u);

  struct Case {
    const char* what;
    std::function<bool(const fs::path& dir)> make;  // false: cannot be made here
    const char* target;                             // the path given to --frame
    char kind;                                      // what it must still be
    const char* written;                            // where the frame must land; "" for a FIFO
  };
  const Case cases[] = {
      {"nothing yet", [](const fs::path&) { return true; }, "new.bin", 'f', "new.bin"},
      {"a file",
       [](const fs::path& d) {
         std::ofstream(d / "file.bin") << "old";
         return chmod((d / "file.bin").c_str(), 0640) == 0;
       },
       "file.bin", 'f', "file.bin"},
      {"a link to a file",
       [](const fs::path& d) {
         std::ofstream(d / "real.bin") << "old";
         fs::create_symlink("real.bin", d / "link.bin");
         return true;
       },
       "link.bin", 'l', "real.bin"},
      {"a link to nothing yet",
       [](const fs::path& d) {
         fs::create_symlink("made.bin", d / "dangling.bin");
         return true;
       },
       "dangling.bin", 'l', "made.bin"},
      {"a link to a link to a file",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         std::ofstream(d / "sub" / "deep.bin") << "old";
         fs::create_symlink("deep.bin", d / "sub" / "inner.bin");
         fs::create_symlink(d / "sub" / "inner.bin", d / "outer.bin");
         return true;
       },
       "outer.bin", 'l', "sub/deep.bin"},
      {"a FIFO", [](const fs::path& d) { return mkfifo((d / "pipe").c_str(), 0600) == 0; }, "pipe",
       'p', ""},
      {"a link to a FIFO",
       [](const fs::path& d) {
         fs::create_symlink("pipe2", d / "pipelink");
         return mkfifo((d / "pipe2").c_str(), 0600) == 0;
       },
       "pipelink", 'l', ""},
      {"a character device (null)", [](const fs::path& d) { return makeDevice(d / "null", 1, 3); },
       "null", 'c', nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.make(dir_)) {
      std::cout << "skipped (cannot be made here): " << c.what << '\n';
      continue;
    }
    const fs::path target = dir_ / c.target;
    const bool fifo = c.written != nullptr && c.written[0] == '\0';
    std::optional<FifoReader> reader;
    if (fifo) reader.emplace(target);
    Result run = cgahost({"run", script.string(), "--frame", target.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(kindOf(target), c.kind);
    if (fifo) {
      EXPECT_EQ(reader->finish(), frame);
    } else if (c.written != nullptr) {
      EXPECT_EQ(readText(dir_ / c.written), frame);
    }
  }
  struct stat info {};
  ASSERT_EQ(stat((dir_ / "file.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
  for (const std::string& name : files()) {
    EXPECT_EQ(name.find(".bin."), std::string::npos) << "a temporary file is left: " << name;
  }
}

// A target that cannot be written is found before anything runs: the run
// fails, names the option and the path, and every other output stays as it
// was.
TEST_F(CgahostOutputs, BadTargetsFailTheRunBeforeAnyOutputChanges) {
  const fs::path script = write("ok.cgs", kScript);
  const fs::path keep = write("keep.png", "old picture");
  fs::create_directory(dir_ / "outdir");
  fs::create_directory_symlink("outdir", dir_ / "dirlink");
  write("plain", "a file");
  const struct {
    std::vector<std::string> args;  // after --png keep.png
    std::string message;
  } cases[] = {
      {{"--frame", "outdir"}, "cannot write --frame outdir: it is a folder"},
      {{"--frame", "dirlink"}, "cannot write --frame dirlink: it is a folder"},
      {{"--frame", "no/such/frame.bin"}, "cannot write --frame no/such/frame.bin: no folder"},
      {{"--pbm", "keep.png"}, "are the same file"},
      {{"--gif", "plain/x.gif"}, "cannot write --gif plain/x.gif: plain is not a folder"},
      {{"--png-each", "plain"}, "cannot write --png-each plain: it is not a folder"},
      {{"--frame", "-", "--pbm", "-"}, "both go to standard output"},
  };
  const std::vector<std::string> before = files();
  for (const auto& c : cases) {
    std::vector<std::string> args = {"run", script.string(), "--png", "keep.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Relative paths, as a user types them: run from the scratch folder.
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    Result run = cgahost(args);
    fs::current_path(here);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "nothing may run, not even the load";
    EXPECT_EQ(readText(keep), "old picture");
    EXPECT_EQ(files(), before);
  }
}

// A run that fails at a call writes nothing: not the files, not the GIF,
// not a folder of PNGs.
TEST_F(CgahostOutputs, FailedRunLeavesEveryOutputAsItWas) {
  const fs::path script = write("fault.cgs", kScript + "Call 6 0 0 0 2\n");
  write("screen.png", "old picture");
  write("anim.gif", "old animation");
  fs::create_directory(dir_ / "each");
  write("each/000001-line1-OpenDisplay.png", "old frame");
  const std::vector<std::string> before = files();
  Result run = cgahost({"run", script.string(), "--png", (dir_ / "screen.png").string(), "--gif",
                        (dir_ / "anim.gif").string(), "--png-each", (dir_ / "each").string(),
                        "--frame", (dir_ / "new.bin").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(":5: write to 0x00000"), std::string::npos) << run.err;
  EXPECT_EQ(readText(dir_ / "screen.png"), "old picture");
  EXPECT_EQ(readText(dir_ / "anim.gif"), "old animation");
  EXPECT_EQ(readText(dir_ / "each/000001-line1-OpenDisplay.png"), "old frame");
  EXPECT_EQ(files(), before);
  std::vector<std::string> each;
  for (const auto& entry : fs::directory_iterator(dir_ / "each")) each.push_back(entry.path());
  EXPECT_EQ(each.size(), 1u) << "the staged pictures are gone";

  Result fresh = cgahost({"run", script.string(), "--png-each", (dir_ / "fresh").string()});
  EXPECT_EQ(fresh.exitCode, 1);
  EXPECT_EQ(files(), before) << "no new folder, staged or not";
}

// Standard output that cannot be written fails the run with the reason:
// a pipe whose reader has gone, and a full device.
TEST_F(CgahostOutputs, WriteErrorsOnStandardOutputFailTheRun) {
  const fs::path script = write("ok.cgs", kScript + "GetColour\n");
  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
  close(pipeFds[0]);
  for (const std::vector<std::string>& extra :
       std::vector<std::vector<std::string>>{{}, {"--frame", "-"}}) {
    std::vector<std::string> args = {"run", script.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    Result run = cgahostWritingTo(pipeFds[1], args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("cannot write standard output: Broken pipe"), std::string::npos)
        << run.err;
  }
  close(pipeFds[1]);

  if (!makeDevice(dir_ / "full", 1, 7)) GTEST_SKIP() << "cannot make a full device here";
  const int full = open((dir_ / "full").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  Result run = cgahostWritingTo(full, {"run", script.string(), "--frame", "-"});
  close(full);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("cannot write standard output: No space left on device"),
            std::string::npos)
      << run.err;
  Result full2 = cgahost({"run", script.string(), "--frame", (dir_ / "full").string()});
  EXPECT_EQ(full2.exitCode, 1);
  EXPECT_NE(full2.err.find("No space left on device"), std::string::npos) << full2.err;
  EXPECT_EQ(kindOf(dir_ / "full"), 'c');
}

// "-" sends an output to standard output; the text that would go there
// goes to standard error instead.
TEST_F(CgahostOutputs, DashWritesAnOutputToStandardOutput) {
  const fs::path script = write("ok.cgs", kScript + "GetColour\n");
  Result files = cgahost({"run", script.string(), "--frame", (dir_ / "frame.bin").string(), "--png",
                          (dir_ / "screen.png").string(), "--pbm", (dir_ / "band.pbm").string()});
  ASSERT_NE(files.exitCode, 0) << "no band: --pbm fails";
  Result named = cgahost({"run", script.string(), "--frame", (dir_ / "frame.bin").string(), "--png",
                          (dir_ / "screen.png").string()});
  ASSERT_EQ(named.exitCode, 0) << named.err;
  EXPECT_NE(named.out.find("GetColour AL=2"), std::string::npos) << named.out;

  Result frame = cgahost({"run", script.string(), "--frame", "-"});
  EXPECT_EQ(frame.exitCode, 0) << frame.err;
  EXPECT_EQ(frame.out, readText(dir_ / "frame.bin"));
  EXPECT_EQ(frame.err, named.out) << "the result lines move to standard error";

  Result png =
      cgahost({"run", script.string(), "--png", "-", "--frame", (dir_ / "again.bin").string()});
  EXPECT_EQ(png.exitCode, 0) << png.err;
  EXPECT_EQ(png.out, readText(dir_ / "screen.png"));
  EXPECT_EQ(readText(dir_ / "again.bin"), readText(dir_ / "frame.bin"));
}

// Sets or clears a file's immutable or append-only flag; false where the
// file system has no such flags.
bool setFlag(const fs::path& path, int flag, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | flag : flags & ~flag;
  ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return ok;
}

// An output that cannot be committed fails the run before any other
// changes: the picture named first stays the old one, and a FIFO's reader
// gets nothing when a device after it is full.
TEST_F(CgahostOutputs, AnOutputThatCannotBeCommittedChangesNoOther) {
  const fs::path script = write("ok.cgs", kScript);
  struct Case {
    const char* what;
    int flag;  // on the second output, a file
    std::string message;
  };
  const Case cases[] = {
      {"immutable", FS_IMMUTABLE_FL, "cannot write --frame b.bin: it is immutable"},
      {"append-only", FS_APPEND_FL, "cannot write --frame b.bin: it is append-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path a = write("a.png", "old picture");
    const fs::path b = write("b.bin", "old frame");
    if (!setFlag(b, c.flag, true)) GTEST_SKIP() << "this file system keeps no such flags";
    const std::vector<std::string> before = files();
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    const Result run = cgahost({"run", script.string(), "--png", "a.png", "--frame", "b.bin"});
    fs::current_path(here);
    setFlag(b, c.flag, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(readText(a), "old picture");
    EXPECT_EQ(readText(b), "old frame");
    EXPECT_EQ(files(), before) << "no staged file is left";
  }
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  ASSERT_TRUE(makeDevice(dir_ / "full", 1, 7));  // as /dev/full
  FifoReader reader(dir_ / "fifo");
  const Result full = cgahost({"run", script.string(), "--png", (dir_ / "fifo").string(), "--frame",
                               (dir_ / "full").string()});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
  EXPECT_EQ(reader.finish(), "") << "the FIFO waits for the devices";
}

// Two outputs that name one new file through a folder's link are one file.
TEST_F(CgahostOutputs, TwoPathsOfOneNewFileAreOneFile) {
  const fs::path script = write("ok.cgs", kScript);
  fs::create_directory(dir_ / "real");
  fs::create_directory_symlink("real", dir_ / "alias");
  fs::create_directory(dir_ / "real" / "sub");
  const std::vector<std::vector<std::string>> pairs = {
      {"real/x.bin", "alias/x.bin"},
      {"real/x.bin", "real/sub/../x.bin"},
      {"real/x.bin", "./real//x.bin"},
  };
  for (const std::vector<std::string>& pair : pairs) {
    SCOPED_TRACE(pair[1]);
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    const Result run = cgahost({"run", script.string(), "--frame", pair[0], "--png", pair[1]});
    fs::current_path(here);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("are the same file"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "real" / "x.bin"));
  }
}

// A run that a signal ends leaves no staged file or folder behind.
TEST_F(CgahostOutputs, StagingIsRemovedWhenASignalEndsTheRun) {
  std::string long_script = "OpenDisplay 1\nSetClipWindow 0 0 319 199\n";
  for (int i = 0; i < 20000; ++i) long_script += "FillRect 0 0 319 199\n";
  const fs::path script = write("long.cgs", long_script);
  struct Case {
    int signal;
    bool folderThere;
  };
  for (const Case c : {Case{SIGINT, true}, Case{SIGTERM, true}, Case{SIGHUP, false}}) {
    SCOPED_TRACE(strsignal(c.signal));
    fs::remove_all(dir_ / "each");
    if (c.folderThere) fs::create_directory(dir_ / "each");
    const std::vector<std::string> before = files();
    std::vector<std::string> words = {
        CGAHOST_PATH, "run", script.string(), "--png-each", (dir_ / "each").string(), "--quiet"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, CGAHOST_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Waits until pictures are staged, then signals.
    const auto staged = [&] {
      const fs::path folder = c.folderThere ? dir_ / "each" : dir_;
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && (name.starts_with(".cgahost-") || name.starts_with("each.")) &&
            !fs::is_empty(entry.path())) {
          return true;
        }
      }
      return false;
    };
    for (int i = 0; i < 3000 && !staged(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(staged());
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_EQ(files(), before);
    if (c.folderThere) {
      EXPECT_TRUE(fs::is_empty(dir_ / "each"));
    }
  }
}

}  // namespace
}  // namespace cgatest
