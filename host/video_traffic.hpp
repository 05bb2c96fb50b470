// The bytes a call moved over the video bus: what the driver file read and
// wrote in CGA video memory (B800:0000 to B800:3FFF). The CGA sits on the
// PC's 8-bit bus, so a word access counts two bytes and a double word four.
#pragma once

#include <cstdint>

namespace host {

struct VideoTraffic {
  uint64_t read = 0;
  uint64_t written = 0;
  uint64_t total() const { return read + written; }
  VideoTraffic& operator+=(const VideoTraffic& other) {
    read += other.read;
    written += other.written;
    return *this;
  }
  bool operator==(const VideoTraffic&) const = default;
};

}  // namespace host
