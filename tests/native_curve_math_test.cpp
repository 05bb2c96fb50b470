// The integer geometry behind arcs and wide lines, called directly.
#include <gtest/gtest.h>

#include <array>

#include "curves/curve_math.hpp"

namespace cgatest {
namespace {

// Checks the rounding of the integer root, component scaling, line length and half offset, calling
// each routine directly with no driver loaded. The root is tested by chosen values first and then
// by an inequality over wide ranges. The chosen values sit where the result changes: 6 gives 3 and
// 12 gives 4, since root r begins at r * (r - 1).
TEST(NativeCurveMath, IntegerRootRoundsToNearestAndGivesOneForZero) {
  for (auto [n, root] : {std::array<uint32_t, 2>{0, 1},
                         {1, 1},
                         {2, 2},
                         {6, 3},
                         {12, 4},
                         {16, 4},
                         {20, 5},
                         {99, 10},
                         {100, 10},
                         {0x3FFF0001, 32767},
                         {0x3FFF7FFF, 32767}}) {
    EXPECT_EQ(cga::IntegerRoot(n), root) << n;
  }
}

// r * (r - 1) <= n < r * (r + 1) across the domain, near every change of
// the first estimate and at the squares and pronic numbers.
TEST(NativeCurveMath, IntegerRootIsTheNearestRootAcrossTheDomain) {
  auto check = [](uint32_t n) {
    const uint32_t r = cga::IntegerRoot(n);
    ASSERT_GE(r, 1u);
    ASSERT_LE(r * (r - 1), n) << n;
    ASSERT_LT(n, r * (r + 1)) << n;
  };
  for (uint32_t n = 0; n < 70000; ++n) check(n);
  for (uint32_t k = 1; k < 32768; k += 7) {
    // The last two values straddle a change of root: for k = 8 they are 71, still 8, and 72, the
    // first to give 9.
    for (uint32_t n : {k * k - 1, k * k, k * k + k - 1, k * k + k}) check(n);
  }
  // The excluded end, 0x3FFF8000, is 32767 * 32768, where the nearest root would become 32768.
  for (uint32_t n = 0x3FFF8000 - 100000; n < 0x3FFF8000; n += 37) check(n);
}

TEST(NativeCurveMath, ScaleComponentRoundsSymmetricallyAboutZero) {
  struct Case {
    int16_t v, rho;
    uint16_t len;
    int16_t result;
  };
  // Halves go away from zero: 3 * 10 / 4 is 7.5 and gives 8, and -3 gives -8.
  for (const Case& c : {Case{-3, 10, 4, -8},
                        {3, 10, 4, 8},
                        {-10, 10, 10, -10},
                        {-10, 12, 10, -12},
                        {0, 12, 10, 0},
                        {1, 10, 3, 3},
                        {-1, 10, 3, -3},
                        {-32768, 32767, 32768, -32767},
                        {5, 7, 5, 7}}) {
    EXPECT_EQ(cga::ScaleComponent(c.v, c.rho, c.len), c.result) << c.v << " " << c.rho;
  }
}

TEST(NativeCurveMath, LineLengthAndHalfOffset) {
  // The length is not always the nearest root: (6, 3) expects 6 although the root of 45 is about
  // 6.7.
  for (auto [dx, dy, length] : {std::array<int16_t, 3>{20, 10, 22},
                                {6, 3, 6},  // alternates 6, 7: ends on 6
                                {3, 4, 5},
                                {-3, 4, 5},
                                {0, 0, 1},
                                {0, -7, 7}}) {
    EXPECT_EQ(cga::LineLength(dx, dy), length) << dx << " " << dy;
  }
  // The rounded quotient is then halved, dropping any fraction, so 5 gives 2.
  EXPECT_EQ(cga::HalfOffset(5, 10, 22), 1);  // 50 / 22 rounds to 2
  EXPECT_EQ(cga::HalfOffset(5, 20, 22), 2);  // 100 / 22 rounds to 5
}

}  // namespace
}  // namespace cgatest
