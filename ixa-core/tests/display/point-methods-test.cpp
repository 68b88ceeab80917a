// localToGlobal and globalToLocal of a turned child, flat and lifted off
// the stage plane, and an argument that is not a Point.
#include <math.h>

#include "ixa-call-fixture.h"
#include "ixa-geom-objects.h"
#include "ixa-geom.h"
#include "ixa-play-fixture.h"
#include "ixa-point-methods.h"
#include "ixa-projection.h"

namespace {

class PointMethodsTest : public IxaPlayFixture {
 protected:
  // A child at (200, 100) turned by 90 degrees.
  void SetUp() override {
    IxaPlayFixture::SetUp();
    LoadCurrent(400, 300);
    w = ixa_play_work_add_child_by_depth(Root(), 1);
    ixa_play_work_set_position(w, 0, 200);
    ixa_play_work_set_position(w, 1, 100);
    ixa_play_work_set_rotation_degrees(w, 90);
  }
  // The answer of a Point method as (x, y).
  std::vector<float> Call(const char *method, float x, float y) { return Answer(method, PointArg(x, y), IXA_TYPE_POINT); }
  static ixa_variant Vector(float x, float y, float z) {
    ixa_object *o = ixa_vector3d_new();
    float *v = ixa_vector3d_values(o);
    v[0] = x, v[1] = y, v[2] = z;
    ixa_variant out = {};
    ixa_geom_set_result(&out, o);
    return out;
  }
  // x and y of the answer to a call with one argument.
  std::vector<float> Answer(const char *method, ixa_variant arg, int16_t type) {
    NativeCall call(method, {arg});
    EXPECT_EQ(ixa_play_work_point_method(w, &call.call), 0) << method;
    EXPECT_EQ(call.result.sub, type) << method;
    if (call.result.sub != type) return {NAN, NAN};
    auto *o = static_cast<ixa_object *>(ixa_variant_get_object(&call.result));
    float xy[2];
    if (type == IXA_TYPE_POINT) ixa_point_get(o, xy);
    else xy[0] = ixa_vector3d_values(o)[0], xy[1] = ixa_vector3d_values(o)[1];
    return {xy[0], xy[1]};
  }
  ixa_play_work *w = nullptr;
};

TEST_F(PointMethodsTest, FlatPointsGoThroughTheWorldMatrixBothWays) {
  const struct {
    const char *method;
    float x, y, to_x, to_y;
  } cases[] = {{"localToGlobal", 10, 0, 200, 110},
               {"localToGlobal", 0, 10, 190, 100},
               {"globalToLocal", 200, 110, 10, 0},
               {"globalToLocal", 190, 100, 0, 10}};
  for (const auto &c : cases) {
    std::vector<float> out = Call(c.method, c.x, c.y);
    EXPECT_NEAR(out[0], c.to_x, 1e-3) << c.method << " " << c.x << "," << c.y;
    EXPECT_NEAR(out[1], c.to_y, 1e-3) << c.method << " " << c.x << "," << c.y;
  }
}

// Lifted towards or away from the viewer, a point is drawn nearer to or
// further from the projection centre and globalToLocal finds it again.
TEST_F(PointMethodsTest, LiftedPointsAreProjectedAndFoundAgain) {
  for (float z : {-60.0f, 80.0f}) {
    ixa_play_work_set_position(w, 2, z);
    std::vector<float> global = Call("localToGlobal", 30, -20);
    EXPECT_FALSE(fabsf(global[0] - 220) < 1e-2 && fabsf(global[1] - 130) < 1e-2) << "projected at z " << z;
    std::vector<float> local = Call("globalToLocal", global[0], global[1]);
    EXPECT_NEAR(local[0], 30, 1e-2) << "z " << z;
    EXPECT_NEAR(local[1], -20, 1e-2) << "z " << z;
  }
}

// A vector's depth is projected: further away is nearer the centre.
TEST_F(PointMethodsTest, TheThreeDimensionalFormsTakeAndGiveVectors) {
  std::vector<float> flat = Answer("local3DToGlobal", Vector(30, -20, 0), IXA_TYPE_POINT);
  EXPECT_NEAR(flat[0], 220, 1e-3);
  EXPECT_NEAR(flat[1], 130, 1e-3);
  ixaPerspectiveProjection p = {};
  ixa_projection_of_layer(&p);
  std::vector<float> far = Answer("local3DToGlobal", Vector(30, -20, 100), IXA_TYPE_POINT);
  EXPECT_LT(fabsf(far[0] - p.cx), fabsf(220 - p.cx));
  EXPECT_LT(fabsf(far[1] - p.cy), fabsf(130 - p.cy));
  std::vector<float> back = Answer("globalToLocal3D", PointArg(220, 130), IXA_TYPE_VECTOR3D);
  EXPECT_NEAR(back[0], 30, 1e-3);
  EXPECT_NEAR(back[1], -20, 1e-3);
  NativeCall wrong("local3DToGlobal", {PointArg(1, 2)});
  EXPECT_EQ(ixa_play_work_point_method(w, &wrong.call), 0);
  EXPECT_EQ(wrong.result.tag, IXA_TAG_UNDEFINED) << "a Point is not a Vector3D";
}

TEST_F(PointMethodsTest, OnlyPointsAreTaken) {
  NativeCall call("localToGlobal", {IntArg(4)});
  EXPECT_EQ(ixa_play_work_point_method(w, &call.call), 0);
  EXPECT_EQ(call.result.tag, IXA_TAG_UNDEFINED) << "nothing is answered";
  EXPECT_TRUE(host.logged(1, "DisplayObject.localToGlobal point value(")) << "the class is reported";
  NativeCall other("getBounds");
  EXPECT_EQ(ixa_play_work_point_method(w, &other.call), -4);
}

}  // namespace
