// Rounding and the process-wide zero point.
#include <cmath>

#include "app-numbers.h"

float CeilFloat(float x) { return std::ceil(x); }

ZeroPoint &GetZeroPoint() {
  static ZeroPoint point{0, 0.0f};
  return point;
}
