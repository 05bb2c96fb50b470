// How the native backend points the platform layer at a simulated PC and a
// loaded image before it calls into the driver.
#pragma once

#include <cstdint>

#include "sim/pc.hpp"

namespace platform::native {

// Makes the driver image at codeSegment:0 in this PC the current one.
void attach(sim::Pc& pc, uint16_t codeSegment);

}  // namespace platform::native
