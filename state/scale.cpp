// The zoom factor as the host reads it.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"

namespace cga {

uint16_t GetScale() {
  return static_cast<uint16_t>(Data().graphics.zoom);
}

}  // namespace cga
