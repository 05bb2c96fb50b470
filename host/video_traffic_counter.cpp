#include "host/video_traffic_counter.hpp"

#include <algorithm>
#include <string>

#include "host/host_error.hpp"
#include "sim/bios.hpp"

namespace host {

namespace {

// An access reported at `address` reaches `size` bytes on; accesses are
// watched from a little below video memory, so that one that starts below
// and reaches in is seen, and only its bytes inside count.
constexpr uint64_t kLongestAccess = 8;

}  // namespace

uint64_t VideoTrafficCounter::BytesInVideo(uint64_t address, int size) {
  const uint64_t begin = std::max<uint64_t>(address, sim::kCgaMemory);
  const uint64_t end = std::min<uint64_t>(address + static_cast<uint64_t>(size),
                                          sim::kCgaMemory + sim::kCgaMemorySize);
  return end > begin ? end - begin : 0;
}

void VideoTrafficCounter::attach(uc_engine* uc) {
  const auto hook = [&](int type, void* callback) {
    uc_hook added;
    const uc_err err =
        uc_hook_add(uc, &added, type, callback, this, sim::kCgaMemory - (kLongestAccess - 1),
                    sim::kCgaMemory + sim::kCgaMemorySize - 1);
    if (err != UC_ERR_OK) {
      throw HostError(std::string("emulator: cannot count video traffic: ") + uc_strerror(err));
    }
  };
  hook(UC_HOOK_MEM_READ_AFTER, reinterpret_cast<void*>(&onRead));
  hook(UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&onWrite));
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
