/*
 * Checks the 2D matrix, 4x4 matrix and colour transform routines against results worked out by
 * hand. Matrices are written as six literal floats, passed to a routine and compared element by
 * element through expect_matrix, with tables of cases where one routine has several outcomes. The
 * fixture's host records log messages, which the null-argument test reads back after clearing it.
 * The colour test reuses one transform from step to step, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <math.h>

#include "ixa-matrix-internal.h"
#include "ixa-matrix.h"
#include "ixa-test-host.h"

static const float kPi = 3.14159265358979f;

static void expect_matrix(const ixaMatrix &m, std::initializer_list<float> want, float tol = 1e-6f) {
  // Reads the matrix as consecutive floats starting at a, so the struct must keep its six members
  // adjacent and in this order. By the time a failure message is built, i has already moved on,
  // hence i - 1.
  const float *got = &m.a;
  int i = 0;
  for (float w : want) EXPECT_NEAR(got[i++], w, tol) << "element " << i - 1;
}

using MatrixTest = IxaPlayerTest;

// A zero or NaN scale has no reciprocal. The rows expect 1 in its place, with the translation
// simply negated: 5, 7 becomes -5, -7. An ordinary scale divides the translation too, so scale 2,
// 4 with offset 2, 8 gives -2/2 = -1 and -8/4 = -2.
TEST_F(MatrixTest, InvertTable) {
  struct Case {
    ixaMatrix in;
    ixaMatrix want;
  } cases[] = {
      {{0, 0, 0, 0, 5, 7}, {1, 0, 0, 1, -5, -7}},
      {{2, 0, 0, 4, 2, 8}, {0.5f, 0, 0, 0.25f, -1, -2}},
      {{NAN, 0, 0, 1, 3, 4}, {1, 0, 0, 1, -3, -4}},
      {{0, 1, -1, 0, 10, 0}, {0, -1, 1, 0, 0, 10}},
  };
  for (const Case &c : cases) {
    ixaMatrix out;
    ASSERT_EQ(ixa_matrix_invert(&out, &c.in), 0);
    const float *w = &c.want.a;
    expect_matrix(out, {w[0], w[1], w[2], w[3], w[4], w[5]});
  }
}

// The origin moves to x = 10 first and is then doubled to 20. With the operands applied the other
// way round it would end at 10.
TEST_F(MatrixTest, ConcatAppliesSecondOperandFirst) {
  ixaMatrix scale = {2, 0, 0, 2, 0, 0}, move = {1, 0, 0, 1, 10, 0}, out;
  ASSERT_EQ(ixa_matrix_concat(&out, &scale, &move), 0);
  ixaPoint origin = {0, 0}, p;
  ixa_matrix_transform_point(&p, &out, &origin);
  EXPECT_FLOAT_EQ(p.x, 20);
  EXPECT_FLOAT_EQ(p.y, 0);
}

// Scales are set, not multiplied: the y axis of length 2 becomes 4, not 8. The x axis has length
// zero and so no direction to stretch along; it stays zero, and the translation is left alone.
TEST_F(MatrixTest, SetScaleKeepsADegenerateAxis) {
  ixaMatrix m = {0, 0, 0, 2, 1, 1}, out;
  ASSERT_EQ(ixa_matrix_set_scale(&out, &m, 3, 4), 0);
  expect_matrix(out, {0, 0, 0, 4, 1, 1});
}

TEST_F(MatrixTest, RotateDropsMirroring) {
  ixaMatrix m = {-1, 0, 0, 1, 0, 0}, out;
  ASSERT_EQ(ixa_matrix_rotate(&out, &m, 0), 0);
  expect_matrix(out, {1, 0, 0, 1, 0, 0});
}

// With a zero x axis the angle has to come from the y axis: (-1, 0) is the y axis turned by a
// quarter, hence pi / 2. With both axes zero the answer is 0.
TEST_F(MatrixTest, RotationAngleFallsBackToTheYAxis) {
  struct Case {
    ixaMatrix m;
    float want;
  } cases[] = {{{0, 0, -1, 0, 0, 0}, kPi / 2}, {{0, 1, -1, 0, 0, 0}, kPi / 2},
               {{1, 0, 0, 1, 0, 0}, 0},        {{0, 0, 0, 0, 0, 0}, 0}};
  for (const Case &c : cases) EXPECT_NEAR(ixa_matrix_get_rotation(&c.m), c.want, 1e-6f);
  EXPECT_EQ(ixa_matrix_get_rotation(nullptr), -3.0f);
}

TEST_F(MatrixTest, DecompositionNegatesTheMirroredAxis) {
  struct Case {
    ixaMatrix m;
    float sx, sy, rotation;
    bool y_negated;
  } cases[] = {{{-1, 0, 0, 1, 0, 0}, -1, 1, 0, false},
               {{1, 0, 0, -1, 0, 0}, 1, -1, 0, true},
               {{2, 0, 0, -1, 0, 0}, -2, 1, kPi, false}};
  // In the last row a rotation by pi turns scale (-2, 1) into the axes (2, 0) and (0, -1), which
  // is the input. The sign of r is dropped because pi and -pi are the same turn.
  for (const Case &c : cases) {
    float sx, sy, r;
    EXPECT_EQ(ixa_matrix_decompose(&c.m, &sx, &sy, &r), c.y_negated);
    EXPECT_FLOAT_EQ(sx, c.sx);
    EXPECT_FLOAT_EQ(sy, c.sy);
    EXPECT_NEAR(fabsf(r), c.rotation, 1e-6f);
  }
}

TEST_F(MatrixTest, NullArgumentsAreReportedByName) {
  ixaMatrix m = {1, 0, 0, 1, 0, 0};
  host.clear();
  // Both null pointers are reported by one call, so the argument checks must not stop at the first
  // failure.
  EXPECT_EQ(ixa_matrix_concat(nullptr, &m, nullptr), IXA_E_ARG);
  ASSERT_EQ(host.at(1).size(), 2u);
  EXPECT_EQ(host.at(1)[0].module, "ixa-action");
  EXPECT_EQ(host.at(1)[0].text, "ixa_matrix_concat dst is NULL");
  EXPECT_EQ(host.at(1)[1].text, "ixa_matrix_concat src2 is NULL");
  host.clear();
  EXPECT_EQ(ixa_matrix44_get_matrix(reinterpret_cast<const ixaMatrix44 *>(&m), nullptr), IXA_E_ARG);
  EXPECT_EQ(host.at(1)[0].text, "ixa_matrix44_get_matrix dst is NULL");
}

TEST_F(MatrixTest, Matrix44RotationAnglesAtTheGimbalPole) {
  // Rows: x axis maps to -z, so normalised m2 is -1.
  ixaMatrix44 m = {{0, 0, -2, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1}};
  float rot[3];
  ASSERT_EQ(ixa_matrix44_get_rotation(&m, rot), 0);
  EXPECT_NEAR(rot[1], kPi / 2, 1e-6f);
  // With y at a quarter turn, the x and z rotations act about the same line and cannot be told
  // apart; z is fixed at exactly 0.
  EXPECT_EQ(rot[2], 0);
}

TEST_F(MatrixTest, Matrix44RotationAnglesRoundTripThroughAxisRotations) {
  ixaMatrix44 m;
  ixa_matrix_identity(&m);
  ixaPoint3 z = {0, 0, 1};
  // Source and destination are the same matrix, so the routine has to work in place.
  ixa_matrix44_rotate_axis(&m, &m, &z, 0.5f);
  float rot[3];
  ixa_matrix44_get_rotation(&m, rot);
  EXPECT_NEAR(rot[0], 0, 1e-6f);
  EXPECT_NEAR(rot[1], 0, 1e-6f);
  EXPECT_NEAR(rot[2], 0.5f, 1e-5f);
}

TEST_F(MatrixTest, Matrix44And2DConvertBothWays) {
  ixaMatrix two = {1, 2, 3, 4, 5, 6}, back;
  ixaMatrix44 m;
  ixa_matrix_get_matrix44(&m, &two);
  EXPECT_EQ(m.m[10], 1);
  EXPECT_EQ(m.m[15], 1);
  ixa_matrix44_get_matrix(&m, &back);
  expect_matrix(back, {1, 2, 3, 4, 5, 6}, 0);
}

TEST_F(MatrixTest, ColourHelpers) {
  ixaColorTransform t;
  ixa_color_transform_identity(&t);
  EXPECT_TRUE(ixa_color_transform_is_identity(&t));
  // Negative zero equals zero as a float, yet it must count as a change here.
  t.add[3] = -0.0f;
  EXPECT_FALSE(ixa_color_transform_is_identity(&t));
  ixa_color_transform_identity(&t);
  t.mult[3] = 0.25f;
  ixa_color_transform_tint(&t, 0xFF0000, 0.5f);
  EXPECT_FLOAT_EQ(t.mult[0], 0.5f);
  EXPECT_FLOAT_EQ(t.add[0], 0.5f);
  EXPECT_FLOAT_EQ(t.add[1], 0);
  EXPECT_FLOAT_EQ(t.mult[3], 0.25f);
  EXPECT_TRUE(ixa_color_transform_has_addends(&t));
  // Each byte goes halfway from 0 to 255, which is 127.5, and is cut down to 127 (0x7F).
  EXPECT_EQ(ixa_color_lerp(0, 0xFFFFFFFF, 0.5f), 0x7F7F7F7Fu);

  ixaColorTransform a = {{2, 1, 1, 1}, {0.1f, 0, 0, 0}}, b = {{3, 1, 1, 1}, {0.2f, 0, 0, 0}}, ab;
  ixa_color_transform_concat(&ab, &a, &b);
  EXPECT_FLOAT_EQ(ab.mult[0], 6);
  // The second operand acts first: 2 * (3x + 0.2) + 0.1 = 6x + 0.5.
  EXPECT_FLOAT_EQ(ab.add[0], 0.2f * 2 + 0.1f);

  ixaColorMatrix id, m, out;
  ixa_color_matrix_identity(&id);
  for (int r = 0; r < 4; r++)
    for (int k = 0; k < 5; k++) m.m[r][k] = (float)(r * 5 + k);
  ixa_color_matrix_concat(&out, &m, &id);
  for (int r = 0; r < 4; r++)
    for (int k = 0; k < 5; k++) EXPECT_FLOAT_EQ(out.m[r][k], m.m[r][k]);
  ixa_color_matrix_apply_transform(&out, &id, &b);
  EXPECT_FLOAT_EQ(out.m[0][0], 3);
  EXPECT_FLOAT_EQ(out.m[0][4], 0.2f);
}
