/*
 * Holds staged paths in a fixed table that a signal handler can walk without allocating memory.
 * registerStaging puts the handlers in place, fills a free slot and marks it used, and
 * unregisterStaging clears the mark. When one of the three signals arrives, onSignal deletes what
 * the used slots name and raises the signal again under its default action.
 */
#include "cgahost/staging_cleanup.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace cgahost {
namespace {

constexpr int kSlots = 16;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A slot's path is written before it is marked used, and marked unused
// before it changes, so that the handler never reads one half made.
struct Slot {
  char path[PATH_MAX];
  bool folder;
  volatile sig_atomic_t used;
};
Slot g_slots[kSlots];

// Only system calls, which a signal handler may make.
void removeFolderFiles(const char* path) {
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The kernel writes directory records straight into this buffer and they are read in place, so
  // it needs the alignment of their 64-bit fields.
  alignas(8) char buffer[4096];
  while (true) {
    const long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) unlinkat(fd, name, 0);
      at += entry->d_reclen;
    }
  }
  close(fd);
  rmdir(path);
}

void onSignal(int signal) {
  for (Slot& slot : g_slots) {
    if (!slot.used) continue;
    if (slot.folder) {
      removeFolderFiles(slot.path);
    } else {
      unlink(slot.path);
    }
  }
  ::signal(signal, SIG_DFL);
  // The signal is blocked while its own handler runs, so this one stays pending and ends the
  // process once onSignal returns.
  raise(signal);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int s : kSignals) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Blocking all three keeps a second signal from starting another removal in the middle of the
    // first.
    for (int other : kSignals) sigaddset(&action.sa_mask, other);
    sigaction(s, &action, nullptr);
  }
}

}  // namespace

int registerStaging(const std::string& path, bool folder) {
  // The closing zero needs a byte too, so the longest path that fits has PATH_MAX - 1 characters.
  if (path.size() >= PATH_MAX) return -1;
  installHandlers();
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = g_slots[i];
    if (slot.used) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.folder = folder;
    slot.used = 1;
    return i;
  }
  return -1;
}

void unregisterStaging(int slot) {
  if (slot >= 0 && slot < kSlots) g_slots[slot].used = 0;
}

}  // namespace cgahost
