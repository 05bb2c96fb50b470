// Counts the video traffic of the code an engine runs: two memory hooks
// over CGA video memory, one after each read and one at each store. Reads
// are watched after they are made: in this engine a hook called before a
// read upsets the far returns of 16-bit code, one called after it does
// not. The store hook is needed for the reads as well: without a store
// hook on the same pages, the engine calls the read hook only when it
// first maps a page, not at every read. Neither changes what or how much
// the code runs.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>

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
  static uint64_t BytesInVideo(uint64_t address, int size);
  static void onRead(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user);
  static void onWrite(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user);

  VideoTraffic counts_;
};

}  // namespace host
