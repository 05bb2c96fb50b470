/*
 * Copies the driver's data out of the simulated PC's memory as it stands at the call.
 */
#include "cgahost/driver_state.hpp"

#include <cstddef>
#include <cstring>

namespace cgahost {

cga::DriverData driverDataOf(const host::Host& host) {
  constexpr uint16_t kNamePointer = 3;
  const sim::Memory& memory = host.pc().memory();
  const uint16_t image = host.imageSegment();
  const uint16_t nameOffset = memory.read16(image, kNamePointer);
  const uint16_t nameSegment = memory.read16(image, kNamePointer + 2);
  // The far pointer in the image leads to the name field inside the structure, so taking off that
  // field's offset gives the structure's start.
  const auto start = static_cast<uint16_t>(nameOffset - offsetof(cga::DriverData, device) -
                                           offsetof(cga::DeviceInfo, name));
  uint8_t bytes[sizeof(cga::DriverData)];
  memory.readBytes(sim::linear(nameSegment, start), bytes);
  cga::DriverData data;
  std::memcpy(&data, bytes, sizeof data);
  return data;
}

}  // namespace cgahost
