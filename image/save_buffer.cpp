// Handing the host the address of SaveBuffer.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"

namespace cga {

FarPtr GetSaveBuffer() {
  return Data().device.saveBuffer;
}

}  // namespace cga
