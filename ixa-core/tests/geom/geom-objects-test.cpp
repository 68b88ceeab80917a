/*
 * Writes values into geometry objects through their C functions and reads them back, with one read
 * going through a getter handler and the init functions taking their arguments from a NativeCall.
 */
#include <gtest/gtest.h>

#include "geom-fixture.h"
#include "ixa-geom-objects.h"

class GeomObjectsTest : public GeomTest {};

TEST_F(GeomObjectsTest, ValuesInAndOut) {
  ixa_object *p = Hold(ixa_point_new());
  const float xy[2] = {1.5f, -2};
  ixa_point_set(p, xy);
  float out[6] = {};
  ixa_point_get(p, out);
  EXPECT_EQ((std::vector<float>{out[0], out[1]}), (std::vector<float>{1.5f, -2}));
  EXPECT_EQ(p->type, IXA_TYPE_POINT);

  ixa_object *r = Hold(ixa_rectangle_new());
  const float edges[4] = {1, 2, 3, 4};
  ixa_rectangle_set(r, edges);
  // The edges are xmin, xmax, ymin, ymax, so the height is 4 - 3 = 1.
  Run(ixa_geom_rect_get, r, "height");
  EXPECT_EQ(last_number, 1);
  ixa_rectangle_get(r, out);
  EXPECT_EQ(out[3], 4);

  ixa_object *m = Hold(ixa_matrix_new());
  {
    NativeCall c("Matrix", {IntArg(2), IntArg(3)});
    ixa_matrix_init(m, &c.call);
  }
  ixa_matrix_object_get(out, m);
  // The two arguments replace a and b; the entries without an argument keep their identity values.
  EXPECT_EQ((std::vector<float>(out, out + 6)), (std::vector<float>{2, 3, 0, 1, 0, 0}));

  ixa_object *m3 = Hold(ixa_matrix3d_new());
  EXPECT_EQ(ixa_matrix3d_raw(m3)[15], 1);
  ixa_object *v = Hold(ixa_vector3d_new());
  {
    NativeCall c("Vector3D", {IntArg(1), IntArg(2), IntArg(3), IntArg(4)});
    ixa_vector3d_init(v, &c.call);
  }
  EXPECT_EQ(ixa_vector3d_values(v)[3], 4);
  ixa_object *c = Hold(ixa_colortransform_new());
  {
    NativeCall call("ColorTransform", {DoubleArg(0.5)});
    ixa_colortransform_init(c, &call.call);
  }
  EXPECT_EQ(ixa_geom_color_transform_data(c)->mult[0], 0.5f);
}
