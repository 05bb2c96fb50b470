/*
 * Turns a DOS file name in simulated memory into a checked host name, opens it relative to a held
 * folder descriptor, and keeps the result in a small table whose index gives the DOS handle.
 * create() and open() pass through hostName(), openRegular() and take(), while close(), write()
 * and seek() start from find(). Each slot holds its own file position, so seek() never moves the
 * host descriptor. All slots draw on the one freeBytes_ budget. No name resolves until setFolder()
 * has succeeded.
 */
#include "sim/dos_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "sim/dos.hpp"

namespace sim {

namespace {

constexpr uint16_t kLongestName = 128;  // DOS reads no further for a NUL
constexpr size_t kBaseChars = 8;
constexpr size_t kExtensionChars = 3;

// Besides letters and digits, what DOS takes in a file name.
constexpr std::string_view kNameSymbols = "!#$%&'()-@^_`{}~";

bool nameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kNameSymbols.find(c) != std::string_view::npos;
}

// Expects upper case already, since nameChar() refuses lower case. Only the first dot splits the
// name: "A.B.C" leaves "B.C" as extension, and its dot is then refused.
bool validName(std::string_view name) {
  const size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > kBaseChars || extension.size() > kExtensionChars) return false;
  // A trailing dot, as in "NAME.", is refused.
  if (dot != std::string_view::npos && extension.empty()) return false;
  for (char c : base) {
    if (!nameChar(c)) return false;
  }
  for (char c : extension) {
    if (!nameChar(c)) return false;
  }
  return true;
}

DosReply failure(uint16_t code) {
  DosReply reply;
  reply.ok = false;
  reply.ax = code;
  return reply;
}

DosReply success(uint16_t ax, uint16_t dx = 0) {
  DosReply reply;
  reply.ok = true;
  reply.ax = ax;
  reply.dx = dx;
  return reply;
}

uint64_t sizeOf(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

}  // namespace

DosFiles::~DosFiles() {
  closeAll();
  if (folder_ >= 0) ::close(folder_);
}

void DosFiles::setFolder(const std::string& path) {
  // Opened before anything is released, so a throw leaves the former folder and its open files in
  // place.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    throw std::runtime_error("cannot open the folder " + path + ": " + std::strerror(errno));
  }
  closeAll();
  if (folder_ >= 0) ::close(folder_);
  folder_ = fd;
}

