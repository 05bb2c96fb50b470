// The native frame access's long OR and XOR runs, moved by vectors, against
// its word form (changeWords), which the short runs take: every length up
// to a few hundred bytes from every start within a cache line, and the
// lengths a full-screen rectangle and its banks give, each form leaving
// every byte of the run as the words do and every byte around it as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/native/native_platform.hpp"

namespace cgatest {
namespace {

using Form = void (*)(uint8_t* bytes, uint32_t count, uint8_t bits);

struct NamedForm {
  const char* name;
  Form form;
  bool isXor;
  bool available;
};

void OrWords(uint8_t* bytes, uint32_t count, uint8_t bits) {
  platform::native::changeWords(bytes, count, bits, platform::native::Or{});
}
void XorWords(uint8_t* bytes, uint32_t count, uint8_t bits) {
  platform::native::changeWords(bytes, count, bits, platform::native::Xor{});
}

std::vector<NamedForm> VectorForms() {
  using namespace platform::native;
  std::vector<NamedForm> forms = {{"orLongRun", orLongRun, false, true},
                                  {"xorLongRun", xorLongRun, true, true}};
#if defined(CGA_NATIVE_X86)
  forms.push_back({"orVectors16", orVectors16, false, true});
  forms.push_back({"xorVectors16", xorVectors16, true, true});
  forms.push_back({"orVectors32", orVectors32, false, hasAvx2()});
  forms.push_back({"xorVectors32", xorVectors32, true, hasAvx2()});
#endif
  return forms;
}

// Where two buffers first differ, relative to the run's first byte.
std::string FirstDifference(const std::vector<uint8_t>& actual,
                            const std::vector<uint8_t>& expected, size_t runStart) {
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    std::ostringstream s;
    s << "byte " << static_cast<long>(i) - static_cast<long>(runStart) << " of the run: 0x"
      << std::hex << int{actual[i]} << ", expected 0x" << int{expected[i]};
    return s.str();
  }
  return "";
}

TEST(NativeFrameRuns, VectorFormsChangeEachByteOfTheRunAsTheWordsDo) {
  constexpr size_t kMargin = 96;  // untouched bytes on either side of a run
  std::vector<uint32_t> lengths;
  for (uint32_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (uint32_t n : {511u, 512u, 513u, 8000u, 16000u}) lengths.push_back(n);
  std::mt19937 random(24);
  std::vector<uint8_t> start(16000 + 64 + 2 * kMargin);
  for (uint8_t& b : start) b = static_cast<uint8_t>(random());
  // A buffer on a cache line, so that the starts below are every position
  // within one.
  alignas(64) static uint8_t buffer[16000 + 64 + 2 * kMargin];
  for (const NamedForm& f : VectorForms()) {
    if (!f.available) continue;
    int failed = 0;
    for (uint32_t count : lengths) {
      const size_t step = count > 1000 ? 7 : 1;
      for (size_t first = 0; first < 64; first += step) {
        for (uint8_t bits : {uint8_t{0x55}, uint8_t{0xAA}, uint8_t{0xFF}, uint8_t{0x3C}}) {
          if (failed >= 5) break;
          const size_t runStart = kMargin + first;
          const size_t size = runStart + count + kMargin;
          std::copy(start.begin(), start.begin() + size, buffer);
          std::vector<uint8_t> expected(start.begin(), start.begin() + size);
          (f.isXor ? XorWords : OrWords)(expected.data() + runStart, count, bits);
          f.form(buffer + runStart, count, bits);
          const std::vector<uint8_t> actual(buffer, buffer + size);
          const std::string difference = FirstDifference(actual, expected, runStart);
          if (!difference.empty()) {
            ADD_FAILURE() << f.name << " of " << count << " bytes from byte " << first
                          << " of a cache line, bits 0x" << std::hex << int{bits} << ": "
                          << difference;
            ++failed;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace cgatest
