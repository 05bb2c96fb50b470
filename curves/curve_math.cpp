#include "curves/curve_math.hpp"

#include "state/word_math.hpp"

namespace cga {

namespace {

constexpr int kRootPasses = 14;
constexpr int kLengthPasses = 8;

uint32_t UnsignedMagnitude(int32_t v) {
  return static_cast<uint32_t>(Magnitude(v));
}

}  // namespace

// Newton's iteration from a power of two at or above the root; the first
// estimate keeps every quotient within 32 bits.
uint16_t IntegerRoot(uint32_t n) {
  uint32_t g = n >= 65536 ? 32768 : n >= 16384 ? 128 : n >= 1024 ? 32 : n >= 64 ? 8 : 2;
  uint32_t next = g;
  for (int pass = 0; pass < kRootPasses; ++pass) {
    next = (n / g + g + 1) / 2;
    if (next == g) break;
    g = next;
  }
  return static_cast<uint16_t>(next);
}

int16_t ScaleComponent(int16_t v, int16_t rho, uint16_t len) {
  const uint32_t t = 2 * UnsignedMagnitude(v) * static_cast<uint32_t>(rho) / len;
  const auto m = static_cast<int16_t>((t + 1) / 2);
  return v < 0 ? static_cast<int16_t>(-m) : m;
}

// Newton's iteration from the longer component, with rounded quotients;
// where it alternates between two neighbours it stops on the last pass.
uint16_t LineLength(int16_t dx, int16_t dy) {
  const uint32_t a = UnsignedMagnitude(dx);
  const uint32_t b = UnsignedMagnitude(dy);
  const uint32_t n = a * a + b * b;
  uint32_t g = a > b ? a : b;
  for (int pass = 0; pass < kLengthPasses; ++pass) {
    if (g == 0) g = 1;
    uint32_t q = n / g;
    if (2 * (n % g) >= g) ++q;
    const uint32_t next = (g + q) / 2;
    if (next == g) break;
    g = next;
  }
  return static_cast<uint16_t>(g == 0 ? 1 : g);
}

int16_t HalfOffset(int32_t w, int32_t c, uint16_t len) {
  const int32_t product = w * c;
  int32_t q = product / len;
  if (2 * (product % len) >= len) ++q;
  return static_cast<int16_t>(q / 2);
}

}  // namespace cga
