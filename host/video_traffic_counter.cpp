#include "host/video_traffic_counter.hpp"

#include <algorithm>
#include <string>

#include "host/host_error.hpp"
#include "sim/bios.hpp"

namespace host {

namespace {

// An access reported at `address` reaches `size` bytes on; it is watched
// from a little below video memory, so that one that starts below and
// reaches in is seen, and only its bytes inside count.
constexpr uint64_t kLongestAccess = 8;

uint64_t BytesInVideo(uint64_t address, int size) {
  const uint64_t begin = std::max<uint64_t>(address, sim::kCgaMemory);
  const uint64_t end = std::min<uint64_t>(address + static_cast<uint64_t>(size),
                                          sim::kCgaMemory + sim::kCgaMemorySize);
  return end > begin ? end - begin : 0;
}

void Hook(uc_engine* uc, int type, void* callback, void* user, const char* what) {
  uc_hook hook;
  const uc_err err =
      uc_hook_add(uc, &hook, type, callback, user, sim::kCgaMemory - (kLongestAccess - 1),
                  sim::kCgaMemory + sim::kCgaMemorySize - 1);
  if (err != UC_ERR_OK) {
    throw HostError(std::string("emulator: ") + what + ": " + uc_strerror(err));
  }
}

}  // namespace

void VideoTrafficCounter::attach(uc_engine* uc) {
  Hook(uc, UC_HOOK_MEM_READ_AFTER, reinterpret_cast<void*>(&onRead), this,
       "cannot count video reads");
  Hook(uc, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&onWrite), this, "cannot count video writes");
}

void VideoTrafficCounter::onRead(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t,
                                 void* user) {
  static_cast<VideoTrafficCounter*>(user)->counts_.read += BytesInVideo(address, size);
}

void VideoTrafficCounter::onWrite(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t,
                                  void* user) {
  static_cast<VideoTrafficCounter*>(user)->counts_.written += BytesInVideo(address, size);
}

}  // namespace host
