// The emulator backend: the real driver file, a 16-bit DOS executable, run
// instruction by instruction in an x86 emulator that shares the simulated
// PC's memory. Its DOS and BIOS interrupts are served by the simulated PC,
// its writes pass the write guard, and its cli and sti reach the PC's
// interrupt flag, as with the native driver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/backend.hpp"

namespace host {

struct EmulatorOptions {
  // Instructions one far call may run before it counts as a runaway and
  // fails with HostError; 0 for no limit.
  uint64_t instructionBudget = 50'000'000;
  // Count the instructions each far call runs, for measuring the image's
  // cost. Off by default: counting hooks every instruction.
  bool countInstructions = false;
};

class EmulatorBackend : public Backend {
 public:
  // Instructions the last far call ran, with countInstructions set; else 0.
  virtual uint64_t lastCallInstructions() const = 0;
};

// Throws HostError when the file is not a well-formed MZ executable.
std::unique_ptr<EmulatorBackend> makeEmulatorBackend(std::vector<uint8_t> driverFile,
                                                     EmulatorOptions options = {});

// Reads a driver file; throws HostError naming the path when it cannot.
std::vector<uint8_t> readDriverFile(const std::string& path);

// The same, for the driver file at this path.
std::unique_ptr<EmulatorBackend> makeEmulatorBackendFromFile(const std::string& path,
                                                             EmulatorOptions options = {});

}  // namespace host
