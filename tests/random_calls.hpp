// Random call sequences for the driver, each call within what a host may
// ask: valid arguments, records in host memory, the display open and the
// mapped window on the screen before anything is drawn. A seed and a case
// number give the same calls on any machine.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/host.hpp"

namespace cgatest {

struct RandomCall {
  std::string name;
  std::vector<host::Value> inputs;

  // As a line of a cgahost script.
  std::string text() const;
};

// Case `index` of `seed`: the display opened, a clip window and origin
// set, then random operations, 4 to maxCalls calls in all.
std::vector<RandomCall> RandomCase(uint64_t seed, int index, int maxCalls);

// The slots no random case calls (each for a reason given with the list);
// a case may call every other.
std::span<const int> SlotsLeftOut();

}  // namespace cgatest
