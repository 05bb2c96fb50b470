// Counts the video traffic of the code an engine runs: two memory hooks
// over CGA video memory, one after each read and one at each write. Reads
// are watched after they are made: a hook called before a read upsets the
// far returns of the engine's 16-bit code, one called after it does not,
// and neither changes what or how much the code runs.
#pragma once

#include <unicorn/unicorn.h>

#include "host/video_traffic.hpp"

namespace host {

class VideoTrafficCounter {
 public:
  // Hooks the engine; before it translates any code, so that no block is
  // without the hooks.
  void attach(uc_engine* uc);
  void reset() { counts_ = {}; }
  const VideoTraffic& counts() const { return counts_; }

 private:
  static void onRead(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user);
  static void onWrite(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user);

  VideoTraffic counts_;
};

}  // namespace host
