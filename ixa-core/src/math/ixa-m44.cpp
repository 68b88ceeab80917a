// 4x4 matrix primitives on whole rows of four floats.
#include "ixa-m44.h"

#include <immintrin.h>
#include <math.h>
#include <string.h>

// Works on matrices of sixteen floats whose rows 0 to 2 are the images of the axes and whose row 3
// is the translation. Product, pretranslation and point transform all reduce to combine, a
// weighted sum of the four rows. Inputs are read before the output they may share is overwritten,
// so the matrix functions can run in place.
void ixa_m44_identity(float *m) {
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  memcpy(m, kIdentity, sizeof kIdentity);
}

void ixa_m44_transpose(float *out, const float *m) {
  __m128 r0 = _mm_loadu_ps(m), r1 = _mm_loadu_ps(m + 4);
  __m128 r2 = _mm_loadu_ps(m + 8), r3 = _mm_loadu_ps(m + 12);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  _mm_storeu_ps(out, r0);
  _mm_storeu_ps(out + 4, r1);
  _mm_storeu_ps(out + 8, r2);
  _mm_storeu_ps(out + 12, r3);
}

// x*row0 + y*row1 + z*row2 + w*row3 of m.
static inline __m128 combine(const float *m, float x, float y, float z, float w) {
  __m128 r = _mm_mul_ps(_mm_set1_ps(x), _mm_loadu_ps(m));
  r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(y), _mm_loadu_ps(m + 4)));
  r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(z), _mm_loadu_ps(m + 8)));
  return _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(w), _mm_loadu_ps(m + 12)));
}

void ixa_m44_mul(float *out, const float *a, const float *b) {
  __m128 rows[4];
  // Row i of b supplies the weights for a's rows. If b only translates by (5, 0, 0) and a scales x
  // by 2, row 3 is 5 * row0 + row3 = (10, 0, 0, 1). The rows wait in a local because out may be a
  // or b.
  for (int i = 0; i < 4; i++) rows[i] = combine(a, b[4 * i], b[4 * i + 1], b[4 * i + 2], b[4 * i + 3]);
  for (int i = 0; i < 4; i++) _mm_storeu_ps(out + 4 * i, rows[i]);
}

void ixa_m44_pretranslate(float *out, const float *m, const float *v) {
  // Taken before the copy and the store, because out may be m. v has four floats, and v[3] = 1
  // keeps the old translation in full.
  __m128 row3 = combine(m, v[0], v[1], v[2], v[3]);
  if (out != m) memcpy(out, m, 12 * sizeof(float));
  _mm_storeu_ps(out + 12, row3);
}

void ixa_m44_mul_pretranslate(float *out, const float *a, const float *b, float x, float y,
                              float z) {
  ixa_m44_mul(out, a, b);
  const float v[4] = {x, y, z, 1};
  ixa_m44_pretranslate(out, out, v);
}

void ixa_m44_transform_point(float *out, const float *m, const float *p) {
  // Stores four floats, so out needs room for w too; there is no division by w.
  _mm_storeu_ps(out, combine(m, p[0], p[1], p[2], 1));
}

static void negated_translation(float *out, const float *translation) {
  float t[3] = {-translation[0], -translation[1], -translation[2]};
  ixa_m44_identity(out);
  memcpy(out + 12, t, sizeof t);
}

void ixa_m44_inverse(float *out, const float *m) {
  const float *a = m;
  float s0 = a[0] * a[5] - a[4] * a[1], s1 = a[0] * a[6] - a[4] * a[2];
  float s2 = a[0] * a[7] - a[4] * a[3], s3 = a[1] * a[6] - a[5] * a[2];
  float s4 = a[1] * a[7] - a[5] * a[3], s5 = a[2] * a[7] - a[6] * a[3];
  float c5 = a[10] * a[15] - a[14] * a[11], c4 = a[9] * a[15] - a[13] * a[11];
  float c3 = a[9] * a[14] - a[13] * a[10], c2 = a[8] * a[15] - a[12] * a[11];
  float c1 = a[8] * a[14] - a[12] * a[10], c0 = a[8] * a[13] - a[12] * a[9];
  float adj[16] = {
      a[5] * c5 - a[6] * c4 + a[7] * c3,   -a[1] * c5 + a[2] * c4 - a[3] * c3,
      a[13] * s5 - a[14] * s4 + a[15] * s3, -a[9] * s5 + a[10] * s4 - a[11] * s3,
      -a[4] * c5 + a[6] * c2 - a[7] * c1,  a[0] * c5 - a[2] * c2 + a[3] * c1,
      -a[12] * s5 + a[14] * s2 - a[15] * s1, a[8] * s5 - a[10] * s2 + a[11] * s1,
      a[4] * c4 - a[5] * c2 + a[7] * c0,   -a[0] * c4 + a[1] * c2 - a[3] * c0,
      a[12] * s4 - a[13] * s2 + a[15] * s0, -a[8] * s4 + a[9] * s2 - a[11] * s0,
      -a[4] * c3 + a[5] * c1 - a[6] * c0,  a[0] * c3 - a[1] * c1 + a[2] * c0,
      -a[12] * s3 + a[13] * s1 - a[14] * s0, a[8] * s3 - a[9] * s1 + a[10] * s0};
  // The first column of m times the first row of the adjugate.
  float det = a[0] * adj[0] + a[4] * adj[1] + a[8] * adj[2] + a[12] * adj[3];
  const float translation[3] = {a[12], a[13], a[14]};  // out may be m
  if (det == 0 || !isfinite(det)) {
    negated_translation(out, translation);
    return;
  }
  // The reciprocal instruction is only an estimate, and the next line refines it with one Newton
  // step. For det 4 and an estimate of 0.2499, that gives 0.2499 * (2 - 0.9996) = 0.24999996.
  float r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(det)));
  r = r * (2 - r * det);
  // Any infinite or NaN element turns the sum of element * 0 into NaN.
  float poison = 0;
  for (int i = 0; i < 16; i++) {
    out[i] = adj[i] * r;
    poison += out[i] * 0;
  }
  // out, which may be m, already holds the failed result here, hence the translation saved
  // earlier.
  if (poison != 0 || isnan(poison)) negated_translation(out, translation);
}
