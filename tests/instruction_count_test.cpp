// The emulator counts a call's instructions a block at a time, decoding
// each block's bytes once: the count must be the one that counting every
// instruction gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/call_sequence.hpp"
#include "fuzz/script_case.hpp"
#include "host/emulator_backend.hpp"
#include "host/instruction_length.hpp"

namespace cgatest {
namespace {

// Pins instruction lengths to a table of hand-encoded byte sequences, then compares two ways of
// counting whole driver calls. The second test plays each case file through two emulators on the
// same driver file, one counting every instruction and one left at its default options. The first
// run stores a count for each call, and the second run checks its own count at the same position,
// so both must make the same calls in the same order.
struct LengthCase {
  const char* what;
  std::vector<uint8_t> bytes;
  size_t length;
};

TEST(InstructionLength, DecodesRealModeInstructions) {
  // The 66h prefix widens an immediate from two bytes to four, so B8 takes 3 bytes and 66 B8 takes
  // 6; 67h does the same for the A0 address. The last two rows fix the limits: B8 34 lacks its
  // third byte and counts as the 2 present, and twenty prefixes stop at kLongestInstruction.
  const LengthCase cases[] = {
      {"nop", {0x90}, 1},
      {"mov ax,imm16", {0xB8, 0x34, 0x12}, 3},
      {"mov eax,imm32 (66h)", {0x66, 0xB8, 1, 2, 3, 4}, 6},
      {"mov al,[bx+si]", {0x8A, 0x00}, 2},
      {"mov al,[1234h]: mod 0, rm 6", {0x8A, 0x06, 0x34, 0x12}, 4},
      {"mov al,[bp+12h]", {0x8A, 0x46, 0x12}, 3},
      {"mov al,[bp+1234h]", {0x8A, 0x86, 0x34, 0x12}, 4},
      {"mov al,[ebx] (67h)", {0x67, 0x8A, 0x03}, 3},
      {"mov al,[eax*2+12345678h] (67h, SIB, disp32)", {0x67, 0x8A, 0x04, 0x45, 1, 2, 3, 4}, 8},
      {"mov al,[12345678h] (67h, mod 0, rm 5)", {0x67, 0x8A, 0x05, 1, 2, 3, 4}, 7},
      {"mov byte cs:[5],90h", {0x2E, 0xC6, 0x06, 0x05, 0x00, 0x90}, 6},
      {"mov word [bx],1234h", {0xC7, 0x07, 0x34, 0x12}, 4},
      {"add word [bx],12h (83)", {0x83, 0x07, 0x12}, 3},
      {"test byte [bx],1 (F6 /0)", {0xF6, 0x07, 0x01}, 3},
      {"not byte [bx] (F6 /2)", {0xF6, 0x17}, 2},
      {"test eax,imm32 (66h F7 /0)", {0x66, 0xF7, 0xC0, 1, 2, 3, 4}, 7},
      {"mov al,[1234h] (A0)", {0xA0, 0x34, 0x12}, 3},
      {"mov al,[12345678h] (67h A0)", {0x67, 0xA0, 1, 2, 3, 4}, 6},
      {"jmp far 1234:5678", {0xEA, 0x78, 0x56, 0x34, 0x12}, 5},
      {"jmp far 1234:12345678 (66h)", {0x66, 0xEA, 1, 2, 3, 4, 0x34, 0x12}, 8},
      {"enter 10h,0", {0xC8, 0x10, 0x00, 0x00}, 4},
      {"retf 4", {0xCA, 0x04, 0x00}, 3},
      {"jz near (0F 84)", {0x0F, 0x84, 0x34, 0x12}, 4},
      {"movzx ax,byte [bx] (0F B6)", {0x0F, 0xB6, 0x07}, 3},
      {"shld ax,bx,4 (0F A4)", {0x0F, 0xA4, 0xD8, 0x04}, 4},
      {"rep stosw", {0xF3, 0xAB}, 2},
      {"int 21h", {0xCD, 0x21}, 2},
      {"call near", {0xE8, 0x34, 0x12}, 3},
      {"cut short", {0xB8, 0x34}, 2},
      {"prefixes without end", std::vector<uint8_t>(20, 0x66), host::kLongestInstruction},
  };
  for (const LengthCase& c : cases) {
    EXPECT_EQ(host::InstructionLength(c.bytes), c.length) << c.what;
  }
}

// Binary mode keeps every byte as stored, which the cases decoded from raw bytes need. A file that
// cannot be opened reads as empty.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every call of the example scenes and of the costliest calls known, on the
// driver file, counted both ways.
TEST(InstructionLength, BlockCountsOfTheDriverFileAreExact) {
  host::EmulatorOptions exact;
  exact.countInstructions = true;
  const auto counting = host::makeEmulatorBackendFromFile(CGA_DRIVER_FILE, exact);
  const auto byBlocks = host::makeEmulatorBackendFromFile(CGA_DRIVER_FILE);
  const std::filesystem::path source(CGA_SOURCE_DIR);
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"fuzz/work", "fuzz/seeds"}) {
    for (const auto& entry : std::filesystem::directory_iterator(source / folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  // Without this, empty folders would leave the loop below nothing to compare.
  ASSERT_FALSE(files.empty());
  uint64_t calls = 0;
  for (const std::filesystem::path& file : files) {
    const std::string text = ReadFile(file);
    const fuzz::Case c =
        file.extension() == ".cgs"
            ? fuzz::ScriptCase(text)
            : fuzz::Decode({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    std::vector<uint64_t> expected;
    fuzz::Run(c, *counting, [&](const fuzz::Call&) -> std::optional<std::string> {
      expected.push_back(counting->lastCallInstructions());
      return std::nullopt;
    });
    size_t n = 0;
    fuzz::Run(c, *byBlocks, [&](const fuzz::Call& call) -> std::optional<std::string> {
      // EXPECT, not ASSERT, because the lambda returns a value; the test of n below then keeps an
      // extra call from reading past the end.
      EXPECT_LT(n, expected.size());
      if (n < expected.size()) {
        EXPECT_EQ(byBlocks->lastCallInstructions(), expected[n])
            << file.filename() << ": " << fuzz::Describe(call);
      }
      ++n;
      ++calls;
      return std::nullopt;
    });
    // Catches a second run that ends early, which the checks inside the callback cannot see.
    EXPECT_EQ(n, expected.size()) << file.filename();
  }
  EXPECT_GT(calls, 100u);
}

}  // namespace
}  // namespace cgatest
