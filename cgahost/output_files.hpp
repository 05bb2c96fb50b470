// Writing cgahost's outputs without harming what is there: every target is
// checked before the script runs, and the files are written together only
// once everything ran cleanly.
//
// A regular file (or a path where nothing is yet) gets the new bytes under
// a temporary name beside it, renamed over it once every output is staged
// and checked again; a symbolic link has its final target written that way
// and stays a link; a device or a FIFO is opened before anything is
// renamed and written after, devices first; "-" is standard output,
// written last. A directory, a missing folder, an immutable or append-only
// file, or the same file named twice (through any path) is refused before
// anything runs. What is staged is removed on SIGINT, SIGTERM and SIGHUP.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace cgahost {

class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TargetKind {
  StandardOutput,  // "-"
  File,            // a regular file, or nothing yet: renamed into place
  InPlace,         // a device, a FIFO: opened and written
};

struct OutputTarget {
  std::string option;  // "--png", for messages
  std::string path;    // as given
  TargetKind kind = TargetKind::File;
  std::string file;  // the path written or renamed over: a link's final target
  bool exists = false;
  bool isFifo = false;  // an in-place target that a reader takes from at once
  mode_t mode = 0;      // permissions of the file replaced
  dev_t device = 0;
  ino_t inode = 0;
  // The folder the file is in (links followed) and its name there, which
  // tell two paths of one new file apart from two files.
  dev_t folderDevice = 0;
  ino_t folderInode = 0;
  std::string name;
};

// Finds what the path names and refuses what cannot be written. Throws
// OutputError naming the option and the path.
OutputTarget checkTarget(const std::string& option, const std::string& path);

// Throws OutputError when two targets are the same file or both go to
// standard output.
void checkDistinct(const std::vector<OutputTarget>& targets);

// Writes bytes to standard output, whole; throws OutputError on failure.
void writeStandardOutput(const std::vector<uint8_t>& bytes);

// A folder of files written one by one during the run (--png-each): kept
// under a temporary folder until commit(), removed when not committed.
class StagedFolder {
 public:
  // Checks the target as checkTarget does: an existing folder, or a path
  // whose parent folder exists.
  StagedFolder(std::string option, std::string path);
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  // Creates the staging folder; the first add() does it too.
  void open();
  void add(const std::string& name, const std::vector<uint8_t>& bytes);
  // Throws OutputError when an entry of the target folder with a name of
  // ours is not a regular file.
  void check() const;
  // Moves the files into the target folder.
  void commit();

 private:
  void discard();

  std::string option_;
  std::string path_;
  bool targetExists_ = false;
  std::string staging_;  // empty until open()
  int stagingSlot_ = -1;
  std::vector<std::string> names_;
};

// The outputs of one run, committed together.
class OutputSet {
 public:
  void add(OutputTarget target, std::vector<uint8_t> bytes);
  void addFolder(StagedFolder& folder) { folders_.push_back(&folder); }
  // Writes every file under a temporary name, checks every target again
  // and opens the in-place ones, then renames the files over their targets
  // and moves the folders' files in, and last writes the in-place targets
  // and standard output. A failure before the renames leaves every output
  // as it was; only a rename that fails after its checks passed (the file
  // changed meanwhile), or a device, FIFO or standard output that fails
  // while it is written, leaves the outputs before it committed.
  void commit();

 private:
  struct Pending {
    OutputTarget target;
    std::vector<uint8_t> bytes;
    std::string temporary;
    int slot = -1;  // of the temporary, for a signal
    int fd = -1;    // an in-place target, opened
  };
  void discard();
  std::vector<Pending> files_;
  std::vector<StagedFolder*> folders_;
};

}  // namespace cgahost
