// The value curves of camera controls: cubic f(v) = c0 v^3 + c1 v^2 + c2 v
// + c3 per group. They are process-wide (a "Realize" line changes them for
// the rest of its chart) and every parse starts from the defaults; callers
// hold the chart lock.
#include "readers/qel-reader.h"

namespace {

const float kDefaultCurves[kCurveGroups][4] = {
    {0.0f, 46.5f, 3.5f, 60.12f},
    {0.0f, 0.6414085f, 0.2050761f, 0.7204720f},
    {0.0f, 0.6414085f, 0.2050761f, 0.7204720f},
};

float g_curves[kCurveGroups][4];

}  // namespace

void ResetControlCurves() {
  for (int g = 0; g < kCurveGroups; ++g)
    for (int i = 0; i < 4; ++i) g_curves[g][i] = kDefaultCurves[g][i];
}

float ApplyControlCurve(int group, float v) {
  const float *c = g_curves[group];
  return c[0] * v * v * v + c[1] * v * v + c[2] * v + c[3];
}

void SetControlCurve(int group, float a, float b, float c) {
  float *k = g_curves[group];
  k[0] = 0.0f;
  k[2] = (c - a) / 2.0f;
  k[1] = a - b + k[2];
  k[3] = b;
}
