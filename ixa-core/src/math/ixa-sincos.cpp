// Sine and cosine of four lanes in one pass: octant reduction by pi/4 and
// the two short Taylor polynomials.
#include <math.h>

#include "ixa-m44.h"

void ixa_sincos4(float *out, const float *angles) {
  const float kFourOverPi = 1.2732395f, kPiOverFour = 0.7853982f;
  for (int lane = 0; lane < 4; lane++) {
    float a = angles[lane];
    float x = fabsf(a);
    int32_t j = (int32_t)(x * kFourOverPi);
    j = (j + 1) & ~1;
    int32_t q = j + ((lane & 1) ? 2 : 0);
    x = x - (float)j * kPiOverFour;
    float e = x * x;
    float v;
    if ((q & 2) == 0)
      v = x * (1.0f + e * (-0.16666667f + e * (0.008333334f + e * (-0.0001984127f + e * 2.7557319e-6f))));
    else
      v = 1.0f + e * (-0.5f + e * (0.041666668f + e * (-0.0013888889f + e * 2.4801588e-5f)));
    bool negate = (q & 4) != 0;
    if (!(lane & 1) && a < 0) negate = !negate;
    out[lane] = negate ? -v : v;
  }
}

void ixa_sincos(float *out, float angle) {
  const float angles[4] = {angle, angle, angle, angle};
  ixa_sincos4(out, angles);
}

void ixa_sincos2(float *out, float a, float b) {
  const float angles[4] = {a, a, b, b};
  ixa_sincos4(out, angles);
}
