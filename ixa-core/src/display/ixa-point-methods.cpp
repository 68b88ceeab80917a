// localToGlobal and globalToLocal: the world matrix one way, its inverse
// the other, and the stage perspective for points off the z = 0 plane.
#include "ixa-point-methods.h"

#include <math.h>

#include "ixa-geom-objects.h"
#include "ixa-geom.h"
#include "ixa-m44.h"
#include "ixa-projection.h"

// Converts one point per call between an object's own space and the stage.
// ixa_play_work_point_method picks the direction and the argument class from the member id,
// fetches the world matrix, and passes the converted x and y to answer(). Both directions skip the
// perspective when the depth they compute is under kFlat. Off that plane, going to the stage is a
// projection, while coming back needs a small equation system, because one stage point corresponds
// to a whole line in space.
static const char kClass[] = "DisplayObject";
static const float kFlat = 1e-7f;

typedef struct perspective {
  float f, cx, cy;
} perspective;

static perspective stage_perspective(void) {
  ixaPerspectiveProjection p = {};
  ixa_projection_of_layer(&p);
  return {p.focal, p.cx, p.cy};
}

static void to_global(float *out, const float *world, const float *local) {
  const float p[4] = {local[0], local[1], local[2], 1};
  float q[4];
  ixa_m44_transform_point(q, world, p);
  out[0] = q[0], out[1] = q[1];
  // A point at depth 0 projects onto itself, so the transformed x and y stand. Otherwise the
  // distance from the centre shrinks by f / (z + f): with f 500, cx 100, x 200 and z 500, x
  // becomes 100 * 500 / 1000 + 100 = 150.
  if (fabsf(q[2]) < kFlat) return;
  perspective s = stage_perspective();
  out[0] = (q[0] - s.cx) * s.f / (q[2] + s.f) + s.cx;
  out[1] = (q[1] - s.cy) * s.f / (q[2] + s.f) + s.cy;
}

// The point (u, v) on the object's z = 0 plane that projects onto the
// global point: two linear equations in u and v.
static bool solve_on_plane(float *out, const float *m, const float *global) {
  perspective s = stage_perspective();
  double px = global[0] - s.cx, py = global[1] - s.cy, f = s.f;
  double a11 = m[0] * f - px * m[2], a12 = m[4] * f - px * m[6];
  double a21 = m[1] * f - py * m[2], a22 = m[5] * f - py * m[6];
  double b1 = px * (m[14] + f) - (m[12] - s.cx) * f, b2 = py * (m[14] + f) - (m[13] - s.cy) * f;
  double det = a11 * a22 - a12 * a21;
  // Parallel equations have no single solution. out is then left untouched, so to_local keeps the
  // x and y it got from the inverse matrix.
  if (fabs(det) < 1e-12) return false;
  out[0] = (float)((b1 * a22 - a12 * b2) / det);
  out[1] = (float)((a11 * b2 - b1 * a21) / det);
  return true;
}

static void to_local(float *out, const float *world, const float *global) {
  alignas(16) float inverse[16];
  ixa_m44_inverse(inverse, world);
  const float p[4] = {global[0], global[1], 0, 1};
  float q[4];
  ixa_m44_transform_point(q, inverse, p);
  out[0] = q[0], out[1] = q[1];
  // The inverse was given stage depth 0. A local z other than 0 means that this stage point is not
  // on the object's plane, so u and v are solved from the projection instead.
  if (fabsf(q[2]) >= kFlat) solve_on_plane(out, world, global);
}

// The argument's x, y (and z of a Vector3D), or false for another class.
static bool argument_point(float *out, const ixa_variant *arg, int16_t type) {
  bool reference = arg && (arg->tag == IXA_TAG_POINTER || arg->tag == IXA_TAG_OBJECT);
  ixa_object *o = reference ? static_cast<ixa_object *>(ixa_variant_get_object(arg)) : nullptr;
  if (!o || arg->sub != type) return false;
  out[2] = 0;
  if (type == IXA_TYPE_POINT) ixa_point_get(o, out);
  else for (int32_t i = 0; i < 3; i++) out[i] = ixa_vector3d_values(o)[i];
  return true;
}

static void answer(ixa_variant *result, const float *xy, bool as_vector) {
  ixa_object *o = as_vector ? ixa_vector3d_new() : ixa_point_new();
  // Just x and y are written; z stays as ixa_vector3d_new left it.
  if (as_vector) ixa_vector3d_values(o)[0] = xy[0], ixa_vector3d_values(o)[1] = xy[1];
  else ixa_point_set(o, xy);
  ixa_geom_set_result(result, o);
}

int32_t ixa_play_work_point_method(ixa_play_work *w, ixa_native_call *call) {
  int32_t id = call->name_id;
  bool to_stage = id == IXA_METHOD_LOCAL_TO_GLOBAL || id == IXA_METHOD_LOCAL_3D_TO_GLOBAL;
  // The id is tested before anything is reported or computed, so a caller can try other members
  // after -4.
  if (!to_stage && id != IXA_METHOD_GLOBAL_TO_LOCAL && id != IXA_METHOD_GLOBAL_TO_LOCAL_3D) return -4;
  if (call->argc != 1) ixa_report_method_argc_of(kClass, call);
  const ixa_variant *arg = ixa_native_call_arg(call, 0);
  float in[3], out[2];
  if (!argument_point(in, arg, id == IXA_METHOD_LOCAL_3D_TO_GLOBAL ? IXA_TYPE_VECTOR3D : IXA_TYPE_POINT)) {
    ixa_report_arg_unknown_type(kClass, ixa_native_call_member(call), "point", arg);
    return 0;
  }
  alignas(16) float world[16];
  ixa_play_work_world_matrix(world, w, -1, false);
  if (to_stage) to_global(out, world, in);
  else to_local(out, world, in);
  answer(call->result, out, id == IXA_METHOD_GLOBAL_TO_LOCAL_3D);
  return 0;
}
