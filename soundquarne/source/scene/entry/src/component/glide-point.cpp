// The gliding cursors' step toward their target.
#include <cmath>

#include "entry-coin-consume.h"

// Moves the point by step from its rounded position: (0, 0) toward (30, 40) by 10 gives (6, 8).
// Within step it snaps to the target and returns false.
bool GlidePoint::StepToward(float targetX, float targetY, double step) {
  const double dx = targetX - std::round(x), dy = targetY - std::round(y);
  distance = std::sqrt(dx * dx + dy * dy);
  if (distance <= step) {
    x = targetX;
    y = targetY;
    distance = 0;
    return false;
  }
  x = static_cast<float>(std::round(x) + dx * step / distance);
  y = static_cast<float>(std::round(y) + dy * step / distance);
  return true;
}
