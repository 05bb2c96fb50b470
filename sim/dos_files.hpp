// The DOS file services of the simulated PC over a folder of the machine,
// which stands for the current directory: create (3Ch), open (3Dh), close
// (3Eh), write (40h) and seek (42h).
//
// Only plain names in the current directory are served: one to eight
// characters, optionally a dot and one to three more, of the characters
// DOS allows in names; lower case is taken as upper case, and the file in
// the folder has the upper-case name. A drive, a path or any other name is
// refused as "path not found", so no request reaches outside the folder,
// and a symbolic link there is not followed. Without a folder every name
// is refused. The disk holds a set number of bytes: a write that would
// grow the files past it writes what fits, as on a full disk. A read-only
// disk refuses creating, opening for writing and writing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sim/memory.hpp"

namespace sim {

struct DosReply;

constexpr uint16_t kDosErrorBadFunction = 1;
constexpr uint16_t kDosErrorFileNotFound = 2;
constexpr uint16_t kDosErrorPathNotFound = 3;
constexpr uint16_t kDosErrorTooManyOpen = 4;
constexpr uint16_t kDosErrorAccessDenied = 5;
constexpr uint16_t kDosErrorBadHandle = 6;

class DosFiles {
 public:
  static constexpr int kFirstHandle = 5;  // 0 to 4 are the standard devices
  static constexpr int kHandles = 20;
  static constexpr uint64_t kDefaultDiskBytes = 64ull << 20;

  explicit DosFiles(Memory& memory) : memory_(memory) {}
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // The folder that is the current directory; throws std::runtime_error
  // when it cannot be opened. Closes the files open in the one before.
  void setFolder(const std::string& path);
  bool hasFolder() const { return folder_ >= 0; }
  // Bytes the files may grow by from now on.
  void setFreeBytes(uint64_t bytes) { freeBytes_ = bytes; }
  uint64_t freeBytes() const { return freeBytes_; }
  void setReadOnly(bool on) { readOnly_ = on; }

  // The name is the ASCIZ string at nameSegment:nameOffset. AX is the
  // handle on success.
  DosReply create(uint16_t nameSegment, uint16_t nameOffset);
  // Access mode in the low two bits: 0 read, 1 write, 2 both.
  DosReply open(uint16_t nameSegment, uint16_t nameOffset, uint8_t mode);
  DosReply close(uint16_t handle);
  // Writes count bytes from segment:offset (wrapping inside the segment);
  // AX is the number written. A count of 0 cuts or extends the file to the
  // current position.
  DosReply write(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t count);
  // Moves to offset from the start (origin 0), the current position (1)
  // or the end (2); DX:AX is the new position. A position before the start
  // is refused.
  DosReply seek(uint16_t handle, uint8_t origin, int32_t offset);

  int openCount() const;

 private:
  struct OpenFile {
    int fd = -1;
    bool writable = false;
    uint64_t position = 0;
  };

  // The host name for the DOS name at segment:offset, or nothing.
  std::optional<std::string> hostName(uint16_t segment, uint16_t offset) const;
  // A descriptor of the regular file `name` in the folder, or one of these.
  static constexpr int kNotFound = -2;
  static constexpr int kRefused = -1;
  int openRegular(const char* name, int flags) const;
  // A handle for fd; a negative fd is access denied.
  DosReply take(int fd, bool writable);
  OpenFile* find(uint16_t handle);
  void closeAll();

  Memory& memory_;
  int folder_ = -1;
  uint64_t freeBytes_ = kDefaultDiskBytes;
  bool readOnly_ = false;
  OpenFile files_[kHandles - kFirstHandle];
};

}  // namespace sim
