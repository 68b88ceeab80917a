/*
 * Checks Vector3D arithmetic, comparisons and static members, plus the Orientation3D constants,
 * through the native entry points. The main thread is the fourth component: add and setTo write w,
 * while length, dot and cross products and scaling leave it out. Results come back in the shared
 * last_ fields and are compared as four floats. Bad input is expected as NaN, an unwritten result
 * or a report.
 */
#include <gtest/gtest.h>

#include "geom-fixture.h"

class GeomVector3DTest : public GeomTest {
 protected:
  ixa_object *NewVector(double x, double y, double z, double w = 0) {
    return Construct(ixa_geom_vector3d_construct, "Vector3D",
                     {DoubleArg(x), DoubleArg(y), DoubleArg(z), DoubleArg(w)});
  }
  // The vectors are compared with exact equality, which works because the expected components are
  // small whole numbers. A NaN would never match, so it needs isnan.
  static std::vector<float> Of(ixa_object *o) {
    const ixaPoint4 *v = ixa_geom_vector3d_data(o);
    return {v->x, v->y, v->z, v->w};
  }
};

TEST_F(GeomVector3DTest, ArithmeticKeepsOrIgnoresW) {
  ixa_object *v = NewVector(1, 2, 3, 4);
  Run(ixa_geom_vector3d_call, v, "add", {Ref(NewVector(1, 1, 1, 1))});
  EXPECT_EQ(Of(last_object), (std::vector<float>{2, 3, 4, 5}));
  // Only x, y and z count: 1 + 4 + 9 = 14. Including w would add 16.
  EXPECT_NEAR(GetNumber(ixa_geom_vector3d_get, v, "length"), sqrt(14.0), 1e-6);
  EXPECT_DOUBLE_EQ(GetNumber(ixa_geom_vector3d_get, v, "lengthSquared"), 14);
  // (2 * 1 - 3 * 0, 3 * 0 - 1 * 1, 1 * 0 - 2 * 0) = (2, -1, 0). The result's w is 0, whatever the
  // 4 and 9 of the inputs.
  Run(ixa_geom_vector3d_call, v, "crossProduct", {Ref(NewVector(0, 0, 1, 9))});
  EXPECT_EQ(Of(last_object), (std::vector<float>{2, -1, 0, 0}));
  Run(ixa_geom_vector3d_call, v, "dotProduct", {Ref(NewVector(1, 1, 1, 9))});
  EXPECT_DOUBLE_EQ(last_number, 6);
  Run(ixa_geom_vector3d_call, v, "toString");
  EXPECT_EQ(last_text, "Vector3D(1, 2, 3)");

  ixa_object *p = NewVector(2, 4, 6, 2);
  // Divides x, y and z by w, here 2, and leaves w itself at 2 instead of resetting it to 1.
  Run(ixa_geom_vector3d_call, p, "project");
  EXPECT_EQ(Of(p), (std::vector<float>{1, 2, 3, 2}));
  Run(ixa_geom_vector3d_call, p, "negate");
  Run(ixa_geom_vector3d_call, p, "scaleBy", {IntArg(2)});
  EXPECT_EQ(Of(p), (std::vector<float>{-2, -4, -6, 2}));
  host.clear();
  // A number in place of a vector turns even w into NaN, so a bad argument is not skipped.
  Run(ixa_geom_vector3d_call, p, "incrementBy", {IntArg(1)});
  EXPECT_TRUE(isnan(Of(p)[3]));
  EXPECT_TRUE(host.logged(1, "Vector3D_W.incrementBy a is not Vector3D_W("));
}

TEST_F(GeomVector3DTest, Comparisons) {
  ixa_object *v = NewVector(1, 2, 3, 4);
  // The extra values are the tolerance, for nearEquals, and then a flag that brings w into the
  // comparison. Without the flag 4 and 5 in w still count as equal; with it, 9 against 4 is far
  // outside 0.1.
  struct Case {
    const char *method;
    std::vector<float> other;
    std::vector<double> extra;
    bool want;
  } cases[] = {
      {"equals", {1, 2, 3, 5}, {}, true},
      {"equals", {1, 2, 3, 5}, {1}, false},
      {"nearEquals", {1.5f, 2, 3, 4}, {0.5}, false},  // strictly below the tolerance
      {"nearEquals", {1.5f, 2, 3, 4}, {0.6}, true},
      {"nearEquals", {1, 2, 3, 9}, {0.1, 1}, false},
  };
  for (const Case &c : cases) {
    std::vector<ixa_variant> args = {Ref(NewVector(c.other[0], c.other[1], c.other[2], c.other[3]))};
    for (double d : c.extra) args.push_back(DoubleArg(d));
    Run(ixa_geom_vector3d_call, v, c.method, args);
    EXPECT_EQ(last_bool, c.want) << c.method << " " << c.extra.size();
  }
  Run(ixa_geom_vector3d_call, v, "equals");
  EXPECT_EQ(last_text, "<untouched>");
  host.clear();
  // The fourth number is reported as one too many, yet it is still stored in w.
  Run(ixa_geom_vector3d_call, v, "setTo", {IntArg(5), IntArg(6), IntArg(7), IntArg(8)});
  EXPECT_EQ(Of(v), (std::vector<float>{5, 6, 7, 8}));
  EXPECT_TRUE(host.logged(1, "callMethod at Vector3D_W [setTo:"));
}

TEST_F(GeomVector3DTest, StaticsAndOrientation) {
  RunStatic(ixa_geom_vector3d_static, "X_AXIS", {});
  // Kept to show that each read of the axis makes a separate object, so callers don't share one
  // vector.
  ixa_object *first = last_object;
  RunStatic(ixa_geom_vector3d_static, "X_AXIS", {});
  EXPECT_NE(first, last_object);
  EXPECT_EQ(Of(last_object), (std::vector<float>{1, 0, 0, 0}));
  // sqrt(4 + 9 + 36) = 7.
  RunStatic(ixa_geom_vector3d_call_static, "distance", {Ref(NewVector(0, 0, 0)), Ref(NewVector(2, 3, 6))});
  EXPECT_DOUBLE_EQ(last_number, 7);
  RunStatic(ixa_geom_vector3d_call_static, "angleBetween",
            {Ref(NewVector(1, 0, 0)), Ref(NewVector(0, 5, 0))});
  EXPECT_NEAR(last_number, M_PI / 2, 1e-6);
  // A zero vector has no direction, so the angle is NaN and not 0.
  RunStatic(ixa_geom_vector3d_call_static, "angleBetween", {Ref(NewVector(0, 0, 0)), Ref(NewVector(0, 5, 0))});
  EXPECT_TRUE(isnan(last_number));
  RunStatic(ixa_geom_vector3d_call_static, "distance", {Ref(NewVector(0, 0, 0))});
  EXPECT_TRUE(isnan(last_number));

  RunStatic(ixa_geom_orientation3d_static, "EULER_ANGLES", {});
  EXPECT_EQ(last_text, "eulerAngles");
  EXPECT_EQ(RunStatic(ixa_geom_orientation3d_static, "ROLL", {}), -4);
}
