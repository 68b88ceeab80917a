// The draw offset: the sum of its three parts, kept current whenever one
// of them is set.
#include "play-clock.h"

namespace {

constexpr int32_t kPlayerAdjustLimit = 40000;

double g_monitorDelay = 0.0, g_defaultOffset = 0.0, g_playerAdjust = 0.0, g_drawOffset = 0.0;

void RecomputeDrawOffset() { g_drawOffset = g_monitorDelay + g_defaultOffset + g_playerAdjust; }

}  // namespace

double SetPlayerDrawAdjust(int32_t value) {
  if (value < -kPlayerAdjustLimit) value = -kPlayerAdjustLimit;
  if (value > kPlayerAdjustLimit) value = kPlayerAdjustLimit;
  g_playerAdjust = value / 10000.0;
  RecomputeDrawOffset();
  return g_drawOffset;
}

int32_t GetPlayerDrawAdjust() { return (int32_t)(g_playerAdjust * 10000.0); }

void SetDrawDelay(int32_t value) {
  g_monitorDelay = value;
  RecomputeDrawOffset();
}

void SetDefaultDrawOffset(double value) {
  g_defaultOffset = value;
  RecomputeDrawOffset();
}

double GetDefaultDrawOffset() { return g_defaultOffset; }
double GetDrawOffset() { return g_drawOffset; }
