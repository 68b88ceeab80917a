/*
 * Checks how rectangles are gathered into bounds through a matrix, either affine or with
 * perspective, and how the projection derives its numbers. An accumulator has to go through
 * ixa_bounds_init first; that state counts as holding no valid rectangle, and the first one added
 * replaces it. The bounds tests compare all four edges through expect_rect. The projection tests
 * go from field of view to focal length and back, and then through a full matrix.
 */
#include <gtest/gtest.h>

#include <math.h>

#include "ixa-bounds.h"
#include "ixa-m44.h"
#include "ixa-projection.h"

// Takes the edges in the order the rectangle's own initializer uses: both x values, then both y
// values.
static void expect_rect(const ixa_rect &r, float xmin, float xmax, float ymin, float ymax) {
  EXPECT_FLOAT_EQ(r.xmin, xmin);
  EXPECT_FLOAT_EQ(r.xmax, xmax);
  EXPECT_FLOAT_EQ(r.ymin, ymin);
  EXPECT_FLOAT_EQ(r.ymax, ymax);
}

TEST(BoundsTest, FreshAccumulatorTakesTheFirstRectangle) {
  ixa_bounds b;
  ixa_bounds_init(&b);
  ixa_rect r = {-3, 5, 2, 9};
  ixa_bounds_add_rect(&b, &r, b.matrix);
  expect_rect(b.rect, -3, 5, 2, 9);
}

TEST(BoundsTest, AffineCornersOfARotatedRectangle) {
  ixa_bounds b;
  ixa_bounds_init(&b);
  float m[16];
  ixa_m44_identity(m);
  // A point (x, y) becomes (10 - y, x) once m[12] is added, so x from 0 to 2 and y from 0 to 1
  // give x from 9 to 10 and y from 0 to 2.
  m[0] = 0; m[1] = 1; m[4] = -1; m[5] = 0;  // quarter turn
  m[12] = 10;
  ixa_rect r = {0, 2, 0, 1};
  ixa_bounds_add_rect(&b, &r, m);
  expect_rect(b.rect, 9, 10, 0, 2);
}

TEST(BoundsTest, NegativeZeroKeepsTheAffinePath) {
  ixa_bounds affine, projected;
  ixa_bounds_init(&affine);
  ixa_bounds_init(&projected);
  float m[16];
  ixa_m44_identity(m);
  // -0.0f equals 0 in a comparison but has other bits, so the choice of path must compare values.
  m[14] = -0.0f;
  ixa_rect r = {100, 200, 100, 200};
  ixa_bounds_add_rect(&affine, &r, m);
  expect_rect(affine.rect, 100, 200, 100, 200);
  m[14] = 50;  // now projected: pushed away, every corner moves toward the centre
  ixa_bounds_add_rect(&projected, &r, m);
  ixaPerspectiveProjection p;
  ixa_projection_init_default(&p);
  // The corner at 100 lies 150 before the centre 250, and k below 1 shortens that distance to 150
  // * k.
  float k = p.focal / (p.focal + 50);
  expect_rect(projected.rect, 250 - 150 * k, 250 - 50 * k, 250 - 150 * k, 250 - 50 * k);
}

TEST(BoundsTest, CornerOnTheFocalPlaneGivesUnboundedRectangle) {
  ixa_bounds b;
  ixa_bounds_init(&b);
  float m[16];
  ixa_m44_identity(m);
  m[14] = -400;  // w = 0 for every corner with f = 400
  ixa_rect r = {0, 1, 0, 1};
  // The edges must be huge but still finite, although w is 400 - 400 = 0.
  ixa_bounds_add_rect_projected(&b, &r, m, 400, 250, 250);
  EXPECT_TRUE(isfinite(b.rect.xmin) && isfinite(b.rect.xmax));
  EXPECT_LT(b.rect.xmin, -1e8f);
  EXPECT_GT(b.rect.xmax, 1e8f);
}

TEST(BoundsTest, IntersectionAndClipUnion) {
  ixa_rect a = {0, 10, 0, 10}, touching = {10, 20, 0, 10}, out;
  EXPECT_FALSE(ixa_rect_intersect_check(&out, &a, &touching));
  expect_rect(out, 0, 0, 0, 0);
  ixa_rect overlap = {5, 20, 5, 20};
  EXPECT_TRUE(ixa_rect_intersect_check(&out, &a, &overlap));
  expect_rect(out, 5, 10, 5, 10);

  // Clipping 10 to 20 against 0 to 10 leaves x from 10 to 10, which still pulls xmin from 100 down
  // to 10.
  ixa_rect acc = {100, 101, 100, 101}, rect = touching;
  ixa_rect_clip_union(&acc, &rect, &a);  // a zero-width intersection still counts
  expect_rect(acc, 10, 101, 0, 101);

  ixa_bounds b;
  ixa_bounds_init(&b);
  // A fresh accumulator has nothing to copy: the answer is false and the output is zeroed.
  EXPECT_FALSE(ixa_rect_copy_valid(&out, &b.rect));
  expect_rect(out, 0, 0, 0, 0);
  ixa_rect_offset(&out, &a, 1, -1);
  expect_rect(out, 1, 11, -1, 9);
  ixa_rect_union(&out, &a, &overlap);
  expect_rect(out, 0, 20, 0, 20);
}

TEST(ProjectionTest, DefaultProjectionAndFocalLength) {
  ixaPerspectiveProjection p;
  ixa_projection_init_default(&p);
  EXPECT_FLOAT_EQ(p.cx, 250);
  EXPECT_NEAR(p.focal, 250 / tanf(0.9599311f / 2), 1e-2f);
  float focal = p.focal;
  // Clearing fov shows that it is derived again from focal alone, and then focal from fov.
  p.fov = 0;
  ixa_projection_update_fov(&p);
  EXPECT_NEAR(p.fov, 0.9599311f, 1e-5f);
  ixa_projection_update_focal(&p);
  EXPECT_NEAR(p.focal, focal, 1e-2f);
}

TEST(ProjectionTest, MatrixMapsTheCentreToTheMiddleOfTheScreen) {
  ixaPerspectiveProjection p;
  ixa_projection_init(&p, 640, 480);
  float view[16], m[16];
  ixa_m44_identity(view);
  ixa_projection_matrix(m, &p, view, 640, 480, 1, 1000);
  const float centre[3] = {320, 240, 0};
  float clip[4];
  ixa_m44_transform_point(clip, m, centre);
  EXPECT_NEAR(clip[0] / clip[3], 0, 1e-5f);
  EXPECT_NEAR(clip[1] / clip[3], 0, 1e-5f);
  // At z = 0 the w of the clip position equals the focal length.
  EXPECT_FLOAT_EQ(clip[3], p.focal);
}
