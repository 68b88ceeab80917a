// Sine and cosine of four lanes in one vector pass: octant reduction by
// pi/4 and the two short Taylor polynomials.
#include <immintrin.h>

#include "ixa-m44.h"

static inline __m128 polynomial(__m128 e, float c1, float c2, float c3, float c4) {
  __m128 p = _mm_set1_ps(c4);
  p = _mm_add_ps(_mm_set1_ps(c3), _mm_mul_ps(e, p));
  p = _mm_add_ps(_mm_set1_ps(c2), _mm_mul_ps(e, p));
  p = _mm_add_ps(_mm_set1_ps(c1), _mm_mul_ps(e, p));
  return _mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(e, p));
}

void ixa_sincos4(float *out, const float *angles) {
  const __m128 a = _mm_loadu_ps(angles);
  const __m128 sign_bit = _mm_set1_ps(-0.0f);
  __m128 x = _mm_andnot_ps(sign_bit, a);
  __m128i j = _mm_cvttps_epi32(_mm_mul_ps(x, _mm_set1_ps(1.2732395f)));
  j = _mm_and_si128(_mm_add_epi32(j, _mm_set1_epi32(1)), _mm_set1_epi32(~1));
  // Lanes 1 and 3 are cosines: a quarter turn further.
  __m128i q = _mm_add_epi32(j, _mm_set_epi32(2, 0, 2, 0));
  x = _mm_sub_ps(x, _mm_mul_ps(_mm_cvtepi32_ps(j), _mm_set1_ps(0.7853982f)));
  __m128 e = _mm_mul_ps(x, x);
  __m128 sine = _mm_mul_ps(x, polynomial(e, -0.16666667f, 0.008333334f, -0.0001984127f, 2.7557319e-6f));
  __m128 cosine = polynomial(e, -0.5f, 0.041666668f, -0.0013888889f, 2.4801588e-5f);
  __m128 use_cosine = _mm_castsi128_ps(
      _mm_cmpeq_epi32(_mm_and_si128(q, _mm_set1_epi32(2)), _mm_set1_epi32(2)));
  __m128 v = _mm_or_ps(_mm_and_ps(use_cosine, cosine), _mm_andnot_ps(use_cosine, sine));
  __m128 flip = _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(q, _mm_set1_epi32(4)), 29));
  // Sine lanes also take the sign of their angle.
  __m128 angle_sign = _mm_and_ps(_mm_and_ps(a, sign_bit),
                                 _mm_castsi128_ps(_mm_set_epi32(0, -1, 0, -1)));
  _mm_storeu_ps(out, _mm_xor_ps(v, _mm_xor_ps(flip, angle_sign)));
}

void ixa_sincos(float *out, float angle) {
  _mm_storeu_ps(out, _mm_set1_ps(angle));
  ixa_sincos4(out, out);
}

void ixa_sincos2(float *out, float a, float b) {
  _mm_storeu_ps(out, _mm_set_ps(b, b, a, a));
  ixa_sincos4(out, out);
}
