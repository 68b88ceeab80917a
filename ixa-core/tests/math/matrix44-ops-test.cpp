/*
 * Checks the lower-level 4x4 operations on plain float arrays: rotations from Euler angles,
 * quaternions, interpolation, translation, scaling, unprojection and the packing of sprite
 * sources. Many tests go out through one routine and back through another, or reach the same
 * matrix by two routes, so a failure may lie in either partner. Elements 12 to 14 hold the
 * translation throughout.
 */
#include <gtest/gtest.h>

#include <math.h>

#include "ixa-m44.h"
#include "ixa-matrix44-ops.h"
#include "ixa-matrix.h"

static void expect_near16(const float *a, const float *b, float tol) {
  for (int i = 0; i < 16; i++) EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

TEST(Matrix44OpsTest, EulerAnglesRoundTripThroughExport100) {
  const float angles[][3] = {{0.3f, -0.4f, 1.1f}, {-1.2f, 0.2f, -2.5f}, {0, 0, 0}};
  // The middle angle stays within a quarter turn either way, where one matrix gives back one set
  // of angles. The call works in place and must carry over the translation already in element 12.
  for (const auto &a : angles) {
    ixaMatrix44 m;
    ixa_matrix_identity(&m);
    m.m[12] = 7;
    ixa_matrix44_from_euler(m.m, m.m, a[0], a[1], a[2]);
    EXPECT_EQ(m.m[12], 7);
    float rot[3];
    ixa_matrix44_get_rotation(&m, rot);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(rot[i], a[i], 1e-5f);
  }
}

TEST(Matrix44OpsTest, SingleAxisRotationsAgreeWithEulerAngles) {
  // rows has room for twelve floats, so the single-axis builders may write three rows of four and
  // no more. With one angle non-zero the order of the rotations does not matter, which is why both
  // Euler variants must agree.
  float id[16], rows[12], euler[16];
  ixa_m44_identity(id);
  ixa_matrix44_rotation_z(rows, 0.7f);
  ixa_matrix44_from_euler(euler, id, 0, 0, 0.7f);
  for (int i = 0; i < 12; i++) EXPECT_NEAR(rows[i], euler[i], 1e-6f);
  ixa_matrix44_from_euler_pqr(euler, id, 0, 0, 0.7f);
  for (int i = 0; i < 12; i++) EXPECT_NEAR(rows[i], euler[i], 1e-6f);
  ixa_matrix44_rotation_x(rows, 0.7f);
  ixa_matrix44_from_euler(euler, id, 0.7f, 0, 0);
  for (int i = 0; i < 12; i++) EXPECT_NEAR(rows[i], euler[i], 1e-6f);
  ixa_matrix44_rotation_y(rows, 0.7f);
  ixa_matrix44_from_euler(euler, id, 0, 0.7f, 0);
  for (int i = 0; i < 12; i++) EXPECT_NEAR(rows[i], euler[i], 1e-6f);
}

TEST(Matrix44OpsTest, QuaternionRoundTripAndInterpolation) {
  float id[16], a[16], b[16], q[4], back[16], mid[16], want[16];
  ixa_m44_identity(id);
  ixa_matrix44_from_euler(a, id, 0.2f, -0.5f, 2.9f);
  ixa_matrix44_to_quaternion(q, a);
  ixa_quaternion_to_matrix44(back, q, a);
  expect_near16(back, a, 1e-5f);

  ixa_matrix44_from_euler(a, id, 0, 0, 0.2f);
  ixa_matrix44_from_euler(b, id, 0, 0, 1.0f);
  a[12] = 0;
  b[12] = 10;
  // Halfway between turns of 0.2 and 1.0 is a turn of 0.6, and between x = 0 and 10 it is 5.
  // Averaging the elements instead would shorten the axes to cos(0.4), about 0.92.
  ixa_matrix44_interpolate(mid, a, b, 0.5f);
  ixa_matrix44_from_euler(want, id, 0, 0, 0.6f);
  want[12] = 5;
  expect_near16(mid, want, 1e-5f);
  ixa_matrix44_interpolate(mid, a, b, 0);
  expect_near16(mid, a, 1e-5f);

  float axis[3], angle;
  // The offset of 10 in b must not disturb the result. Checking the axis as well as the angle
  // fixes the direction of the turn.
  ixa_matrix44_to_axis_angle(b, axis, &angle);
  EXPECT_NEAR(angle, 1.0f, 1e-5f);
  EXPECT_NEAR(axis[2], 1.0f, 1e-5f);
}

TEST(Matrix44OpsTest, Compose2DMatchesScaleThenRotate) {
  ixa_transform t;
  ixa_transform_init(&t);
  EXPECT_EQ(t.matrix_identity, 1);
  ixa_matrix44_compose_2d(&t, 2, 3, 0.5f, 0, 10, 20);
  EXPECT_EQ(t.matrix_identity, 0);
  ixaMatrix unit = {1, 0, 0, 1, 0, 0}, scaled, rotated;
  ixa_matrix_scale(&scaled, &unit, 2, 3);
  ixa_matrix_rotate_by(&rotated, &scaled, 0.5f);
  // The 2D a, b, c, d sit at elements 0, 1, 4 and 5 of the 4x4 matrix, since its rows are four
  // floats long.
  EXPECT_NEAR(t.matrix[0], rotated.a, 1e-6f);
  EXPECT_NEAR(t.matrix[1], rotated.b, 1e-6f);
  EXPECT_NEAR(t.matrix[4], rotated.c, 1e-6f);
  EXPECT_NEAR(t.matrix[5], rotated.d, 1e-6f);
  EXPECT_EQ(t.matrix[12], 10);
}

TEST(Matrix44OpsTest, TranslationsAndScales) {
  float m[16];
  ixa_m44_identity(m);
  m[0] = 2;
  // A local offset passes through the matrix's own axes, so 3 becomes 3 * 2 = 6. The plain
  // translation below adds 1 unscaled, giving 7, and scaling the columns then takes x to 14 and y
  // from 5 to 15.
  ixa_matrix44_translate_local(m, 3, 4);
  EXPECT_EQ(m[12], 6);
  EXPECT_EQ(m[13], 4);
  ixa_matrix44_translate(m, 1, 1, 1);
  EXPECT_EQ(m[14], 1);
  ixa_matrix44_scale_columns(m, 2, 3, 4);
  EXPECT_EQ(m[12], 14);
  EXPECT_EQ(m[13], 15);
  ixa_matrix44_scale_rows(m, 0.5f, 1, 1);
  EXPECT_EQ(m[0], 4 * 0.5f);
  EXPECT_TRUE(ixa_matrix44_is_axis_aligned(m));
  // Negative zero separates the two checks: the first compares by value and accepts it, the exact
  // one does not.
  m[1] = -0.0f;
  EXPECT_TRUE(ixa_matrix44_is_axis_aligned(m));
  EXPECT_FALSE(ixa_matrix44_is_axis_aligned_exact(m));
}

TEST(Matrix44OpsTest, UnprojectUndoesTheTransformOnTheFlatPath) {
  float m[16];
  ixa_m44_identity(m);
  m[0] = 2;
  m[5] = 4;
  m[12] = 10;
  ixaPoint screen = {30, 40}, local;
  // Undoes offset and scale: (30 - 10) / 2 = 10 and 40 / 4 = 10.
  ixa_projection_unproject(&local, m, &screen);
  EXPECT_NEAR(local.x, 10, 1e-5f);
  EXPECT_NEAR(local.y, 10, 1e-5f);
  // Pushed back along z: the axis-aligned perspective rule.
  m[14] = 100;
  ixa_projection_unproject(&local, m, &(screen = {250, 250}));
  EXPECT_NEAR(local.x, (250 - 10) / 2.0f, 1e-3f);
}

TEST(Matrix44OpsTest, SpriteSourcePacking) {
  ixa_sprite_source s = {7, 64, 32, 0.25f, 0.75f, 0, 0.5f}, back;
  ixa_sprite_source_packed p, q;
  ixa_sprite_source_pack(&p, &s);
  // Both values come out as 32 because the fractions are scaled by the size, in half units: 0.25 *
  // 64 * 2 and 0.5 * 32 * 2.
  EXPECT_EQ(p.x0, 32);
  EXPECT_EQ(p.y1, 32);
  ixa_sprite_source_unpack(&back, &p);
  EXPECT_FLOAT_EQ(back.x1, 0.75f);
  q = p;
  q.width = 65;  // only the word and the four fractions count
  EXPECT_FALSE(ixa_sprite_source_differs(&p, &q));
  q.x1++;
  EXPECT_TRUE(ixa_sprite_source_differs(&p, &q));
}
