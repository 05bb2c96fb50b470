// The simulated PC: memory, DOS, BIOS video, the interrupt flag, a log of
// every service request, and the write guard that watches a driver call.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/bios.hpp"
#include "sim/dos.hpp"
#include "sim/memory.hpp"
#include "sim/regs.hpp"
#include "sim/video_writes.hpp"
#include "sim/write_map.hpp"

namespace sim {

constexpr uint8_t kVideoInterrupt = 0x10;  // BIOS video services
constexpr uint8_t kDosInterrupt = 0x21;    // DOS services

// One request the driver made of its platform, in order.
struct ServiceCall {
  enum class Kind : uint8_t { Int10, Int21, Cli, Sti };
  Kind kind = Kind::Int10;
  Regs in;   // registers on entry (Int10, Int21)
  Regs out;  // registers on return (Int10, Int21)
};

// A range of linear addresses, [begin, begin + size); size may run past
// 1 MiB, in which case the range wraps to address 0.
struct AddressRange {
  uint32_t begin = 0;
  uint32_t size = 0;
  bool contains(uint32_t address) const { return ((address - begin) & kAddressMask) < size; }
};

struct GuardFault {
  uint32_t address = 0;  // linear
  std::string operation;
  std::string describe() const;  // "write to 0x12345 (1234:0005) by DrawLine ..."
};

// While a driver call runs, the driver may write only to the frame buffer
// (B800:0000-3FFF), the DOS block that holds its own image, the DOS blocks
// it allocated during its calls and has not freed, the records that the
// call was handed, and the caller's stack below the return address, down to
// the depth the caller gives. Any other write is a fault: it is recorded and
// dropped.
// The log keeps the first kFaultsKeptPerCall faults of each call and counts
// the rest, so that a driver writing everywhere cannot fill the host's memory.
class WriteGuard {
 public:
  static constexpr uint64_t kFaultsKeptPerCall = 64;

  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

  // The operation's name and the records are the caller's: they must stay
  // as they are until endCall(). A call's start and end are a few stores,
  // so that a host's call costs little more than the driver's work.
  // `stack` is the free stack the call may use, below its return address.
  void beginCall(std::string_view operation, std::span<const AddressRange> records,
                 AddressRange stack = {}) {
    operation_ = operation;
    records_ = records;
    stack_ = stack;
    inCall_ = true;
    faultsInCall_ = 0;
    ++callSerial_;
  }
  void endCall() {
    inCall_ = false;
    operation_ = {};
    records_ = {};
    stack_ = {};
  }
  bool inCall() const { return inCall_; }
  std::string_view operation() const { return operation_; }
  std::span<const AddressRange> records() const { return records_; }
  AddressRange stack() const { return stack_; }
  // Counts the calls begun, so that what is read for one call is known stale in the next.
  uint64_t callSerial() const { return callSerial_; }

  void recordFault(uint32_t address);
  const std::vector<GuardFault>& faults() const { return faults_; }
  void clearFaults() { faults_.clear(); }
  // Faults of the call running or last run, kept or not.
  uint64_t faultsInCall() const { return faultsInCall_; }

 private:
  bool enabled_ = true;
  bool inCall_ = false;
  uint64_t callSerial_ = 0;
  uint64_t faultsInCall_ = 0;
  std::string_view operation_;
  std::span<const AddressRange> records_;
  AddressRange stack_;
  std::vector<GuardFault> faults_;
};

class Pc {
 public:
  // Console text a driver may leave: what it prints once the console holds
  // this much is dropped, so that a driver printing in a loop cannot fill
  // the host's memory.
  static constexpr size_t kConsoleBytes = 64 * 1024;
  // Requests the log keeps; later ones are only counted, so that a driver
  // asking without end, or a long run, cannot fill the host's memory.
  static constexpr size_t kLogKept = 16 * 1024;

  Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  Dos& dos() { return dos_; }
  const Dos& dos() const { return dos_; }
  Bios& bios() { return bios_; }
  const Bios& bios() const { return bios_; }
  WriteGuard& guard() { return guard_; }
  const WriteGuard& guard() const { return guard_; }
  VideoWrites& videoWrites() { return videoWrites_; }
  const VideoWrites& videoWrites() const { return videoWrites_; }
  // Different for every simulated PC made in this process, so that an
  // emulator knows a new machine even where a dropped one's memory is reused.
  uint64_t serial() const { return serial_; }

  // Serves interrupt 10h or 21h with the registers as a real handler would
  // see them: results in the registers, CF set in flags for DOS errors.
  // Other vectors and unknown functions change nothing. Every request is
  // appended to the log. DOS blocks allocated while a guarded call runs are
  // remembered as the driver's until they are freed; during such a call DOS
  // frees and resizes only the driver's blocks (its image's and those), and
  // refuses any other block with error 9, as it does a segment that starts
  // no block.
  void interrupt(uint8_t vector, Regs& regs);

  bool interruptsEnabled() const { return interruptsEnabled_; }
  void setInterruptsEnabled(bool on);  // logs Cli or Sti

  // The first kLogKept requests since the log was last cleared, and how many
  // came after them.
  const std::vector<ServiceCall>& log() const { return log_; }
  uint64_t logDropped() const { return logDropped_; }
  void clearLog() {
    log_.clear();
    logDropped_ = 0;
  }

  // The segment of the DOS block that holds the loaded driver image; 0 = none.
  void setDriverImage(uint16_t segment) {
    driverImage_ = segment;
    mapSerial_ = 0;
  }
  uint16_t driverImage() const { return driverImage_; }
  // Blocks the driver allocated and still holds (their segments).
  const std::vector<uint16_t>& driverBlocks() const { return driverBlocks_; }
  // Whether this segment starts the driver's image block or one it holds.
  bool isDriverBlock(uint16_t segment) const;

  // Whether a driver write to this address is allowed now (always true
  // outside a guarded call), in a few operations whatever the number of
  // blocks and records.
  bool driverMayWrite(uint32_t address) const {
    if (!guardedCallRunning()) return true;
    if (mapSerial_ != guard_.callSerial()) [[unlikely]] {
      readDriverAreas();
    }
    return map_.allows(address);
  }
  // The same for `count` bytes (1 to 8) that lie in one 4 KiB page.
  bool driverMayWriteRun(uint32_t address, uint32_t count) const {
    if (!guardedCallRunning()) return true;
    if (mapSerial_ != guard_.callSerial()) [[unlikely]] {
      readDriverAreas();
    }
    return map_.allowsRun(address, count);
  }
  // A driver write: performed when allowed, otherwise recorded as a fault
  // and dropped.
  void driverWrite8(uint32_t address, uint8_t value);

 private:
  bool guardedCallRunning() const { return guard_.enabled() && guard_.inCall(); }
  void readDriverAreas() const;
  void addDriverBlock(uint16_t segment) const;
  void logRequest(const ServiceCall& call);

  uint64_t serial_;
  Memory memory_;
  Dos dos_;
  Bios bios_;
  WriteGuard guard_;
  VideoWrites videoWrites_;
  bool interruptsEnabled_ = true;
  std::vector<ServiceCall> log_;
  uint64_t logDropped_ = 0;
  uint16_t driverImage_ = 0;
  std::vector<uint16_t> driverBlocks_;
  // What the running call may write, read for call mapSerial_ of the guard
  // (0: to be read again).
  mutable WriteMap map_;
  mutable uint64_t mapSerial_ = 0;
};

}  // namespace sim
