/*
 * Runs one table of doubles through the rounding and the truncating conversion to int32_t, so both
 * are held to the same edge cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "tl2d-clip-int.h"

namespace {

struct ClipCase {
  double value;
  int32_t rounded;
  int32_t truncated;
};

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// Halves round away from zero, so -2.5 gives -3. Finite values beyond the range stop at its ends,
// while NaN and both infinities give 0.
TEST(ClipInt, ConvertsFiniteNonFiniteAndOutOfRange) {
  const ClipCase cases[] = {
      {0.0, 0, 0},
      {2.5, 3, 2},
      {2.49, 2, 2},
      {-2.5, -3, -2},
      {-0.4, 0, 0},
      {65.0 * 1.0, 65, 65},
      {std::nan(""), 0, 0},
      {std::numeric_limits<double>::infinity(), 0, 0},
      {-std::numeric_limits<double>::infinity(), 0, 0},
      {1e12, kIntMax, kIntMax},
      {-1e12, kIntMin, kIntMin},
      {2147483647.4, kIntMax, kIntMax},
      {-2147483648.6, kIntMin, kIntMin},
  };
  for (const ClipCase &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ClipRoundToInt(c.value), c.rounded);
    EXPECT_EQ(ClipTruncToInt(c.value), c.truncated);
  }
}

}  // namespace
