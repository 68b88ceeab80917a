/*
 * Drives the 3D matrix, projection and transform handlers and checks them against entries worked
 * out by hand. The matrix and projection tests use free-standing objects, while several transform
 * tests load a movie and compare what the handlers answer with the fields of the placed object. A
 * matrix's 16 floats run column by column: entries 12 to 14 hold the translation, and row 0 is
 * entries 0, 4, 8 and 12. Answers arrive in last_object and the other last_ fields, which the next
 * Run or RunStatic replaces, so they are read or stored before another call.
 */
#include <gtest/gtest.h>

#include "geom-fixture.h"
#include "ixa-array.h"
#include "ixa-number.h"

class GeomMatrix3DTest : public GeomTest {
 protected:
  ixa_object *NewMatrix3D() { return Construct(ixa_geom_matrix3d_construct, "Matrix3D"); }
  ixa_object *NewVector(double x, double y, double z, double w = 0) {
    return Construct(ixa_geom_vector3d_construct, "Vector3D",
                     {DoubleArg(x), DoubleArg(y), DoubleArg(z), DoubleArg(w)});
  }
  static float *M(ixa_object *o) { return ixa_geom_matrix_data(o)->matrix; }
  // v must hold at least 16 floats, as the copy length is fixed. The flags are left alone, so
  // matrix_identity can still be 1 while the entries say otherwise.
  static void Put(ixa_object *o, std::vector<float> v) {
    memcpy(M(o), v.data(), 16 * sizeof(float));
  }
};

TEST_F(GeomMatrix3DTest, AppendRotationTurnsAboutTheDefaultPivot) {
  ixa_object *m = NewMatrix3D();
  RunStatic(ixa_geom_vector3d_static, "Z_AXIS", {});
  // No pivot is passed, and the entries show x = 1, y = 1 being used: the turn takes (1, 1) to
  // (-1, 1), and bringing it back adds (2, 0) to the translation.
  Run(ixa_geom_matrix3d_call, m, "appendRotation", {IntArg(90), Ref(last_object)});
  const float *e = M(m);
  EXPECT_NEAR(e[12], 2, 1e-5);
  EXPECT_NEAR(e[13], 0, 1e-5);
  EXPECT_NEAR(e[14], 0, 1e-5);
  EXPECT_NEAR(e[1], 1, 1e-6);  // x turns into y
  EXPECT_EQ(ixa_geom_matrix_data(m)->matrix_identity, 0);

  ixa_object *n = NewMatrix3D();
  host.clear();
  // A number as the axis is logged and must leave the matrix an identity.
  Run(ixa_geom_matrix3d_call, n, "appendRotation", {IntArg(90), IntArg(1)});
  EXPECT_TRUE(host.logged(1, "Matrix3D_W.appendRotation axis is not Vector3D_W("));
  EXPECT_EQ(ixa_geom_matrix_data(n)->matrix_identity, 1);
}

