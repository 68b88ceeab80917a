// The curves of the stage bonus and the blaster rate.
#include <algorithm>
#include <cmath>

#include "gamehelper-bonus.h"

// Computes the curves that the stage bonuses scale into points. StageScore multiplies a grade, a
// level and a gauge factor: grade 10, level 15 and a full gauge make each factor 1 and give 30,
// and higher inputs stop at 36. Out-of-range inputs are clamped and NaN counts as 0.
float StageScore(int32_t level, int32_t grade, float gauge_rate) {
  double l = std::clamp(level, 1, 20), g = std::clamp(grade, 1, 11);
  double r = std::clamp((double)gauge_rate, 0.0, 1.0);
  if (std::isnan(gauge_rate)) r = 0.0;
  double s = (0.9 * std::pow((g - 1) / 9, 1.5) + 0.1) * (0.75 * std::pow((l - 1) / 14, 0.5) + 0.25) *
             (0.5 * r * r + 0.5);
  return (float)(std::clamp(s, 0.0, 1.2) * 30);
}

float BlasterRate(float completion_ratio, float gauge_rate, uint32_t score) {
  double ratio = std::isnan(completion_ratio) ? 0.0 : std::clamp((double)completion_ratio, 0.0, 1.0);
  double gauge = std::isnan(gauge_rate) ? 0.0 : std::clamp((double)gauge_rate, 0.0, 1.0);
  double points = std::min<double>(score, 10000000);
  double v;
  // An incomplete run stays below 0.7 whatever the score. A complete one starts at 0.745: 9500000
  // points with a full gauge give 0.65 * 0.3 + 0.7 = 0.895.
  if (ratio < 1) {
    v = ratio * 0.2 + 0.5;
  } else {
    double c = std::clamp((points - 9000000) / 1000000, 0.0, 1.0);
    v = ((c * 0.7 + 0.3) * (gauge * 0.5 + 0.5)) * 0.3 + 0.7;
  }
  return (float)std::clamp(v, 0.5, 1.0);
}
