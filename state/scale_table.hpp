// How much of ScaleTable a zoom factor uses.
#pragma once

#include <cstdint>

namespace cga {

constexpr int32_t kLargestTableSpan = 32767;

// C x F: the entries that hold the quotients i / F for factor F (F >= 1),
// where C, the number of distinct quotients, is the x extent while that
// fits in kLargestTableSpan entries, and fewer beyond.
constexpr int32_t ScaleTableSpan(int32_t factor, int32_t xExtent) {
  const int32_t distinct =
      factor * xExtent <= kLargestTableSpan ? xExtent : kLargestTableSpan / factor;
  return distinct * factor;
}

static_assert(ScaleTableSpan(2, 320) == 640);
static_assert(ScaleTableSpan(102, 320) == 32640);
static_assert(ScaleTableSpan(103, 320) == 318 * 103);
static_assert(ScaleTableSpan(205, 320) == 159 * 205);

}  // namespace cga
