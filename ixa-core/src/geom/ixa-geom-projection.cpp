// PerspectiveProjection: field of view, focal length and centre of a
// perspective record, and the matrix it gives.
#include <math.h>
#include <string.h>

#include "ixa-geom.h"
#include "ixa-heap.h"

static const float kRadiansPerDegree = 6.2831855f * 0.0027777778f;
static const float kDegreesPerRadian = 360.0f * 0.15915494f;

ixa_object *ixa_geom_new_projection(float width, float height) {
  auto *p = (ixaPerspectiveProjection *)ixa_alloc(sizeof(ixaPerspectiveProjection));
  ixa_projection_init(p, width, height);
  return ixa_geom_new_object(IXA_TYPE_PROJECTION, IXA_RECORD_PROJECTION, p, true);
}

ixaPerspectiveProjection *ixa_geom_projection_data(ixa_object *o) {
  return (ixaPerspectiveProjection *)ixa_geom_native_record(o);
}

int32_t ixa_geom_projection_construct(ixa_native_call *call) {
  if (call->argc > 0) ixa_report_new_argc("PerspectiveProjection", call->argc);
  ixa_geom_set_result(call->result, ixa_geom_new_projection(500.0f, 500.0f));
  return 0;
}

int32_t ixa_geom_projection_get(ixa_object *o, ixa_native_call *call) {
  const ixaPerspectiveProjection *p = ixa_geom_projection_data(o);
  if (ixa_geom_named(call, "focalLength")) ixa_variant_set_float(call->result, p->focal);
  else if (ixa_geom_named(call, "fieldOfView")) ixa_variant_set_float(call->result, p->fov * kDegreesPerRadian);
  else if (ixa_geom_named(call, "projectionCenter")) ixa_geom_set_point_result(call->result, p->cx, p->cy);
  else return -4;
  return 0;
}

// The engine's factor for the centre; this engine keeps no scale of its
// own between script and stage coordinates.
static const float kCentreScale = 1.0f;

int32_t ixa_geom_projection_set(ixa_object *o, ixa_native_call *call) {
  ixaPerspectiveProjection *p = ixa_geom_projection_data(o);
  if (ixa_geom_named(call, "focalLength")) {
    p->focal = ixa_variant_get_fv(call->result);
    ixa_projection_update_fov(p);
  } else if (ixa_geom_named(call, "fieldOfView")) {
    p->fov = ixa_variant_get_fv(call->result) * kRadiansPerDegree;
    ixa_projection_update_focal(p);
  } else if (ixa_geom_named(call, "projectionCenter")) {
    const float *centre = ixa_geom_point_of(call->result);
    if (!centre) ixa_geom_report_set(o, call, IXA_TYPE_POINT);
    else p->cx = centre[0] * kCentreScale, p->cy = centre[1] * kCentreScale;
  } else {
    return -4;
  }
  return 0;
}

static int32_t to_matrix3d(ixa_object *o, ixa_native_call *call) {
  float m[16] = {};
  m[0] = m[5] = ixa_geom_projection_data(o)->focal;
  m[10] = m[11] = 1.0f;
  ixa_object *result = ixa_geom_new_matrix3d(nullptr);
  ixa_geom_matrix3d_copy_in(result, m);
  ixa_geom_set_result(call->result, result);
  return 0;
}

static const ixa_geom_method kMethods[] = {{"toMatrix3D", 0, 0, to_matrix3d}};

int32_t ixa_geom_projection_call(ixa_object *o, ixa_native_call *call) {
  return ixa_geom_dispatch(kMethods, 1, "PerspectiveProjection", o, call);
}
