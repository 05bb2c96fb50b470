// The line the driver prints at load: image offset 7 up to the '$'.
#pragma once

#include <cstdint>

namespace cga {

constexpr uint16_t kNoticeOffset = 7;
inline constexpr char kNotice[] = "CGA 320x200 4-colour display driver 1.0\r\n$";

}  // namespace cga
