// The few DOS services the test host needs, and far memory access through
// FS. Compiled for real mode with g++ -m16: pointers are 32 bits wide but
// all data lies in the program's one segment, so their low word is the
// offset.
#pragma once

#include <cstdint>

namespace doshost {

inline uint16_t Near(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

struct Reply {
  bool ok;
  uint16_t ax;
};

inline Reply Dos(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  uint16_t out;
  uint8_t carry;
  asm volatile("int $0x21\n\tsetc %1"
               : "=a"(out), "=qm"(carry), "+b"(bx), "+c"(cx), "+d"(dx)
               : "a"(ax)
               : "memory", "cc", "esi", "edi");
  return {carry == 0, out};
}

inline Reply OpenFile(const char* name) {
  return Dos(0x3D00, 0, 0, Near(name));
}
inline Reply CreateFile(const char* name) {
  return Dos(0x3C00, 0, 0, Near(name));
}
inline Reply ReadFile(uint16_t handle, void* buffer, uint16_t count) {
  return Dos(0x3F00, handle, count, Near(buffer));
}
inline Reply WriteFile(uint16_t handle, const void* buffer, uint16_t count) {
  return Dos(0x4000, handle, count, Near(buffer));
}
inline void CloseFile(uint16_t handle) {
  Dos(0x3E00, handle, 0, 0);
}
inline Reply Allocate(uint16_t paragraphs) {
  return Dos(0x4800, paragraphs, 0, 0);
}
inline void Print(const char* dollarText) {
  Dos(0x0900, 0, 0, Near(dollarText));
}

// Function 4Ah on the block at `segment`.
inline Reply Resize(uint16_t segment, uint16_t paragraphs) {
  uint16_t out;
  uint8_t carry;
  asm volatile("pushw %%es\n\tmov %w3, %%es\n\tint $0x21\n\tsetc %1\n\tpopw %%es"
               : "=a"(out), "=qm"(carry), "+b"(paragraphs)
               : "r"(segment), "a"(uint16_t{0x4A00})
               : "memory", "cc", "esi", "edi");
  return {carry == 0, out};
}

struct Segments {
  uint16_t es, fs, gs;
};

inline Segments ExtraSegments() {
  Segments s;
  asm volatile("mov %%es, %0\n\tmov %%fs, %1\n\tmov %%gs, %2" : "=r"(s.es), "=r"(s.fs), "=r"(s.gs));
  return s;
}

// FS is loaded again by every far access below; GS by nothing else.
inline void SetFsGs(uint16_t fs, uint16_t gs) {
  asm volatile("mov %w0, %%fs\n\tmov %w1, %%gs" : : "r"(fs), "r"(gs));
}

inline uint16_t DataSegment() {
  uint16_t ds;
  asm volatile("mov %%ds, %0" : "=r"(ds));
  return ds;
}

inline uint8_t FarRead8(uint16_t segment, uint16_t offset) {
  uint8_t v;
  asm volatile("mov %w1, %%fs\n\tmovb %%fs:(%k2), %0"
               : "=q"(v)
               : "r"(segment), "r"(uint32_t{offset})
               : "memory");
  return v;
}

inline void FarWrite8(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("mov %w0, %%fs\n\tmovb %2, %%fs:(%k1)"
               :
               : "r"(segment), "r"(uint32_t{offset}), "q"(value)
               : "memory");
}

inline uint16_t FarRead16(uint16_t segment, uint16_t offset) {
  return static_cast<uint16_t>(FarRead8(segment, offset) |
                               FarRead8(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

inline void FarWrite16(uint16_t segment, uint16_t offset, uint16_t value) {
  FarWrite8(segment, offset, static_cast<uint8_t>(value));
  FarWrite8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

}  // namespace doshost
