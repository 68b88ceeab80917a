// Point: x and y kept inline in the slot-0 value, its members, methods and
// the static distance, interpolate and polar.
#include <math.h>
#include <string.h>

#include "ixa-class-methods.h"
#include "ixa-geom.h"
#include "ixa-script.h"

static const int32_t kPointClass = (int32_t)IXA_TYPE_POINT + IXA_CLASS_OFFSET;

ixa_object *ixa_geom_new_point(void) {
  ixa_object *o = ixa_object_new(IXA_TYPE_POINT);
  ixa_object_slot_set_point(o, 0);
  return o;
}

float *ixa_geom_point_data(ixa_object *o) {
  if (!o || o->member_count < 1 || o->members[0].value.tag != IXA_TAG_POINT) return nullptr;
  return (float *)&o->members[0].value.v;
}

float *ixa_geom_point_of(const ixa_variant *value) {
  return ixa_geom_point_data(ixa_geom_object_of(value, IXA_TYPE_POINT));
}

void ixa_geom_point_copy_out(ixa_object *o, ixaPoint *out) { memcpy(out, ixa_geom_point_data(o), sizeof *out); }

void ixa_geom_point_copy_in(ixa_object *o, const ixaPoint *in) { memcpy(ixa_geom_point_data(o), in, sizeof *in); }

void ixa_geom_set_point_result(ixa_variant *result, float x, float y) {
  ixa_object *o = ixa_geom_new_point();
  float *p = ixa_geom_point_data(o);
  p[0] = x;
  p[1] = y;
  ixa_geom_set_result(result, o);
}

static void set_nan_point(ixa_variant *result) { ixa_geom_set_point_result(result, NAN, NAN); }

void ixa_geom_point_init_args(ixa_object *o, ixa_native_call *call) {
  float *p = ixa_geom_point_data(o);
  p[0] = ixa_geom_arg_float(call, 0, 0.0f);
  p[1] = ixa_geom_arg_float(call, 1, 0.0f);
}

int32_t ixa_geom_point_construct(ixa_native_call *call) {
  return ixa_geom_construct(call, "Point", 2, ixa_geom_new_point(), ixa_geom_point_init_args);
}

static float length_of(float x, float y) {
  float squared = x * x + y * y;
  return squared > 0.0f ? sqrtf(squared) : 0.0f;
}

int32_t ixa_geom_point_get(ixa_object *o, ixa_native_call *call) {
  const float *p = ixa_geom_point_data(o);
  if (ixa_geom_named(call, "x")) ixa_variant_set_float(call->result, p[0]);
  else if (ixa_geom_named(call, "y")) ixa_variant_set_float(call->result, p[1]);
  else if (ixa_geom_named(call, "length")) ixa_variant_set_float(call->result, length_of(p[0], p[1]));
  else return -4;
  return 0;
}

int32_t ixa_geom_point_set(ixa_object *o, ixa_native_call *call) {
  float *p = ixa_geom_point_data(o);
  if (ixa_geom_named(call, "x")) p[0] = ixa_variant_get_fv(call->result);
  else if (ixa_geom_named(call, "y")) p[1] = ixa_variant_get_fv(call->result);
  else return -4;
  return 0;
}

static int32_t to_string(ixa_object *o, ixa_native_call *call) {
  const float *p = ixa_geom_point_data(o);
  ixa_geom_set_text(call->result, "(x=%g, y=%g)", (double)p[0], (double)p[1]);
  return 0;
}

static int32_t clone(ixa_object *o, ixa_native_call *call) {
  const float *p = ixa_geom_point_data(o);
  ixa_geom_set_point_result(call->result, p[0], p[1]);
  return 0;
}

// add and subtract: a missing or wrong argument gives (NaN, NaN), the
// wrong one logged as every other Point method does.
static int32_t add_scaled(ixa_object *o, ixa_native_call *call, float sign) {
  const float *p = ixa_geom_point_data(o);
  const float *q = ixa_geom_point_data(ixa_geom_arg_object(call, 0, IXA_TYPE_POINT, o->type, "point"));
  if (!q) set_nan_point(call->result);
  else ixa_geom_set_point_result(call->result, p[0] + sign * q[0], p[1] + sign * q[1]);
  return 0;
}

static int32_t add(ixa_object *o, ixa_native_call *call) { return add_scaled(o, call, 1.0f); }
static int32_t subtract(ixa_object *o, ixa_native_call *call) { return add_scaled(o, call, -1.0f); }

static int32_t offset(ixa_object *o, ixa_native_call *call) {
  float *p = ixa_geom_point_data(o);
  static const char *const kNames[2] = {"dx", "dy"};
  for (int32_t i = 0; i < 2; i++) {
    float d;
    p[i] = ixa_geom_arg_number(call, i, o->type, kNames[i], &d) ? p[i] + d : NAN;
  }
  return 0;
}

