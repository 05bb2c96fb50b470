#pragma once

#include <stdexcept>

namespace host {

// Host-side misuse, a malformed driver file or a broken calling convention.
// Never a write-guard fault, which the simulated PC records instead.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host