TEST_F(GeomMatrix3DTest, InvertRefusesSingularAndNonFiniteMatrices) {
  // The scale case inverts to 1/2 in entry 0, with translations -1/2 and -2/4. In the singular
  // case the second column is twice the first, so the determinant holds the factor 1 * 4 - 2 * 2 =
  // 0.
  struct Case {
    const char *name;
    std::vector<float> m;
    bool inverted;
  } cases[] = {
      {"scale", {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1}, true},
      {"singular", {1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
      {"zero", std::vector<float>(16, 0.0f), false},
      {"not finite", {INFINITY, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
      {"nan", {NAN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ixa_object *m = NewMatrix3D();
    Put(m, c.m);
    // Cleared first, so that a 1 afterwards can only come from the invert call, which sets it on
    // success alone.
    ixa_geom_matrix_data(m)->matrix_dirty = 0;
    Run(ixa_geom_matrix3d_call, m, "invert");
    EXPECT_EQ(last_tag, IXA_TAG_BOOLEAN);
    EXPECT_EQ(last_bool, c.inverted);
    EXPECT_EQ(ixa_geom_matrix_data(m)->matrix_dirty, c.inverted ? 1 : 0);
    if (c.inverted) {
      EXPECT_FLOAT_EQ(M(m)[0], 0.5f);
      EXPECT_FLOAT_EQ(M(m)[12], -0.5f);
      EXPECT_FLOAT_EQ(M(m)[13], -0.5f);
    } else {
      // Bytes are compared because a NaN entry does not equal itself as a float.
      EXPECT_EQ(0, memcmp(M(m), c.m.data(), 16 * sizeof(float)));
    }
  }
}

TEST_F(GeomMatrix3DTest, MembersAndLines) {
  ixa_object *m = NewMatrix3D();
  Put(m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1});
  // The determinant is 2 * 3 * 4 = 24; the translation plays no part in it.
  EXPECT_NEAR(GetNumber(ixa_geom_matrix3d_get, m, "determinant"), 24, 1e-4);
  Run(ixa_geom_matrix3d_get, m, "position");
  const ixaPoint4 *p = ixa_geom_vector3d_data(last_object);
  EXPECT_EQ((std::vector<float>{p->x, p->y, p->z, p->w}), (std::vector<float>{5, 6, 7, 1}));

  // The vector's w of 9 is not taken over: entry 15 stays 1.
  Set(ixa_geom_matrix3d_set, m, "position", Ref(NewVector(-1, -2, -3, 9)));
  EXPECT_EQ((std::vector<float>{M(m)[12], M(m)[13], M(m)[14], M(m)[15]}),
            (std::vector<float>{-1, -2, -3, 1}));

  ixa_object *v = NewVector(0, 0, 0, 0);
  // The row crosses the translation column, so w receives the x translation, -1.
  Run(ixa_geom_matrix3d_call, m, "copyRowTo", {IntArg(0), Ref(v)});
  EXPECT_EQ((std::vector<float>{ixa_geom_vector3d_data(v)->x, ixa_geom_vector3d_data(v)->w}),
            (std::vector<float>{2, -1}));
  // Column 3 is the translation, so the calls below start from a move by (1, 1, 1) on top of the
  // scales 2, 3 and 4.
  Run(ixa_geom_matrix3d_call, m, "copyColumnFrom", {IntArg(3), Ref(NewVector(1, 1, 1, 1))});
  EXPECT_EQ(M(m)[12], 1);
  host.clear();
  // Rows run from 0 to 3, so 4 is logged, and the results below still rest on the earlier entries.
  Run(ixa_geom_matrix3d_call, m, "copyRowFrom", {IntArg(4), Ref(v)});
  EXPECT_TRUE(host.logged(1, "Matrix3D.copyRowFrom row oveflow("));

  // The vector's w of 0 does not switch the translation off: the answer is (2 + 1, 3 + 1, 4 + 1) =
  // (3, 4, 5). The delta form leaves the translation out and gives (2, 3, 4) with w 0.
  Run(ixa_geom_matrix3d_call, m, "transformVector", {Ref(NewVector(1, 1, 1))});
  p = ixa_geom_vector3d_data(last_object);
  EXPECT_EQ((std::vector<float>{p->x, p->y, p->z, p->w}), (std::vector<float>{3, 4, 5, 1}));
  Run(ixa_geom_matrix3d_call, m, "deltaTransformVector", {Ref(NewVector(1, 1, 1))});
  p = ixa_geom_vector3d_data(last_object);
  EXPECT_EQ((std::vector<float>{p->x, p->y, p->z, p->w}), (std::vector<float>{2, 3, 4, 0}));

  Run(ixa_geom_matrix3d_call, m, "appendScale", {IntArg(2), IntArg(1), IntArg(1)});
  EXPECT_EQ(M(m)[0], 4);
  EXPECT_EQ(M(m)[12], 2);  // rows scale the translation too
  // A prepended move passes through the existing scale: 4 * 1 + 2 = 6, where an appended one would
  // give 3.
  Run(ixa_geom_matrix3d_call, m, "prependTranslation", {IntArg(1), IntArg(0), IntArg(0)});
  EXPECT_EQ(M(m)[12], 6);
}

TEST_F(GeomMatrix3DTest, AppendAndPrependOrder) {
  // T = translate by (1, 0, 0), S = scale by 2: S after T moves by 2, T after
  // S by 1.
  struct Case {
    const char *method;
    float tx;
  } cases[] = {{"append", 2}, {"prepend", 1}};
  for (const Case &c : cases) {
    ixa_object *t = NewMatrix3D();
    Run(ixa_geom_matrix3d_call, t, "appendTranslation", {IntArg(1), IntArg(0), IntArg(0)});
    ixa_object *s = NewMatrix3D();
    Run(ixa_geom_matrix3d_call, s, "appendScale", {IntArg(2), IntArg(2), IntArg(2)});
    Run(ixa_geom_matrix3d_call, t, c.method, {Ref(s)});
    EXPECT_EQ(M(t)[12], c.tx) << c.method;
    // Both orders give the scale 2, so only the translation tells them apart.
    EXPECT_EQ(M(t)[0], 2) << c.method;
  }
  ixa_object *m = NewMatrix3D();
  RunStatic(ixa_geom_vector3d_static, "Z_AXIS", {});
  ixa_object *z = last_object;
  // An explicit pivot at the origin replaces the default one, so no translation appears.
  Run(ixa_geom_matrix3d_call, m, "prependRotation", {IntArg(90), Ref(z), Ref(NewVector(0, 0, 0))});
  EXPECT_NEAR(M(m)[12], 0, 1e-6);
  EXPECT_NEAR(M(m)[1], 1, 1e-6);

  ixa_object *copy = NewMatrix3D();
  Run(ixa_geom_matrix3d_call, m, "copyToMatrix3D", {Ref(copy)});
  EXPECT_EQ(0, memcmp(M(copy), M(m), 16 * sizeof(float)));
  // Both ends are equal, so halfway must give the same rotation. Without the fraction the answer
  // is an identity matrix, whose entry 1 is 0 instead of 1.
  RunStatic(ixa_geom_matrix3d_call_static, "interpolate", {Ref(m), Ref(copy), DoubleArg(0.5)});
  EXPECT_NEAR(M(last_object)[1], 1, 1e-5);
  RunStatic(ixa_geom_matrix3d_call_static, "interpolate", {Ref(m), Ref(copy)});
  EXPECT_EQ(ixa_geom_matrix_data(last_object)->matrix_identity, 1);
  EXPECT_EQ(M(last_object)[1], 0);
}

TEST_F(GeomMatrix3DTest, RawDataWithoutAVectorChangesNothing) {
  ixa_object *m = NewMatrix3D();
  host.clear();
  Set(ixa_geom_matrix3d_set, m, "rawData", IntArg(3));
  EXPECT_TRUE(host.logged(1, "set Matrix3D.rawdata data type err("));
  EXPECT_EQ(ixa_geom_matrix_data(m)->matrix_identity, 1);
  EXPECT_EQ(M(m)[0], 1);
  // The constructor logs the error under its own prefix and still returns 0, which Construct
  // checks.
  Construct(ixa_geom_matrix3d_construct, "Matrix3D", {TextArg("x")});
  EXPECT_TRUE(host.logged(1, "init Matrix3D.rawdata data type err("));
}

// Raw data takes a Vector of exactly 16 Numbers; 15 change nothing.
TEST_F(GeomMatrix3DTest, RawDataTakesSixteenNumbers) {
  for (int32_t length : {15, 16}) {
    ixa_object *m = NewMatrix3D();
    ixa_object *raw = Hold(ixa_vector_new(IXA_CLASS_NUMBER, length, false));
    for (int32_t k = 0; k < length; k++) {
      ixa_variant two = {};
      // 2 differs from both the 1 and the 0 of an identity matrix, so entries 0 and 1 show whether
      // the data was copied.
      ixa_variant_set_double(&two, 2.0);
      ASSERT_EQ(ixa_vector_set_element(raw, k, &two), 0);
    }
    host.clear();
    Set(ixa_geom_matrix3d_set, m, "rawData", Ref(raw));
    if (length == 15) {
      EXPECT_TRUE(host.logged(1, "set Matrix3D.rawdata data lenth err(15 != 16)"));
      EXPECT_EQ(ixa_geom_matrix_data(m)->matrix_identity, 1);
      EXPECT_EQ(M(m)[0], 1);
      EXPECT_EQ(M(m)[1], 0);
    } else {
      EXPECT_EQ(M(m)[0], 2);
      EXPECT_EQ(M(m)[1], 2);
    }
  }
}

TEST_F(GeomMatrix3DTest, DecomposeChecksTheOrientationStyle) {
  ixa_object *m = NewMatrix3D();
  // A known method given an unknown style returns -2008, which keeps it apart from an unknown
  // method name, -4.
  EXPECT_EQ(Run(ixa_geom_matrix3d_call, m, "decompose", {TextArg("sideways")}), -2008);
  EXPECT_EQ(Run(ixa_geom_matrix3d_call, m, "nothing"), -4);
}

TEST_F(GeomMatrix3DTest, ProjectionDefaultsAndMatrix) {
  ixa_object *p = Construct(ixa_geom_projection_construct, "PerspectiveProjection");
  EXPECT_NEAR(GetNumber(ixa_geom_projection_get, p, "fieldOfView"), 55, 1e-4);
  // The focal length is half the width over the tangent of half the angle: 250 / tan(27.5 degrees)
  // = 480.25. At 90 degrees the tangent is 1, so it becomes 250, and setting 250 gives 90 degrees
  // back.
  EXPECT_NEAR(GetNumber(ixa_geom_projection_get, p, "focalLength"), 480.25, 0.01);
  Run(ixa_geom_projection_get, p, "projectionCenter");
  EXPECT_EQ(ixa_geom_point_data(last_object)[0], 250);
  Set(ixa_geom_projection_set, p, "fieldOfView", IntArg(90));
  EXPECT_NEAR(GetNumber(ixa_geom_projection_get, p, "focalLength"), 250, 0.01);
  Set(ixa_geom_projection_set, p, "focalLength", IntArg(250));
  EXPECT_NEAR(GetNumber(ixa_geom_projection_get, p, "fieldOfView"), 90, 1e-3);
  Run(ixa_geom_projection_call, p, "toMatrix3D");
  const float *m = ixa_geom_matrix_data(last_object)->matrix;
  // The focal length scales x and y. With entry 11 at 1 and entry 15 at 0, z is carried into w,
  // which makes a later division by w shrink distant points.
  EXPECT_EQ((std::vector<float>{m[0], m[5], m[10], m[11], m[15]}), (std::vector<float>{250, 250, 1, 1, 0}));
  host.clear();
  Construct(ixa_geom_projection_construct, "PerspectiveProjection", {IntArg(1)});
  EXPECT_TRUE(host.logged(1, "new[PerspectiveProjection] unsupported variable nr[1]"));
}

class GeomTransformTest : public GeomPlayTest {};

TEST_F(GeomTransformTest, MatrixIsSharedWithTheDisplayObject) {
  LoadCurrent();
  ixa_play_work *root = Root();
  ASSERT_NE(root, nullptr);
  ixa_object *t = Hold(ixa_geom_new_transform(&root->header));
  Run(ixa_geom_transform_get, t, "matrix");
  ixa_object *m = last_object;
  ASSERT_NE(m, nullptr);
  // Cleared so that the 1 below shows translate marking the display object as changed; m works on
  // root's matrix itself, not on a copy.
  root->matrix_dirty = 0;
  Run(ixa_geom_matrix_call, m, "translate", {IntArg(7), IntArg(8)});
  EXPECT_EQ(root->matrix[12], 7);
  EXPECT_EQ(root->matrix[13], 8);
  EXPECT_EQ(root->matrix_dirty, 1);
  Run(ixa_geom_transform_get, t, "matrix3D");
  EXPECT_EQ(last_tag, IXA_TAG_POINTER);  // null outside 3D mode

  // identity() resets the matrix only, never the object's own fields.
  root->has_offset3d = 1;
  root->offset3d[0] = 5;
  Run(ixa_geom_matrix_call, m, "identity");
  EXPECT_EQ(root->matrix[12], 0);
  EXPECT_EQ(root->matrix_identity, 1);
  EXPECT_EQ(root->has_offset3d, 1);
  EXPECT_EQ(root->offset3d[0], 5);

  ixa_object *scaled = Construct(ixa_geom_matrix_construct, "Matrix", {IntArg(2), IntArg(0), IntArg(0), IntArg(3)});
  Set(ixa_geom_transform_set, t, "matrix", Ref(scaled));
  EXPECT_EQ(root->matrix[5], 3);
  // Setting the matrix also brings the object's own scale into line: d = 3 gives a yscale of 3.
  EXPECT_FLOAT_EQ(root->yscale, 3);
  ixa_variant null_value = {};
  ixa_variant_set_null(&null_value);
  // Null for matrix puts the object into 3D mode, after which its 2D matrix reads as null.
  Set(ixa_geom_transform_set, t, "matrix", null_value);
  EXPECT_TRUE(root->display_flags & IXA_DISPLAY_3D);
  Run(ixa_geom_transform_get, t, "matrix");
  EXPECT_EQ(last_object, nullptr);
  host.clear();
  Set(ixa_geom_transform_set, t, "matrix3D", IntArg(1));
  EXPECT_TRUE(host.logged(1, "set Transform_W.matrix3D data is not Matrix3D_W("));
}

TEST_F(GeomTransformTest, ColourTransformIsCopied) {
  LoadCurrent();
  ixa_play_work *root = Root();
  ixa_object *t = Hold(ixa_geom_new_transform(&root->header));
  ixa_object *c = Construct(ixa_geom_color_transform_construct, "ColorTransform", {DoubleArg(0.5)});
  Set(ixa_geom_transform_set, t, "colorTransform", Ref(c));
  EXPECT_EQ(root->cxform[0], 0.5f);
  EXPECT_TRUE(root->display_flags & IXA_DISPLAY_CXFORM);
  Run(ixa_geom_transform_get, t, "colorTransform");
  ASSERT_NE(last_object, nullptr);
  EXPECT_NE(last_object, c);
  // The getter hands out a new object, so writing to it must not reach root, whose multiplier
  // stays 0.5.
  ixa_geom_color_transform_data(last_object)->mult[0] = 0.25f;
  EXPECT_EQ(root->cxform[0], 0.5f);

  ixa_play_work *child = ixa_play_work_add_child_by_depth(root, 1);
  ASSERT_NE(child, nullptr);
  ixa_object *ct = Hold(ixa_geom_new_transform(&child->header));
  Set(ixa_geom_transform_set, ct, "colorTransform", Ref(c));
  Run(ixa_geom_transform_get, ct, "concatenatedColorTransform");
  // The child's 0.5 is multiplied by its parent's 0.5, giving 0.25.
  EXPECT_FLOAT_EQ(ixa_geom_color_transform_data(last_object)->mult[0], 0.25f);
  EXPECT_EQ(Run(ixa_geom_transform_get, ct, "perspectiveProjection"), 0);
  EXPECT_EQ(last_tag, IXA_TAG_POINTER);
}

// A movie's root has a projection of its stage's size; other objects hold
// one only when a script gives it to them.
TEST_F(GeomTransformTest, PerspectiveProjectionOfRootsAndOthers) {
  LoadCurrent(500, 500);
  ixa_play_work *root = Root();
  ixa_object *t = Hold(ixa_geom_new_transform(&root->header));
  EXPECT_EQ(Run(ixa_geom_transform_get, t, "perspectiveProjection"), 0);
  ixa_object *p = last_object;
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(GetNumber(ixa_geom_projection_get, p, "fieldOfView"), 55, 1e-4);
  EXPECT_NEAR(GetNumber(ixa_geom_projection_get, p, "focalLength"), 480.25, 0.01);
  Run(ixa_geom_transform_get, t, "perspectiveProjection");
  EXPECT_EQ(last_object, p) << "the root keeps the one it was given";

  ixa_play_work *child = ixa_play_work_add_child_by_depth(root, 1);
  ASSERT_NE(child, nullptr);
  ixa_object *ct = Hold(ixa_geom_new_transform(&child->header));
  Run(ixa_geom_transform_get, ct, "perspectiveProjection");
  EXPECT_EQ(last_object, nullptr);
  // A 100 x 100 projection at 90 degrees, given to the child, takes the
  // stage's size: the focal length is half the stage's width.
  ixa_object *given = Construct(ixa_geom_projection_construct, "PerspectiveProjection");
  // At 90 degrees a width of 100 would give a focal length of 50, so the 250 read below shows the
  // 500 wide stage being used.
  ixa_geom_projection_data(given)->width = 100;
  Set(ixa_geom_projection_set, given, "fieldOfView", IntArg(90));
  Set(ixa_geom_transform_set, ct, "perspectiveProjection", Ref(given));
  Run(ixa_geom_transform_get, ct, "perspectiveProjection");
  EXPECT_EQ(last_object, given);
  EXPECT_NEAR(GetNumber(ixa_geom_projection_get, given, "focalLength"), 250, 0.01);

  ixa_variant null_value = {};
  ixa_variant_set_null(&null_value);
  Set(ixa_geom_transform_set, ct, "perspectiveProjection", null_value);
  Run(ixa_geom_transform_get, ct, "perspectiveProjection");
  EXPECT_EQ(last_object, nullptr) << "null takes it away";
  // Moved away from the default, so that reading 55 afterwards cannot come from the old
  // projection.
  Set(ixa_geom_projection_set, p, "fieldOfView", IntArg(30));
  Set(ixa_geom_transform_set, t, "perspectiveProjection", null_value);
  Run(ixa_geom_transform_get, t, "perspectiveProjection");
  ASSERT_NE(last_object, nullptr);
  EXPECT_NE(last_object, p) << "null gives a root a fresh default";
  EXPECT_NEAR(GetNumber(ixa_geom_projection_get, last_object, "fieldOfView"), 55, 1e-4);

  host.clear();
  // A value of the wrong type is logged, yet the setter returns 0 and the child stays without a
  // projection.
  EXPECT_EQ(Set(ixa_geom_transform_set, ct, "perspectiveProjection", IntArg(3)), 0);
  EXPECT_TRUE(host.logged(1, "set Transform_W.perspectiveProjection data is not"));
  Run(ixa_geom_transform_get, ct, "perspectiveProjection");
  EXPECT_EQ(last_object, nullptr);
}

TEST_F(GeomTransformTest, PixelBoundsTruncateTheTransformedBounds) {
  LoadCurrent();
  ixa_play_work *root = Root();
  root->host_shape = static_cast<ixa_host_shape *>(ixa_alloc(sizeof(ixa_host_shape)));
  *root->host_shape = {1, {0.5f, 10.75f, -3.5f, 20.25f}};
  root->matrix[0] = 2;  // x doubled, then moved by 0.5
  root->matrix[12] = 0.5f;
  ixa_object *t = Hold(ixa_geom_new_transform(&root->header));
  // x runs from 0.5 * 2 + 0.5 = 1.5 to 10.75 * 2 + 0.5 = 22, which become 1 and 22. Truncation
  // goes toward zero, so -3.5 becomes -3, where rounding down would give -4.
  Run(ixa_geom_transform_get, t, "pixelBounds");
  const ixaRect *r = ixa_geom_rect_data(last_object);
  EXPECT_EQ((std::vector<float>{r->xmin, r->xmax, r->ymin, r->ymax}), (std::vector<float>{1, 22, -3, 20}));
}

TEST_F(GeomTransformTest, StageTransformAnswersAnEmptyPixelBounds) {
  // Without a display object, pixelBounds and colorTransform answer with default objects, matrix
  // fails with -4, and perspectiveProjection succeeds with null.
  ixa_object *t = Hold(ixa_geom_new_transform(nullptr));
  EXPECT_EQ(Run(ixa_geom_transform_get, t, "pixelBounds"), 0);
  const ixaRect *r = ixa_geom_rect_data(last_object);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ((std::vector<float>{r->xmin, r->xmax, r->ymin, r->ymax}), (std::vector<float>{0, 0, 0, 0}));
  Run(ixa_geom_transform_get, t, "colorTransform");
  EXPECT_EQ(ixa_geom_color_transform_data(last_object)->mult[0], 1.0f);
  EXPECT_EQ(Run(ixa_geom_transform_get, t, "matrix"), -4);
  EXPECT_EQ(Run(ixa_geom_transform_get, t, "perspectiveProjection"), 0);
  EXPECT_EQ(last_tag, IXA_TAG_POINTER);
  EXPECT_EQ(last_object, nullptr);
}

TEST_F(GeomTransformTest, ConstructorWantsADisplayObject) {
  ixa_object *p = Construct(ixa_geom_point_construct, "Point");
  // Called directly instead of through Construct, so that the result's tag can be checked: the
  // status is 0 although the result stays undefined.
  NativeCall c("Transform", {Ref(p)});
  EXPECT_EQ(ixa_geom_transform_construct(&c.call), 0);
  EXPECT_EQ(c.result.tag, IXA_TAG_UNDEFINED);
  EXPECT_TRUE(host.logged(1, "construct Transform displayObject is not DisplayObject_W("));
}
