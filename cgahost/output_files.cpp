#include "cgahost/output_files.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cgahost/staging_cleanup.hpp"

namespace cgahost {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel follows them

[[noreturn]] void refuse(const std::string& option, const std::string& path,
                         const std::string& reason) {
  throw OutputError("cannot write " + option + " " + path + ": " + reason);
}

std::string parentOf(const std::string& path) {
  std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

// The parent folder of a file to create or replace must be there and
// writable, for the temporary file beside the target.
void checkParent(const std::string& option, const std::string& path, const std::string& file) {
  const std::string parent = parentOf(file);
  struct stat info {};
  if (stat(parent.c_str(), &info) != 0) refuse(option, path, "no folder " + parent);
  if (!S_ISDIR(info.st_mode)) refuse(option, path, parent + " is not a folder");
  if (access(parent.c_str(), W_OK | X_OK) != 0) refuse(option, path, std::strerror(errno));
}

// A file that the rename of a new one over it would fail on: immutable or
// append-only (a flag even the superuser's rename respects).
void checkReplaceable(const std::string& option, const std::string& path, const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;  // nothing there (or unreadable: the rename says)
  int flags = 0;
  const bool known = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  close(fd);
  if (known && (flags & FS_IMMUTABLE_FL)) refuse(option, path, "it is immutable");
  if (known && (flags & FS_APPEND_FL)) refuse(option, path, "it is append-only");
}

// The folder a file is in, by its device and inode, links followed.
void findFolder(OutputTarget& target) {
  struct stat info {};
  const std::string folder = parentOf(target.file);
  if (stat(folder.c_str(), &info) == 0) {
    target.folderDevice = info.st_dev;
    target.folderInode = info.st_ino;
  }
  target.name = std::filesystem::path(target.file).filename().string();
}

mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

mode_t newFileMode() {
  return 0666 & ~currentUmask();
}

// Writes all the bytes to fd; returns 0 or the errno of the failure.
int writeAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    done += static_cast<size_t>(written);
  }
  return 0;
}

// Writes the bytes to a new file beside `file`; returns its name, and
// registers it for removal on a signal.
std::string writeTemporary(const OutputTarget& target, const std::vector<uint8_t>& bytes,
                           int& slot) {
  std::string name = target.file + ".XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) refuse(target.option, target.path, std::strerror(errno));
  slot = registerStaging(name, false);
  // mkstemp makes the file private: give it the replaced file's permissions,
  // or the usual ones.
  (void)fchmod(fd, target.exists ? target.mode : newFileMode());
  int error = writeAll(fd, bytes);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    unlink(name.c_str());
    unregisterStaging(slot);
    slot = -1;
    refuse(target.option, target.path, std::strerror(error));
  }
  return name;
}

int openInPlace(const OutputTarget& target) {
  const int fd = open(target.file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) refuse(target.option, target.path, std::strerror(errno));
  return fd;
}

void writeInPlace(const OutputTarget& target, int fd, const std::vector<uint8_t>& bytes) {
  int error = writeAll(fd, bytes);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) refuse(target.option, target.path, std::strerror(error));
}

void removeTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace

OutputTarget checkTarget(const std::string& option, const std::string& path) {
  OutputTarget target;
  target.option = option;
  target.path = path;
  target.file = path;
  if (path.empty()) refuse(option, "''", "no file name");
  if (path == "-") {
    target.kind = TargetKind::StandardOutput;
    return target;
  }
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info {};
    if (lstat(target.file.c_str(), &info) != 0) {
      // A new file (or a dangling link's target); ENOTDIR: a file stands
      // where its folder should be.
      if (errno != ENOENT && errno != ENOTDIR) refuse(option, path, std::strerror(errno));
      checkParent(option, path, target.file);
      findFolder(target);
      return target;
    }
    if (S_ISLNK(info.st_mode)) {
      std::string link(static_cast<size_t>(info.st_size) + 1, '\0');
      const ssize_t size = readlink(target.file.c_str(), link.data(), link.size());
      if (size < 0) refuse(option, path, std::strerror(errno));
      link.resize(static_cast<size_t>(size));
      target.file = link.starts_with('/') ? link : parentOf(target.file) + "/" + link;
      continue;
    }
    if (S_ISDIR(info.st_mode)) refuse(option, path, "it is a folder");
    target.exists = true;
    target.device = info.st_dev;
    target.inode = info.st_ino;
    findFolder(target);
    if (S_ISREG(info.st_mode)) {
      target.mode = info.st_mode & 07777;
      checkParent(option, path, target.file);
      checkReplaceable(option, path, target.file);
    } else {
      target.kind = TargetKind::InPlace;  // a device, a FIFO or a socket
      target.isFifo = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
      if (access(target.file.c_str(), W_OK) != 0) refuse(option, path, std::strerror(errno));
    }
    return target;
  }
  refuse(option, path, std::strerror(ELOOP));
}

void checkDistinct(const std::vector<OutputTarget>& targets) {
  for (size_t i = 0; i < targets.size(); ++i) {
    for (size_t j = i + 1; j < targets.size(); ++j) {
      const OutputTarget& a = targets[i];
      const OutputTarget& b = targets[j];
      const bool bothStandard =
          a.kind == TargetKind::StandardOutput && b.kind == TargetKind::StandardOutput;
      if (bothStandard) {
        throw OutputError(a.option + " and " + b.option +
                          " both go to standard output (-); only one output can");
      }
      if (a.kind == TargetKind::StandardOutput || b.kind == TargetKind::StandardOutput) continue;
      // Two new files are one where their folders are one folder, through
      // whatever links, and their names are the same.
      const bool same = a.exists && b.exists ? a.device == b.device && a.inode == b.inode
                                             : !a.exists && !b.exists && a.name == b.name &&
                                                   a.folderDevice == b.folderDevice &&
                                                   a.folderInode == b.folderInode;
      if (same) {
        throw OutputError(a.option + " " + a.path + " and " + b.option + " " + b.path +
                          " are the same file");
      }
    }
  }
}

