#include "host/instruction_length.hpp"

#include <algorithm>
#include <array>

namespace host {

namespace {

// What follows an opcode: a ModRM byte (and what it asks for), and an
// immediate of a kind.
enum Operand : uint8_t {
  kNone = 0,
  kModRm = 1,
  kByte = 2,         // 1 byte
  kWord = 4,         // 2 bytes
  kFull = 8,         // 2 bytes, or 4 with 66h
  kOffset = 16,      // a memory offset: 2 bytes, or 4 with 67h
  kFarPointer = 32,  // an offset (2, or 4 with 66h) and a segment (2)
  kEnter = 64,       // 2 bytes and 1
  kGroup3 = 128,     // F6/F7: an immediate only for /0 and /1
};

// The one-byte opcodes, sixteen a row.
constexpr uint8_t M = kModRm, B = kByte, W = kWord, Z = kFull, O = kOffset, P = kFarPointer,
                  MB = kModRm | kByte, MZ = kModRm | kFull, G = kModRm | kGroup3, E = kEnter,
                  N = kNone;
constexpr std::array<uint8_t, 256> kOneByte = {
    M,  M,  M,  M,  B, Z, N,  N,  M, M,  M, M,  B, Z, N, N,  // 00
    M,  M,  M,  M,  B, Z, N,  N,  M, M,  M, M,  B, Z, N, N,  // 10
    M,  M,  M,  M,  B, Z, N,  N,  M, M,  M, M,  B, Z, N, N,  // 20
    M,  M,  M,  M,  B, Z, N,  N,  M, M,  M, M,  B, Z, N, N,  // 30
    N,  N,  N,  N,  N, N, N,  N,  N, N,  N, N,  N, N, N, N,  // 40
    N,  N,  N,  N,  N, N, N,  N,  N, N,  N, N,  N, N, N, N,  // 50
    N,  N,  M,  M,  N, N, N,  N,  Z, MZ, B, MB, N, N, N, N,  // 60
    B,  B,  B,  B,  B, B, B,  B,  B, B,  B, B,  B, B, B, B,  // 70
    MB, MZ, MB, MB, M, M, M,  M,  M, M,  M, M,  M, M, M, M,  // 80
    N,  N,  N,  N,  N, N, N,  N,  N, N,  P, N,  N, N, N, N,  // 90
    O,  O,  O,  O,  N, N, N,  N,  B, Z,  N, N,  N, N, N, N,  // A0
    B,  B,  B,  B,  B, B, B,  B,  Z, Z,  Z, Z,  Z, Z, Z, Z,  // B0
    MB, MB, W,  N,  M, M, MB, MZ, E, N,  W, N,  N, B, N, N,  // C0
    M,  M,  M,  M,  B, B, N,  N,  M, M,  M, M,  M, M, M, M,  // D0
    B,  B,  B,  B,  B, B, B,  B,  Z, Z,  P, B,  N, N, N, N,  // E0
    N,  N,  N,  N,  N, N, G,  G,  N, N,  N, N,  N, N, M, M,  // F0
};

// The opcodes after 0Fh that take a ModRM byte or an immediate; the rest
// take neither.
uint8_t TwoByteOperands(uint8_t op) {
  if (op >= 0x80 && op <= 0x8F) return kFull;  // jcc near
  switch (op) {
    case 0x05:
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0B:
    case 0x0E:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x33:
    case 0x34:
    case 0x35:
    case 0x37:
    case 0x77:
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA8:
    case 0xA9:
    case 0xAA:
      return kNone;
    case 0x0F:  // 3DNow!: its opcode comes last, as a byte
    case 0x70:
    case 0x71:
    case 0x72:
    case 0x73:
    case 0xA4:
    case 0xAC:
    case 0xBA:
    case 0xC2:
    case 0xC4:
    case 0xC5:
    case 0xC6:
      return kModRm | kByte;
    default:
      break;
  }
  if (op >= 0xC8 && op <= 0xCF) return kNone;  // bswap
  return kModRm;
}

bool IsPrefix(uint8_t b) {
  switch (b) {
    case 0x26:
    case 0x2E:
    case 0x36:
    case 0x3E:
    case 0x64:
    case 0x65:
    case 0x66:
    case 0x67:
    case 0xF0:
    case 0xF2:
    case 0xF3:
      return true;
    default:
      return false;
  }
}

// The bytes a ModRM byte brings with it (itself, a SIB byte, a
// displacement).
size_t ModRmBytes(uint8_t modrm, uint8_t sib, bool wideAddresses) {
  const unsigned mod = modrm >> 6;
  const unsigned rm = modrm & 7;
  if (mod == 3) return 1;
  if (!wideAddresses) {
    if (mod == 0) return rm == 6 ? 3 : 1;
    return mod == 1 ? 2 : 3;
  }
  size_t n = 1;
  if (rm == 4) {
    ++n;
    if (mod == 0 && (sib & 7) == 5) return n + 4;
  }
  if (mod == 0) return rm == 5 ? n + 4 : n;
  return mod == 1 ? n + 1 : n + 4;
}

}  // namespace

size_t InstructionLength(std::span<const uint8_t> code) {
  if (code.empty()) return 1;
  const auto at = [&](size_t i) -> uint8_t { return i < code.size() ? code[i] : 0; };
  size_t i = 0;
  bool wideOperands = false;
  bool wideAddresses = false;
  while (i < kLongestInstruction && IsPrefix(at(i))) {
    wideOperands |= at(i) == 0x66;
    wideAddresses |= at(i) == 0x67;
    ++i;
  }
  uint8_t operands = 0;
  const uint8_t op = at(i++);
  if (op == 0x0F) {
    const uint8_t second = at(i++);
    if (second == 0x38 || second == 0x3A) {
      ++i;  // the third opcode byte
      operands = second == 0x3A ? kModRm | kByte : kModRm;
    } else {
      operands = TwoByteOperands(second);
    }
  } else {
    operands = kOneByte[op];
  }
  const size_t full = wideOperands ? 4 : 2;
  if (operands & kModRm) {
    const uint8_t modrm = at(i);
    if ((operands & kGroup3) && ((modrm >> 3) & 7) < 2) operands |= op == 0xF6 ? kByte : kFull;
    i += ModRmBytes(modrm, at(i + 1), wideAddresses);
  }
  if (operands & kByte) i += 1;
  if (operands & kWord) i += 2;
  if (operands & kFull) i += full;
  if (operands & kOffset) i += wideAddresses ? 4 : 2;
  if (operands & kFarPointer) i += full + 2;
  if (operands & kEnter) i += 3;
  return std::clamp<size_t>(std::min(i, code.size()), 1, kLongestInstruction);
}

uint32_t CountInstructions(std::span<const uint8_t> code) {
  uint32_t count = 0;
  for (size_t at = 0; at < code.size(); at += InstructionLength(code.subspan(at))) ++count;
  return count;
}

}  // namespace host
