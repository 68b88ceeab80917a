// Clip value conversion. The range test runs on the double before any
// cast, since casting an out-of-range double to an integer is undefined.
#include "tl2d-clip-int.h"

#include <cmath>
#include <limits>

static int32_t clip_saturate(double value) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<int32_t>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<int32_t>::min());
  if (!std::isfinite(value)) return 0;
  if (value >= kMax) return std::numeric_limits<int32_t>::max();
  if (value <= kMin) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t ClipRoundToInt(double value) {
  if (!std::isfinite(value)) return 0;
  return clip_saturate(std::round(value));
}

int32_t ClipTruncToInt(double value) { return clip_saturate(std::trunc(value)); }