void writeStandardOutput(const std::vector<uint8_t>& bytes) {
  if (const int error = writeAll(STDOUT_FILENO, bytes); error != 0) {
    throw OutputError(std::string("cannot write standard output: ") + std::strerror(error));
  }
}

// ---- StagedFolder ---------------------------------------------------------

StagedFolder::StagedFolder(std::string option, std::string path)
    : option_(std::move(option)), path_(std::move(path)) {
  if (path_.empty()) refuse(option_, "''", "no folder name");
  while (path_.size() > 1 && path_.ends_with('/')) path_.pop_back();
  struct stat info {};
  if (stat(path_.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) refuse(option_, path_, "it is not a folder");
    if (access(path_.c_str(), W_OK | X_OK) != 0) refuse(option_, path_, std::strerror(errno));
    targetExists_ = true;
  } else if (errno == ENOENT || errno == ENOTDIR) {
    checkParent(option_, path_, path_);
  } else {
    refuse(option_, path_, std::strerror(errno));
  }
}

StagedFolder::~StagedFolder() {
  discard();
}

void StagedFolder::open() {
  if (!staging_.empty()) return;
  std::string pattern = targetExists_ ? path_ + "/.cgahost-XXXXXX" : path_ + ".XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) refuse(option_, path_, std::strerror(errno));
  staging_ = pattern;
  stagingSlot_ = registerStaging(staging_, true);
}

void StagedFolder::add(const std::string& name, const std::vector<uint8_t>& bytes) {
  open();
  const std::string file = staging_ + "/" + name;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode());
  if (fd < 0) refuse(option_, path_, std::strerror(errno));
  int error = writeAll(fd, bytes);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) refuse(option_, path_, std::strerror(error));
  names_.push_back(name);
}

void StagedFolder::check() const {
  if (!targetExists_) return;
  for (const std::string& name : names_) {
    struct stat info {};
    const std::string file = path_ + "/" + name;
    if (lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      refuse(option_, path_, file + " is there and is not a regular file");
    }
  }
}

void StagedFolder::commit() {
  open();
  if (targetExists_) {
    for (const std::string& name : names_) {
      const std::string from = staging_ + "/" + name;
      const std::string to = path_ + "/" + name;
      if (std::rename(from.c_str(), to.c_str()) != 0) {
        refuse(option_, path_, std::strerror(errno));
      }
    }
    rmdir(staging_.c_str());
  } else {
    // mkdtemp made the folder private; give it the usual permissions.
    (void)chmod(staging_.c_str(), 0777 & ~currentUmask());
    if (std::rename(staging_.c_str(), path_.c_str()) != 0) {
      refuse(option_, path_, std::strerror(errno));
    }
  }
  unregisterStaging(stagingSlot_);
  stagingSlot_ = -1;
  staging_.clear();
  names_.clear();
}

void StagedFolder::discard() {
  if (staging_.empty()) return;
  removeTree(staging_);
  unregisterStaging(stagingSlot_);
  stagingSlot_ = -1;
  staging_.clear();
}

// ---- OutputSet ------------------------------------------------------------

void OutputSet::add(OutputTarget target, std::vector<uint8_t> bytes) {
  files_.push_back({std::move(target), std::move(bytes), {}});
}

void OutputSet::discard() {
  for (Pending& file : files_) {
    if (!file.temporary.empty()) unlink(file.temporary.c_str());
    unregisterStaging(file.slot);
    file.temporary.clear();
    file.slot = -1;
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
  }
}

void OutputSet::commit() {
  try {
    for (Pending& file : files_) {
      if (file.target.kind == TargetKind::File) {
        file.temporary = writeTemporary(file.target, file.bytes, file.slot);
      }
    }
    for (const StagedFolder* folder : folders_) folder->check();
    // Everything that could refuse is asked again now, before the first
    // rename: what changed since the run began fails here, changing nothing.
    for (Pending& file : files_) {
      const OutputTarget& t = file.target;
      if (t.kind == TargetKind::File) {
        checkParent(t.option, t.path, t.file);
        checkReplaceable(t.option, t.path, t.file);
      } else if (t.kind == TargetKind::InPlace) {
        file.fd = openInPlace(t);
      }
    }
  } catch (...) {
    discard();
    throw;
  }
  for (Pending& file : files_) {
    if (file.temporary.empty()) continue;
    if (std::rename(file.temporary.c_str(), file.target.file.c_str()) != 0) {
      const std::string reason = std::strerror(errno);
      discard();
      refuse(file.target.option, file.target.path, reason);
    }
    unregisterStaging(file.slot);
    file.slot = -1;
    file.temporary.clear();
  }
  for (StagedFolder* folder : folders_) folder->commit();
  // Devices, FIFOs and standard output last, in that order: a reader may
  // take what a FIFO or standard output is given at once, and none of it
  // can be taken back, so they wait for the devices (which may be full).
  try {
    for (const bool fifos : {false, true}) {
      for (Pending& file : files_) {
        if (file.target.kind != TargetKind::InPlace || file.target.isFifo != fifos) continue;
        const int fd = file.fd;
        file.fd = -1;
        writeInPlace(file.target, fd, file.bytes);
      }
    }
    for (Pending& file : files_) {
      if (file.target.kind == TargetKind::StandardOutput) writeStandardOutput(file.bytes);
    }
  } catch (...) {
    discard();
    throw;
  }
}

}  // namespace cgahost
