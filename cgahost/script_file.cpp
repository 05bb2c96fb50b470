#include "cgahost/script_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cgahost {

std::string inputName(const std::string& path) {
  return path == "-" ? "standard input" : path;
}

std::optional<std::string> readWholeFile(const std::string& path, std::string& error) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  const auto done = [&] {
    if (!standardInput) close(fd);
  };
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    done();
    error = "it is a folder";
    return std::nullopt;
  }
  std::string text;
  char chunk[65536];
  while (true) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      done();
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  done();
  return text;
}

}  // namespace cgahost
