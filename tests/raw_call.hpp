// Calls put together word by word, for tests that make the far call
// themselves: with registers of their own (Host::callRaw) or on a stack of
// their own (CallOnStack).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/host.hpp"

namespace cgatest {

// A slot's words in push order, the records it may write, and where its
// output records lie (by argument; unused for the others).
struct RawCall {
  int slot = 0;
  std::vector<uint16_t> words;
  std::vector<sim::AddressRange> records;
  std::vector<host::FarAddress> outputs;
};

// The words of a slot for the caller's inputs, as Host::invoke takes them;
// input records are placed and output records reserved in the host's
// memory (zeroed).
RawCall EncodeCall(host::Host& h, int slot, std::span<const host::Value> inputs);

// The slot with every number 0 and every input record empty: an empty
// string, a bitmap or dot list of zero bytes.
RawCall QuietCall(host::Host& h, int slot);

// One call of a scene, by operation name.
struct SceneCall {
  std::string name;
  std::vector<host::Value> inputs;
};

// The calls that take the driver's own stack deepest, after an
// OpenDisplay with factor 190 and the whole screen as clip window: filled
// stadiums (wide lines with circles for caps) at factors 1, 2 and 170,
// filled wide lines, arcs, stroke text, turned bitmaps and print bands.
std::vector<SceneCall> DeepStackScene();

// Loads nothing: pushes the call's words and the host's return address
// below ss:sp, far-calls the slot through the loaded driver's table with
// the host's registers and that stack, and returns the registers after
// the call. Throws HostError as Host::callRaw does.
sim::Regs CallOnStack(host::Host& h, const RawCall& call, uint16_t ss, uint16_t sp);

}  // namespace cgatest
