/*
 * Runs the built cgahost as a child process whose standard streams are files in a scratch folder,
 * waits for it, and returns its exit code with the text it left. SetUp makes a new folder for each
 * test and TearDown removes it with its contents; its path in dir_ is the one piece of state the
 * fixture's methods share. The picture helpers are independent of that: PNG bytes go through
 * decodePng, and expectPictureShowsFrame compares the result with a raw frame.
 */
#include "tests/cgahost_support.hpp"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

extern char** environ;

namespace cgatest {

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> readBytes(const fs::path& path) {
  std::string text = readText(path);
  return {text.begin(), text.end()};
}

int colourInFrame(const std::vector<uint8_t>& frame, int x, int y) {
  // Odd rows sit 0x2000 bytes after the even ones, with 80 bytes a row and four pixels a byte,
  // leftmost in the top bits. Pixel (5, 3) is at 0x2000 + 80 + 1 = 8273, shifted right by 4.
  size_t offset = (y % 2 ? 0x2000 : 0) + 80 * (y / 2) + x / 4;
  return (frame[offset] >> (6 - 2 * (x % 4))) & 3;
}

Picture decodePng(const std::vector<uint8_t>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return picture;
  }
  image.format = PNG_FORMAT_RGB;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which Picture::at relies on when it multiplies y
  // by width.
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode the PNG: " << image.message;
  }
  return picture;
}

void expectPictureShowsFrame(const Picture& picture, const std::vector<uint8_t>& frame,
                             unsigned scale, const Colours& colours) {
  ASSERT_EQ(picture.width, 320 * scale);
  ASSERT_EQ(picture.height, 200 * scale);
  // These checks come first because the loop indexes the picture and the frame without bounds
  // checks.
  ASSERT_EQ(frame.size(), 0x4000u);
  int wrong = 0;
  for (unsigned y = 0; y < picture.height; ++y) {
    for (unsigned x = 0; x < picture.width; ++x) {
      // Each frame pixel covers scale x scale picture pixels: at scale 2, picture pixel (7, 5)
      // shows frame pixel (3, 2). Mismatches are counted so that a bad picture gives one failure,
      // not thousands.
      if (picture.at(x, y) != colours[colourInFrame(frame, x / scale, y / scale)]) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels that differ from the frame";
}

void CgahostCli::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "cgahost-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern holds the real folder name only after this
  // call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void CgahostCli::TearDown() {
  fs::remove_all(dir_);
}

fs::path CgahostCli::write(const std::string& name, const std::string& text) {
  // The unnamed stream closes at the end of this statement, so the text is on disk before the path
  // is returned.
  std::ofstream(dir_ / name, std::ios::binary) << text;
  return dir_ / name;
}

namespace {

// Runs the binary with the descriptors given for standard input, output
// and error; returns its exit code, and its peak memory in KB.
int spawnCgahost(const std::vector<std::string>& args, int in, int out, int err,
                 long* maxRssKb = nullptr) {
  std::vector<std::string> words = {CGAHOST_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // words must be complete by now: adding to it later could move the strings and leave argv with
  // dangling pointers.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates made by dup2 do not inherit close-on-exec, so the child keeps 0, 1 and 2 while
  // the O_CLOEXEC originals close.
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, CGAHOST_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << CGAHOST_PATH;
    return -1;
  }
  int status = 0;
  rusage usage{};
  // Tries again when a signal interrupts the wait.
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  if (maxRssKb != nullptr) *maxRssKb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

Result CgahostCli::cgahost(const std::vector<std::string>& args) {
  const fs::path in = dir_ / ".stdin", out = dir_ / ".stdout", err = dir_ / ".stderr";
  std::ofstream{in};
  const int inFd = open(in.c_str(), O_RDONLY | O_CLOEXEC);
  const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Result result;
  result.exitCode = spawnCgahost(args, inFd, outFd, errFd, &result.maxRssKb);
  close(inFd);
  close(outFd);
  close(errFd);
  // The child has been waited for, so both files are complete.
  result.out = readText(out);
  result.err = readText(err);
  // The capture files go away so that files() does not list them.
  fs::remove(in);
  fs::remove(out);
  fs::remove(err);
  return result;
}

Result CgahostCli::cgahostWritingTo(int stdoutFd, const std::vector<std::string>& args) {
  const fs::path in = dir_ / ".stdin", err = dir_ / ".stderr";
  std::ofstream{in};
  const int inFd = open(in.c_str(), O_RDONLY | O_CLOEXEC);
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // An ignored signal stays ignored across exec.
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  Result result;
  result.exitCode = spawnCgahost(args, inFd, stdoutFd, errFd);
  // The disposition belongs to the whole test process, so the earlier one is put back once the
  // child has ended.
  sigaction(SIGPIPE, &before, nullptr);
  close(inFd);
  close(errFd);
  result.err = readText(err);
  fs::remove(in);
  fs::remove(err);
  return result;
}

std::vector<std::string> CgahostCli::files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    names.push_back(entry.path().filename());
  }
  // Directory order is unspecified; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace cgatest
