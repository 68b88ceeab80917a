/*
 * Compares the 4x4 float matrix routines with Eigen and with values worked out by hand, then
 * checks the sine and cosine routine against the double versions. Matrices are stored row by row
 * and points are row vectors multiplied from the left, so a translation sits in elements 12 to 14.
 * The random tests use fixed seeds, which makes a failure repeatable.
 */
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <math.h>
#include <random>

#include "ixa-m44.h"
#include "ixa-matrix.h"

using RowMatrix = Eigen::Matrix<float, 4, 4, Eigen::RowMajor>;

static RowMatrix as_eigen(const float *m) { return Eigen::Map<const RowMatrix>(m); }

static void random_matrix(std::mt19937 &rng, float *m) {
  std::uniform_real_distribution<float> d(-4, 4);
  for (int i = 0; i < 16; i++) m[i] = d(rng);
  // Index 5 * i walks the diagonal 0, 5, 10, 15, whose entries end up between 4 and 12.
  for (int i = 0; i < 4; i++) m[5 * i] += 8;  // well away from singular
}

TEST(M44Test, MultiplyAgainstEigen) {
  std::mt19937 rng(42);
  for (int n = 0; n < 200; n++) {
    float a[16], b[16], out[16];
    random_matrix(rng, a);
    random_matrix(rng, b);
    ixa_m44_mul(out, a, b);
    // The operands are swapped on purpose: ixa_m44_mul(out, a, b) yields b * a, which for row
    // vectors applies b first and then a.
    RowMatrix want = as_eigen(b) * as_eigen(a);
    EXPECT_TRUE(as_eigen(out).isApprox(want, 1e-5f)) << n;
  }
}

TEST(M44Test, InverseAgainstEigen) {
  std::mt19937 rng(7);
  for (int n = 0; n < 200; n++) {
    float a[16], out[16];
    random_matrix(rng, a);
    ixa_m44_inverse(out, a);
    RowMatrix want = as_eigen(a).inverse();
    EXPECT_TRUE(as_eigen(out).isApprox(want, 1e-4f)) << n;
  }
}

TEST(M44Test, TransformPointAgainstEigen) {
  std::mt19937 rng(3);
  for (int n = 0; n < 100; n++) {
    float a[16], p[3] = {1.5f, -2, 0.25f}, out[4];
    random_matrix(rng, a);
    ixa_m44_transform_point(out, a, p);
    // The point gets a fourth coordinate of 1, so the translation row counts. All four results are
    // compared, with no division by the last.
    Eigen::RowVector4f want = Eigen::RowVector4f(p[0], p[1], p[2], 1) * as_eigen(a);
    for (int i = 0; i < 4; i++) EXPECT_NEAR(out[i], want[i], 1e-4f);
  }
}

TEST(M44Test, IdentityIsNeutralOnBothSides) {
  std::mt19937 rng(1);
  float a[16], id[16], out[16];
  random_matrix(rng, a);
  ixa_m44_identity(id);
  ixa_m44_mul(out, a, id);
  // Compared bit for bit: multiplying by the identity must not round anything.
  EXPECT_EQ(memcmp(out, a, sizeof a), 0);
  ixa_m44_mul(out, id, a);
  EXPECT_EQ(memcmp(out, a, sizeof a), 0);
}

TEST(M44Test, InverseOfDiagonal) {
  const float m[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1};
  float out[16];
  ixa_m44_inverse(out, m);
  EXPECT_NEAR(out[0], 0.5f, 1e-6f);
  EXPECT_NEAR(out[5], 0.25f, 1e-6f);
  EXPECT_NEAR(out[10], 0.125f, 1e-6f);
  EXPECT_NEAR(out[15], 1, 1e-6f);
}

TEST(M44Test, SingularOrNonFiniteInverseFallsBackToNegatedTranslation) {
  const float singular[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 5, 6, 7, 1};
  const float infinite[16] = {INFINITY, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  // This one has an inverse on paper, but its determinant is about 1e-90, far below the smallest
  // float, and becomes 0. Of the other two, one has a second row twice its first and one holds an
  // infinity. All fall back to the identity with the translation 5, 6, 7 negated.
  const float tiny[16] = {1e-30f, 0, 0, 0, 0, 1e-30f, 0, 0, 0, 0, 1e-30f, 0, 5, 6, 7, 1};
  for (const float *m : {singular, infinite, tiny}) {
    float out[16];
    ixa_m44_inverse(out, m);
    const float want[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, -6, -7, 1};
    for (int i = 0; i < 16; i++) EXPECT_EQ(out[i], want[i]) << i;
  }
}

TEST(M44Test, InverseInPlace) {
  float m[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1};
  // Output and input are the same array, so the routine must not overwrite elements it still
  // needs. The translation 1 divided by the scale 2 and negated gives -0.5. The all-zero rows
  // below take the fallback, which also needs the old translation.
  ixa_m44_inverse(m, m);
  EXPECT_NEAR(m[12], -0.5f, 1e-6f);
  float s[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 1};
  ixa_m44_inverse(s, s);
  EXPECT_EQ(s[0], 1);
  EXPECT_EQ(s[12], -1);
  EXPECT_EQ(s[14], -3);
}

TEST(M44Test, TransformOfTheOriginIsRowThree) {
  const float m[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const float origin[3] = {0, 0, 0};
  float out[4];
  ixa_m44_transform_point(out, m, origin);
  for (int i = 0; i < 4; i++) EXPECT_EQ(out[i], m[12 + i]);
}

TEST(M44Test, PretranslatePutsATranslationInFront) {
  const float m[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1};
  const float v[4] = {1, 1, 1, 1};
  float out[16];
  ixa_m44_pretranslate(out, m, v);
  // The vector goes through the matrix before its translation is added: 1 * 2 + 1 = 3, 1 * 3 + 1 =
  // 4 and 1 * 4 + 1 = 5. The upper rows stay as they were.
  EXPECT_EQ(out[12], 3);
  EXPECT_EQ(out[13], 4);
  EXPECT_EQ(out[14], 5);
  EXPECT_EQ(out[0], 2);
}

TEST(SinCosTest, KnownAngles) {
  const float kPi = 3.14159265358979f;
  float out[4];
  ixa_sincos(out, 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 1);
  ixa_sincos(out, kPi / 2);
  EXPECT_NEAR(out[0], 1, 1e-6f);
  EXPECT_NEAR(out[1], 0, 1e-6f);
  ixa_sincos(out, -kPi / 2);
  EXPECT_NEAR(out[0], -1, 1e-6f);
  // The two-angle form writes sine and cosine of the first angle to out[0] and out[1], and those
  // of the second to out[2] and out[3].
  ixa_sincos2(out, 0, kPi);
  EXPECT_NEAR(out[2], 0, 1e-6f);
  EXPECT_NEAR(out[3], -1, 1e-6f);
}

TEST(SinCosTest, ErrorBoundOverSeveralTurns) {
  float worst = 0;
  // The range covers a little over three turns each way, so errors from reducing large angles
  // count too. The reference uses the same rounded float a, so the growing error of the step does
  // not matter.
  for (float a = -20; a <= 20; a += 0.001f) {
    float out[4];
    ixa_sincos(out, a);
    worst = fmaxf(worst, fabsf(out[0] - (float)sin((double)a)));
    worst = fmaxf(worst, fabsf(out[1] - (float)cos((double)a)));
  }
  EXPECT_LT(worst, 2e-6f);
}
