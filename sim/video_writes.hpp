// Which bytes of CGA video memory the driver has written, for tests that
// tell a pixel the driver never touched from one it wrote with 0. While
// tracking is on, the native platform (in builds that define
// CGA_TRACK_FRAME_WRITES) and the emulator backend record every driver
// write to B800:0000-3FFF here; host and BIOS writes are not recorded.
#pragma once

#include <array>
#include <cstdint>

#include "sim/bios.hpp"

namespace sim {

class VideoWrites {
 public:
  using Map = std::array<uint8_t, kCgaMemorySize>;  // 1 for each written byte

  void setTracking(bool on) { tracking_ = on; }
  bool tracking() const { return tracking_; }

  void clear() { written_.fill(0); }
  const Map& map() const { return written_; }
  // For a platform that records runs of bytes itself.
  Map& map() { return written_; }

  // A driver write to this linear address; other addresses than video
  // memory are ignored.
  void record(uint32_t address) {
    const uint32_t offset = (address & kAddressMask) - kCgaMemory;  // wraps below B8000h
    if (tracking_ && offset < kCgaMemorySize) written_[offset] = 1;
  }

 private:
  bool tracking_ = false;
  Map written_{};
};

}  // namespace sim
