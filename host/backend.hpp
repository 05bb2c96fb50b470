// What stands behind a loaded driver image: something that runs a far call
// into it. The native driver and the real driver file in an emulator are
// both backends of this kind.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "sim/pc.hpp"

namespace host {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::string name() const = 0;
  // The driver file: an MZ executable.
  virtual std::span<const uint8_t> image() const = 0;
  // Runs the far call whose target is regs.cs:regs.ip, with the arguments
  // and the return address already on the stack at regs.ss:regs.sp, until
  // it returns far. On return regs holds the registers as the driver left
  // them, cs:ip being the return address it popped.
  virtual void farCall(sim::Pc& pc, sim::Regs& regs) = 0;
};

// The driver core compiled for this machine.
std::unique_ptr<Backend> makeNativeBackend();

}  // namespace host