// Upper-cases while copying, as validName() needs. The NUL must be among the first 128 bytes, and
// the offset wraps inside the segment.
std::optional<std::string> DosFiles::hostName(uint16_t segment, uint16_t offset) const {
  if (folder_ < 0) return std::nullopt;
  std::string name;
  for (uint16_t i = 0; i < kLongestName; ++i) {
    const char c = static_cast<char>(memory_.read8(segment, static_cast<uint16_t>(offset + i)));
    if (c == '\0') return validName(name) ? std::optional(name) : std::nullopt;
    name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return std::nullopt;
}

int DosFiles::openRegular(const char* name, int flags) const {
  // Without blocking, so that a FIFO in the folder cannot hold the call.
  const int fd = ::openat(folder_, name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return errno == ENOENT ? kNotFound : kRefused;
  struct stat st {};
  // Tests the descriptor, not the name, so the file checked is the one returned. A directory
  // opened for reading gets as far as this.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kRefused;
  }
  return fd;
}

// Takes ownership of fd: it ends up in a slot or is closed. Slot 0 becomes handle 5, slot 14
// handle 19.
DosReply DosFiles::take(int fd, bool writable) {
  if (fd < 0) return failure(kDosErrorAccessDenied);
  for (size_t i = 0; i < std::size(files_); ++i) {
    if (files_[i].fd < 0) {
      files_[i] = OpenFile{fd, writable, 0};
      return success(static_cast<uint16_t>(kFirstHandle + i));
    }
  }
  ::close(fd);
  return failure(kDosErrorTooManyOpen);
}

DosFiles::OpenFile* DosFiles::find(uint16_t handle) {
  if (handle < kFirstHandle || handle >= kHandles) return nullptr;
  OpenFile& file = files_[handle - kFirstHandle];
  return file.fd >= 0 ? &file : nullptr;
}

DosReply DosFiles::create(uint16_t nameSegment, uint16_t nameOffset) {
  const std::optional<std::string> name = hostName(nameSegment, nameOffset);
  if (!name) return failure(kDosErrorPathNotFound);
  if (readOnly_) return failure(kDosErrorAccessDenied);
  // Slots are checked first, so that a refused create leaves the file as it was.
  if (openCount() == static_cast<int>(std::size(files_))) return failure(kDosErrorTooManyOpen);
  return take(openRegular(name->c_str(), O_RDWR | O_CREAT | O_TRUNC), true);
}

DosReply DosFiles::open(uint16_t nameSegment, uint16_t nameOffset, uint8_t mode) {
  const std::optional<std::string> name = hostName(nameSegment, nameOffset);
  if (!name) return failure(kDosErrorPathNotFound);
  // Only the low two bits count: mode 0x42 gives 2, read and write.
  const uint8_t access = mode & 3;
  if (access == 3) return failure(kDosErrorBadFunction);
  const bool writable = access != 0;
  if (writable && readOnly_) return failure(kDosErrorAccessDenied);
  const int fd = openRegular(name->c_str(), writable ? O_RDWR : O_RDONLY);
  // Must come before take(), which turns any negative value into access denied.
  if (fd == kNotFound) return failure(kDosErrorFileNotFound);
  return take(fd, writable);
}

DosReply DosFiles::close(uint16_t handle) {
  OpenFile* file = find(handle);
  if (file == nullptr) return failure(kDosErrorBadHandle);
  ::close(file->fd);
  *file = OpenFile{};
  return success(0);
}

DosReply DosFiles::write(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count) {
  OpenFile* file = find(handle);
  if (file == nullptr) return failure(kDosErrorBadHandle);
  // readOnly_ is tested again because it can be set after the file was opened.
  if (!file->writable || readOnly_) return failure(kDosErrorAccessDenied);
  const uint64_t size = sizeOf(file->fd);
  const uint64_t room = size + freeBytes_;  // the end the disk lets the file reach
  const uint64_t end = file->position + count;
  // With size 100, 50 bytes free, position 120 and count 40, room is 150 and end 160, so 30 bytes
  // fit. From position 200 none fit, and the call still succeeds with AX 0.
  const uint64_t fits = end <= room ? count : file->position >= room ? 0 : room - file->position;
  if (count == 0) {
    if (file->position > room || ftruncate(file->fd, static_cast<off_t>(file->position)) != 0) {
      return failure(kDosErrorAccessDenied);
    }
  } else if (fits > 0) {
    std::vector<uint8_t> bytes(fits);
    for (uint16_t i = 0; i < fits; ++i) {
      bytes[i] = memory_.read8(segment, static_cast<uint16_t>(offset + i));
    }
    // A short write also counts as failure and leaves the position unmoved.
    if (pwrite(file->fd, bytes.data(), bytes.size(), static_cast<off_t>(file->position)) !=
        static_cast<ssize_t>(bytes.size())) {
      return failure(kDosErrorAccessDenied);
    }
    file->position += fits;
  }
  const uint64_t grown = sizeOf(file->fd);
  // Charges real growth, including any gap before the position; overwriting costs nothing. The
  // clamp keeps the unsigned budget from wrapping below 0.
  if (grown > size) freeBytes_ -= grown - size < freeBytes_ ? grown - size : freeBytes_;
  return success(static_cast<uint16_t>(fits));
}

DosReply DosFiles::seek(uint16_t handle, uint8_t origin, int32_t offset) {
  OpenFile* file = find(handle);
  if (file == nullptr) return failure(kDosErrorBadHandle);
  int64_t base = 0;
  if (origin == 1) {
    base = static_cast<int64_t>(file->position);
  } else if (origin == 2) {
    base = static_cast<int64_t>(sizeOf(file->fd));
  } else if (origin != 0) {
    return failure(kDosErrorBadFunction);
  }
  // 64-bit arithmetic keeps the sum from overflowing. A position past the end is accepted and does
  // not grow the file by itself.
  const int64_t position = base + offset;
  if (position < 0 || position > 0xFFFFFFFF) return failure(kDosErrorBadFunction);
  file->position = static_cast<uint64_t>(position);
  // Position 0x12345 returns AX 0x2345 and DX 0x0001.
  return success(static_cast<uint16_t>(position), static_cast<uint16_t>(position >> 16));
}

int DosFiles::openCount() const {
  int count = 0;
  for (const OpenFile& file : files_) count += file.fd >= 0 ? 1 : 0;
  return count;
}

void DosFiles::closeAll() {
  for (OpenFile& file : files_) {
    if (file.fd >= 0) ::close(file.fd);
    // Resetting fd to -1 frees the slot and prevents a second close.
    file = OpenFile{};
  }
}

}  // namespace sim
