// Where the native driver's image keeps the bytes a host may read. The
// image is laid out as a real one would be:
//   0        near jump to the load entry
//   3        far pointer to the device name (segment word relocated)
//   7        the notice, up to and including '$'
//   table    DispatchTable: 52 entry offsets
//   stubs    one 4-byte entry point per slot, then the load entry's; the
//            native backend runs the operation whose stub is called
//   data     the driver's data area, on a paragraph, to the end of the image
#pragma once

#include <cstdint>

#include "frame/dispatch.hpp"
#include "frame/driver_data.hpp"
#include "frame/notice.hpp"

namespace platform::native {

constexpr uint16_t alignUp(uint32_t value, uint32_t alignment) {
  return static_cast<uint16_t>((value + alignment - 1) / alignment * alignment);
}

constexpr uint16_t kDeviceNamePointer = 3;
constexpr uint16_t kNoticeBytes = sizeof(cga::kNotice) - 1;  // through '$', no NUL
constexpr uint16_t kTableOffset = alignUp(cga::kNoticeOffset + kNoticeBytes, 2);
constexpr uint16_t kStubSize = 4;
constexpr uint16_t kStubsOffset = kTableOffset + 2 * cga::kSlotCount;
constexpr uint16_t kLoadEntryStub = kStubsOffset + kStubSize * cga::kSlotCount;
constexpr uint16_t kDataOffset = alignUp(kLoadEntryStub + kStubSize, 16);
constexpr uint16_t kImageSize = kDataOffset + sizeof(cga::DriverData);

constexpr uint16_t stubOffset(int slot) {
  return kStubsOffset + kStubSize * slot;
}

}  // namespace platform::native
