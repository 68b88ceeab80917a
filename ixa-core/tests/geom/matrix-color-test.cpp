/*
 * Drives the 2D matrix and colour handlers by member name and compares the stored entries with
 * values worked out by hand. Objects come from the construct handlers and stay held by the
 * fixture, so a test can go on using one after later calls. A call's answer is read from the last_
 * fields, which the next Run overwrites, while changes made in place are read from the object's
 * own data.
 */
#include <gtest/gtest.h>

#include "geom-fixture.h"

class GeomMatrixTest : public GeomTest {
 protected:
  ixa_object *NewMatrix(std::vector<double> values) {
    std::vector<ixa_variant> args;
    for (double v : values) args.push_back(DoubleArg(v));
    return Construct(ixa_geom_matrix_construct, "Matrix", args);
  }
  ixa_object *NewVector(double x, double y, double z, double w = 0) {
    return Construct(ixa_geom_vector3d_construct, "Vector3D",
                     {DoubleArg(x), DoubleArg(y), DoubleArg(z), DoubleArg(w)});
  }
  // a, b, c, d, tx, ty.
  void ExpectAffine(ixa_object *o, std::vector<float> want, float tolerance = 1e-6f) {
    ixaMatrix m;
    ixa_geom_matrix_to_affine(o, &m);
    const float got[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    for (int i = 0; i < 6; i++) EXPECT_NEAR(got[i], want[i], tolerance) << "entry " << i;
  }
};

TEST_F(GeomMatrixTest, ConstructionFlagsAndText) {
  ixa_object *m = NewMatrix({});
  const ixaMatrix44Ext *r = ixa_geom_matrix_data(m);
  EXPECT_EQ(r->matrix_identity, 1);
  EXPECT_EQ(r->matrix_dirty, 1);
  ixa_object *n = NewMatrix({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(ixa_geom_matrix_data(n)->matrix_identity, 0);
  Run(ixa_geom_matrix_call, n, "toString");
  EXPECT_EQ(last_text, "(a=1, b=2, c=3, d=4, tx=5, ty=6)");
  EXPECT_DOUBLE_EQ(GetNumber(ixa_geom_matrix_get, n, "ty"), 6);

  // Cleared by hand, so that finding 0 after translate shows the call did not set it again.
  ixa_geom_matrix_data(m)->rotation_stale = 0;
  Run(ixa_geom_matrix_call, m, "translate", {IntArg(1), IntArg(2)});
  EXPECT_EQ(ixa_geom_matrix_data(m)->rotation_stale, 0);  // translate is not linear
  EXPECT_EQ(ixa_geom_matrix_data(m)->matrix_identity, 0);
  Run(ixa_geom_matrix_call, m, "identity");
  ExpectAffine(m, {1, 0, 0, 1, 0, 0});
  EXPECT_EQ(ixa_geom_matrix_data(m)->matrix_identity, 1);
}

TEST_F(GeomMatrixTest, Operations) {
  // start goes to the constructor; want lists a, b, c, d, tx, ty. invert turns the translation (2,
  // 4) under scales 2 and 4 into (-2/2, -4/4) = (-1, -1), but an all-zero linear part becomes
  // identity with the translation negated. createGradientBox divides the size by 1638.4 for the
  // scales, giving 1 and 2, and adds half the size to the offset: 1 + 819.2 = 820.2.
  struct Case {
    const char *name;
    std::vector<double> start;
    const char *method;
    // A missing scale factor counts as NaN, and 0 * NaN is NaN, so b, d and ty are lost while a, c
    // and tx survive. createBox with one argument and setTo with five leave the matrix as it was.
    std::vector<double> args;
    std::vector<float> want;
  } cases[] = {
      {"rotate pi/2", {1, 0, 0, 1, 1, 0}, "rotate", {M_PI / 2}, {0, 1, -1, 0, 0, 1}},
      {"invert", {2, 0, 0, 4, 2, 4}, "invert", {}, {0.5f, 0, 0, 0.25f, -1, -1}},
      {"invert singular", {0, 0, 0, 0, 5, 7}, "invert", {}, {1, 0, 0, 1, -5, -7}},
      {"scale", {1, 2, 3, 4, 5, 6}, "scale", {2, 3}, {2, 6, 6, 12, 10, 18}},
      {"scale missing", {1, 0, 0, 1, 0, 0}, "scale", {2}, {2, NAN, 0, NAN, 0, NAN}},
      {"createBox", {}, "createBox", {2, 3, 0, 4, 5}, {2, 0, 0, 3, 4, 5}},
      {"createBox one argument", {}, "createBox", {2}, {1, 0, 0, 1, 0, 0}},
      {"createGradientBox", {}, "createGradientBox", {1638.4, 3276.8, 0, 1, 2},
       {1, 0, 0, 2, 820.2f, 1640.4f}},
      {"setTo five", {}, "setTo", {1, 2, 3, 4, 5}, {1, 0, 0, 1, 0, 0}},
      {"setTo", {}, "setTo", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ixa_object *m = NewMatrix(c.start);
    std::vector<ixa_variant> args;
    for (double d : c.args) args.push_back(DoubleArg(d));
    EXPECT_EQ(Run(ixa_geom_matrix_call, m, c.method, args), 0);
    ixaMatrix got;
    ixa_geom_matrix_to_affine(m, &got);
    const float g[6] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
    for (int i = 0; i < 6; i++) {
      // NaN is never within a tolerance of anything, so an expected NaN needs its own check.
      if (isnan(c.want[i])) EXPECT_TRUE(isnan(g[i])) << i;
      else EXPECT_NEAR(g[i], c.want[i], 1e-3f) << i;
    }
  }
}

TEST_F(GeomMatrixTest, ConcatPointsAndCopies) {
  ixa_object *m = NewMatrix({2, 0, 0, 2, 1, 1});
  ixa_object *n = NewMatrix({1, 0, 0, 1, 10, 0});
  Run(ixa_geom_matrix_call, m, "concat", {Ref(n)});  // m first, then n
  // The x offset is 1 + 10 = 11; in the other order n's 10 would be doubled, giving 21.
  ExpectAffine(m, {2, 0, 0, 2, 11, 1});
  ixa_object *p = Construct(ixa_geom_point_construct, "Point", {IntArg(1), IntArg(1)});
  Run(ixa_geom_matrix_call, m, "transformPoint", {Ref(p)});
  EXPECT_FLOAT_EQ(ixa_geom_point_data(last_object)[0], 13);
  Run(ixa_geom_matrix_call, m, "deltaTransformPoint", {Ref(p)});
  EXPECT_FLOAT_EQ(ixa_geom_point_data(last_object)[0], 2);
  host.clear();
  // Given a Matrix in place of the Point, the call logs and still answers with a point, its x
  // being NaN; concat below leaves m unchanged when given a Point.
  Run(ixa_geom_matrix_call, m, "transformPoint", {Ref(n)});
  EXPECT_TRUE(isnan(ixa_geom_point_data(last_object)[0]));
  EXPECT_TRUE(host.logged(1, "Matrix_W.transformPoint point is not Point_W("));
  Run(ixa_geom_matrix_call, m, "concat", {Ref(p)});
  ExpectAffine(m, {2, 0, 0, 2, 11, 1});

  Run(ixa_geom_matrix_call, m, "clone");
  EXPECT_NE(last_object, m);
  ExpectAffine(last_object, {2, 0, 0, 2, 11, 1});
  Run(ixa_geom_matrix_call, n, "copyFrom", {Ref(m)});
  ExpectAffine(n, {2, 0, 0, 2, 11, 1});
}

TEST_F(GeomMatrixTest, RowsAndColumns) {
  ixa_object *m = NewMatrix({1, 2, 3, 4, 5, 6});
  ixa_object *v = NewVector(7, 8, 9, 42);
  // Index 0 here writes a, c and tx, and copyRowFrom with 1 writes b, d and ty; the vector's w,
  // 42, is not used.
  Run(ixa_geom_matrix_call, m, "copyColumnFrom", {IntArg(0), Ref(v)});
  ExpectAffine(m, {7, 2, 8, 4, 9, 6});
  Run(ixa_geom_matrix_call, m, "copyRowFrom", {IntArg(1), Ref(v)});
  ExpectAffine(m, {7, 7, 8, 8, 9, 9});
  host.clear();
  Run(ixa_geom_matrix_call, m, "copyColumnFrom", {IntArg(2), Ref(v)});
  EXPECT_TRUE(host.logged(1, "Matrix.copyColumnFrom column oveflow("));
  ExpectAffine(m, {7, 7, 8, 8, 9, 9});

  struct Case {
    const char *method;
    int index;
    // The copies out leave w alone, so the 42 put there first must survive. With index 2 a column
    // gives tx, ty, 1 and a row gives the fixed 0, 0, 1.
    ixaPoint4 want;
  } cases[] = {
      {"copyColumnTo", 2, {5, 6, 1, 42}}, {"copyRowTo", 2, {0, 0, 1, 42}},
      {"copyRowTo", 0, {1, 3, 5, 42}},    {"copyColumnTo", 1, {3, 4, 0, 42}},
  };
  for (const Case &c : cases) {
    ixa_object *n = NewMatrix({1, 2, 3, 4, 5, 6});
    ixa_object *out = NewVector(-1, -1, -1, 42);
    Run(ixa_geom_matrix_call, n, c.method, {IntArg(c.index), Ref(out)});
    const ixaPoint4 *got = ixa_geom_vector3d_data(out);
    EXPECT_EQ((std::vector<float>{got->x, got->y, got->z, got->w}),
              (std::vector<float>{c.want.x, c.want.y, c.want.z, c.want.w}))
        << c.method << c.index;
  }
}

class GeomColorTest : public GeomTest {};

TEST_F(GeomColorTest, OffsetsAndColor) {
  ixa_object *c = Construct(ixa_geom_color_transform_construct, "ColorTransform",
                            {IntArg(1), IntArg(1), IntArg(1), IntArg(1), IntArg(255)});
  // Offsets are passed on the 0 to 255 scale but stored divided by 255, so 255 is kept as 1.
  EXPECT_NEAR(ixa_geom_color_transform_data(c)->add[0], 1.0f, 1e-6f);
  Run(ixa_geom_color_transform_get, c, "color");
  EXPECT_EQ(last_tag, IXA_TAG_INTEGER);
  EXPECT_EQ((int)last_number, 0xFF0000);
  EXPECT_NEAR(GetNumber(ixa_geom_color_transform_get, c, "redOffset"), 255, 1e-3);

  // The alpha values are set before the colour to show that setting color zeroes the red, green
  // and blue multipliers but leaves alpha's multiplier and offset as they were.
  Set(ixa_geom_color_transform_set, c, "alphaMultiplier", DoubleArg(0.5));
  Set(ixa_geom_color_transform_set, c, "alphaOffset", IntArg(51));
  Set(ixa_geom_color_transform_set, c, "color", IntArg(0x123456));
  const ixaColorTransform *r = ixa_geom_color_transform_data(c);
  EXPECT_EQ((std::vector<float>{r->mult[0], r->mult[1], r->mult[2], r->mult[3]}),
            (std::vector<float>{0, 0, 0, 0.5f}));
  EXPECT_NEAR(r->add[3] * 255, 51, 1e-4);
  EXPECT_EQ((int)GetNumber(ixa_geom_color_transform_get, c, "color"), 0x123456);

  Run(ixa_geom_color_transform_call, Construct(ixa_geom_color_transform_construct, "ColorTransform"),
      "toString");
  EXPECT_EQ(last_text,
            "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, "
            "redOffset=0, greenOffset=0, blueOffset=0, alphaOffset=0)");
  host.clear();
  Construct(ixa_geom_color_transform_construct, "ColorTransform",
            std::vector<ixa_variant>(9, IntArg(1)));
  EXPECT_TRUE(host.logged(1, "new[ColorTransform] unsupported variable nr[9]"));
}

TEST_F(GeomColorTest, ConcatAppliesTheSecondFirst) {
  ixa_object *a = Construct(ixa_geom_color_transform_construct, "ColorTransform",
                            {DoubleArg(0.5), IntArg(1), IntArg(1), IntArg(1), IntArg(10)});
  ixa_object *b = Construct(ixa_geom_color_transform_construct, "ColorTransform",
                            {IntArg(2), IntArg(1), IntArg(1), IntArg(1), IntArg(100)});
  Run(ixa_geom_color_transform_call, a, "concat", {Ref(b)});
  // b is applied first and a works on its result: the multiplier is 2 * 0.5 = 1 and the offset 100
  // * 0.5 + 10 = 60. The other way round the offset would be 10 * 2 + 100 = 120.
  EXPECT_NEAR(GetNumber(ixa_geom_color_transform_get, a, "redMultiplier"), 1, 1e-6);
  EXPECT_NEAR(GetNumber(ixa_geom_color_transform_get, a, "redOffset"), 60, 1e-3);
  host.clear();
  Run(ixa_geom_color_transform_call, a, "concat", {IntArg(3)});
  EXPECT_TRUE(host.logged(1, "ColorTransform_W.concat second is not ColorTransform_W("));
}

TEST_F(GeomColorTest, TintAndBrightness) {
  ixa_object *c = Construct(ixa_geom_color_construct, "Color");
  Set(ixa_geom_color_set, c, "tintColor", IntArg(0xFF8000));
  EXPECT_EQ(ixa_geom_color_transform_data(c)->mult[0], 1.0f);  // multiplier 0 so far
  Set(ixa_geom_color_set, c, "tintMultiplier", DoubleArg(0.5));
  const ixaColorTransform *r = ixa_geom_color_transform_data(c);
  // A tint multiplier of 0.5 leaves 1 - 0.5 of the source and adds half the tint: red gets 255 *
  // 0.5 / 255 = 0.5.
  EXPECT_FLOAT_EQ(r->mult[0], 0.5f);
  EXPECT_NEAR(r->add[0], 0.5f, 1e-6f);
  EXPECT_NEAR(r->add[1], 128 * 0.5f / 255, 1e-6f);
  EXPECT_EQ((int)GetNumber(ixa_geom_color_get, c, "tintColor"), 0xFF8000);
  EXPECT_DOUBLE_EQ(GetNumber(ixa_geom_color_get, c, "tintMultiplier"), 0.5);

  // A positive brightness gives the multiplier 1 - 0.25 = 0.75 and the offset 0.25; a negative one
  // has the offset 0, and the getter must still give back the sign.
  Set(ixa_geom_color_set, c, "brightness", DoubleArg(0.25));
  EXPECT_FLOAT_EQ(r->mult[1], 0.75f);
  EXPECT_FLOAT_EQ(r->add[2], 0.25f);
  EXPECT_NEAR(GetNumber(ixa_geom_color_get, c, "brightness"), 0.25, 1e-6);
  Set(ixa_geom_color_set, c, "brightness", DoubleArg(-0.25));
  EXPECT_FLOAT_EQ(r->add[2], 0.0f);
  EXPECT_NEAR(GetNumber(ixa_geom_color_get, c, "brightness"), -0.25, 1e-6);
  // A non-zero alpha offset is put in first, because setting brightness also rewrites alpha: 0
  // clears that offset and brings the red multiplier back to 1.
  Set(ixa_geom_color_set, c, "alphaOffset", IntArg(10));
  Set(ixa_geom_color_set, c, "brightness", IntArg(0));
  EXPECT_EQ(r->add[3], 0.0f);
  EXPECT_EQ(r->mult[0], 1.0f);
  EXPECT_EQ(Run(ixa_geom_color_get, c, "nothing"), -4);
}