static int32_t equals(ixa_object *o, ixa_native_call *call) {
  const float *p = ixa_geom_point_data(o);
  const float *q =
      ixa_geom_point_data(ixa_geom_arg_object(call, 0, IXA_TYPE_POINT, o->type, "toCompare"));
  ixa_variant_set_boolean(call->result, q && p[0] == q[0] && p[1] == q[1]);
  return 0;
}

static int32_t normalize(ixa_object *o, ixa_native_call *call) {
  float *p = ixa_geom_point_data(o);
  const ixa_variant *arg = ixa_native_call_arg(call, 0);
  if (!arg) return 0;
  float thickness = ixa_variant_get_fv(arg);
  if (!(thickness > 0.0f)) {
    ixa_report_arg_error(ixa_geom_label(o->type), "normalize", "thickness", arg);
    return 0;
  }
  float length = length_of(p[0], p[1]);
  if (length > 0.0f) {
    p[0] = p[0] * thickness / length;
    p[1] = p[1] * thickness / length;
  }
  return 0;
}

static int32_t copy_from(ixa_object *o, ixa_native_call *call) {
  const float *q =
      ixa_geom_point_data(ixa_geom_arg_object(call, 0, IXA_TYPE_POINT, o->type, "sourcePoint"));
  if (q) memcpy(ixa_geom_point_data(o), q, 2 * sizeof(float));
  return 0;
}

static int32_t set_to(ixa_object *o, ixa_native_call *call) {
  if (call->argc >= 2) ixa_geom_point_init_args(o, call);
  return 0;
}

static const ixa_geom_method kMethods[] = {
    {"toString", 0, 0, to_string}, {"clone", 0, 0, clone},         {"add", 1, 1, add},
    {"subtract", 1, 1, subtract},  {"offset", 2, 2, offset},       {"equals", 1, 1, equals},
    {"normalize", 1, 1, normalize}, {"copyFrom", 1, 1, copy_from}, {"setTo", 2, 2, set_to},
};

int32_t ixa_geom_point_call(ixa_object *o, ixa_native_call *call) {
  return ixa_geom_dispatch(kMethods, sizeof kMethods / sizeof kMethods[0], "point_W", o, call);
}

static const char *const kStatics[] = {"distance", "interpolate", "polar"};

int32_t ixa_geom_point_static(ixa_native_call *call) {
  for (const char *name : kStatics) {
    if (!ixa_geom_named(call, name)) continue;
    ixa_native_method_value(call->result, kPointClass, ixa_script_name_id(name));
    return 0;
  }
  return -4;
}

static const float *static_point(ixa_native_call *call, int32_t i, const char *argument) {
  return ixa_geom_point_data(ixa_geom_arg_object(call, i, IXA_TYPE_POINT, kPointClass, argument));
}

static int32_t distance(ixa_object *, ixa_native_call *call) {
  const float *p1 = static_point(call, 0, "p1");
  const float *p2 = static_point(call, 1, "p2");
  float dx = p1 && p2 ? p1[0] - p2[0] : NAN;
  float dy = p1 && p2 ? p1[1] - p2[1] : NAN;
  ixa_variant_set_float(call->result, sqrtf(dx * dx + dy * dy));
  return 0;
}

static int32_t interpolate(ixa_object *, ixa_native_call *call) {
  const float *p1 = static_point(call, 0, "p1");
  const float *p2 = static_point(call, 1, "p2");
  float f;
  bool have_f = ixa_geom_arg_number(call, 2, kPointClass, "f", &f);
  if (!p1 || !p2 || !have_f) set_nan_point(call->result);
  else ixa_geom_set_point_result(call->result, p2[0] + (p1[0] - p2[0]) * f, p2[1] + (p1[1] - p2[1]) * f);
  return 0;
}

static int32_t polar(ixa_object *, ixa_native_call *call) {
  if (call->argc < 2) {
    ixa_geom_set_point_result(call->result, 1.0f, 0.0f);
    return 0;
  }
  float length, angle;
  bool have_length = ixa_geom_arg_number(call, 0, kPointClass, "len", &length);
  bool have_angle = ixa_geom_arg_number(call, 1, kPointClass, "angle", &angle);
  if (!have_length || !have_angle) set_nan_point(call->result);
  else ixa_geom_set_point_result(call->result, length * cosf(angle), length * sinf(angle));
  return 0;
}

static const ixa_geom_method kStaticMethods[] = {
    {"distance", 2, 2, distance}, {"interpolate", 3, 3, interpolate}, {"polar", 2, 2, polar}};

int32_t ixa_geom_point_call_static(ixa_native_call *call) {
  return ixa_geom_dispatch(kStaticMethods, sizeof kStaticMethods / sizeof kStaticMethods[0],
                           "point_C", nullptr, call);
}
