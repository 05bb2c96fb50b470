// The length of an x86 instruction as a processor in real mode decodes it
// (16-bit operands and addresses unless prefixed 66h or 67h; 386
// instructions and their prefixes), so that the emulator backend counts
// the instructions of each block it runs from the block's bytes alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace host {

// The longest instruction the processor takes; a longer one faults.
constexpr size_t kLongestInstruction = 15;

// The bytes of the instruction that starts `code`: at least 1, at most
// kLongestInstruction, and no more than the bytes given (an instruction cut
// short counts what is there).
size_t InstructionLength(std::span<const uint8_t> code);

// The instructions that make up these bytes, decoded one after another
// from the first.
uint32_t CountInstructions(std::span<const uint8_t> code);

}  // namespace host
