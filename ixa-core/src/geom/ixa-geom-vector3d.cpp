// Vector3D: an ixaPoint4 record, its members, methods, the axis constants
// and the static distance and angleBetween; Orientation3D's constants.
#include <math.h>
#include <string.h>

#include "ixa-class-methods.h"
#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-script.h"

// Script access to a vector held as one ixaPoint4 record of four floats x, y, z and w. Reads and
// writes of members find the component by name, while method calls go through kMethods and
// ixa_geom_dispatch to small handlers that read argument 0, work on the record and fill
// call->result. Static members are first read as values by ixa_geom_vector3d_static, and static
// calls run from kStaticMethods without an instance, using this class id where an object type
// would label a report. Entry points that look up a member return -4 when the name is not theirs.
static const int32_t kVectorClass = (int32_t)IXA_TYPE_VECTOR3D + IXA_CLASS_OFFSET;

// The record is zeroed so that components no argument fills read as 0: one argument 5 gives (5, 0,
// 0, 0). The object owns the record.
ixa_object *ixa_geom_new_vector3d(void) {
  auto *v = (ixaPoint4 *)ixa_alloc16();
  memset(v, 0, sizeof *v);
  return ixa_geom_new_object(IXA_TYPE_VECTOR3D, IXA_RECORD_POINT4, v, true);
}

ixaPoint4 *ixa_geom_vector3d_data(ixa_object *o) { return (ixaPoint4 *)ixa_geom_native_record(o); }

// Null when the value is no Vector3D, because the null object passes straight through to a null
// record.
ixaPoint4 *ixa_geom_vector3d_of(const ixa_variant *value) {
  return ixa_geom_vector3d_data(ixa_geom_object_of(value, IXA_TYPE_VECTOR3D));
}

// Copies *v into a new object before the old result is released, so v may be a local, a constant
// axis or another object's record.
void ixa_geom_set_vector3d_result(ixa_variant *result, const ixaPoint4 *v) {
  ixa_object *o = ixa_geom_new_vector3d();
  *ixa_geom_vector3d_data(o) = *v;
  ixa_geom_set_result(result, o);
}

// Relies on x, y, z and w lying next to each other as floats in ixaPoint4; i must be 0 to 3.
static float *component(ixaPoint4 *v, int32_t i) { return &v->x + i; }

void ixa_geom_vector3d_init_args(ixa_object *o, ixa_native_call *call) {
  ixaPoint4 *v = ixa_geom_vector3d_data(o);
  // Stopping at argc leaves the components without an argument as they were, which setTo needs to
  // keep w.
  for (int32_t i = 0; i < 4 && i < call->argc; i++) *component(v, i) = ixa_geom_arg_float(call, i, NAN);
}

int32_t ixa_geom_vector3d_construct(ixa_native_call *call) {
  return ixa_geom_construct(call, "Vector3D", 4, ixa_geom_new_vector3d(), ixa_geom_vector3d_init_args);
}

// Leaves w out, so length, normalize, distance and angleBetween all ignore it.
static float length_squared(const ixaPoint4 *v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

static const char *const kComponents[4] = {"x", "y", "z", "w"};

static int32_t component_index(const ixa_native_call *call) {
  for (int32_t i = 0; i < 4; i++)
    if (ixa_geom_named(call, kComponents[i])) return i;
  return -1;
}

int32_t ixa_geom_vector3d_get(ixa_object *o, ixa_native_call *call) {
  ixaPoint4 *v = ixa_geom_vector3d_data(o);
  int32_t i = component_index(call);
  // For (3, 4, 0) this is 25 and length reads 5. A NaN component fails the > 0 test, so length
  // then reads 0 while lengthSquared reads NaN.
  float squared = length_squared(v);
  if (i >= 0) ixa_variant_set_float(call->result, *component(v, i));
  else if (ixa_geom_named(call, "length"))
    ixa_variant_set_float(call->result, squared > 0.0f ? sqrtf(squared) : 0.0f);
  else if (ixa_geom_named(call, "lengthSquared")) ixa_variant_set_float(call->result, squared);
  else return -4;
  return 0;
}

// The value to store arrives in call->result. Only the four components can be written; length and
// lengthSquared get -4 here.
int32_t ixa_geom_vector3d_set(ixa_object *o, ixa_native_call *call) {
  int32_t i = component_index(call);
  if (i < 0) return -4;
  *component(ixa_geom_vector3d_data(o), i) = ixa_variant_get_fv(call->result);
  return 0;
}

// Null for a missing or a wrong argument, of which only the wrong one is logged; callers must test
// it before use.
static ixaPoint4 *vector_arg(ixa_object *o, ixa_native_call *call, const char *argument) {
  return ixa_geom_vector3d_data(ixa_geom_arg_object(call, 0, IXA_TYPE_VECTOR3D, o->type, argument));
}

static int32_t to_string(ixa_object *o, ixa_native_call *call) {
  const ixaPoint4 *v = ixa_geom_vector3d_data(o);
  ixa_geom_set_text(call->result, "Vector3D(%g, %g, %g)", (double)v->x, (double)v->y, (double)v->z);
  return 0;
}

static int32_t clone(ixa_object *o, ixa_native_call *call) {
  ixa_geom_set_vector3d_result(call->result, ixa_geom_vector3d_data(o));
  return 0;
}

// this + sign * a in all four components; NaN everywhere when a is no
// Vector3D.
static ixaPoint4 sum(ixa_object *o, ixa_native_call *call, float sign) {
  const ixaPoint4 *v = ixa_geom_vector3d_data(o);
  const ixaPoint4 *a = vector_arg(o, call, "a");
  if (!a) return ixaPoint4{NAN, NAN, NAN, NAN};
  return ixaPoint4{v->x + sign * a->x, v->y + sign * a->y, v->z + sign * a->z, v->w + sign * a->w};
}

// A new vector results even from a bad argument, with NaN in all four components.
static int32_t add(ixa_object *o, ixa_native_call *call) {
  ixaPoint4 r = sum(o, call, 1.0f);
  ixa_geom_set_vector3d_result(call->result, &r);
  return 0;
}
static int32_t subtract(ixa_object *o, ixa_native_call *call) {
  ixaPoint4 r = sum(o, call, -1.0f);
  ixa_geom_set_vector3d_result(call->result, &r);
  return 0;
}
// Unlike copyFrom, a bad argument does change this vector: sum returns NaNs and they are stored
// over all four components.
static int32_t increment_by(ixa_object *o, ixa_native_call *call) {
  *ixa_geom_vector3d_data(o) = sum(o, call, 1.0f);
  return 0;
}
static int32_t decrement_by(ixa_object *o, ixa_native_call *call) {
  *ixa_geom_vector3d_data(o) = sum(o, call, -1.0f);
  return 0;
}

static float dot(const ixaPoint4 *a, const ixaPoint4 *b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

// With a bad argument call->result is left as it was.
static int32_t dot_product(ixa_object *o, ixa_native_call *call) {
  const ixaPoint4 *a = vector_arg(o, call, "a");
  if (a) ixa_variant_set_float(call->result, dot(ixa_geom_vector3d_data(o), a));
  return 0;
}

static int32_t cross_product(ixa_object *o, ixa_native_call *call) {
  const ixaPoint4 *v = ixa_geom_vector3d_data(o);
  const ixaPoint4 *a = vector_arg(o, call, "a");
  if (!a) return 0;
  // X_AXIS cross Y_AXIS gives (0, 0, 1), as only 1*1 - 0*0 is nonzero. The product's w is 0
  // whatever the inputs hold.
  ixaPoint4 r = {v->y * a->z - v->z * a->y, v->z * a->x - v->x * a->z, v->x * a->y - v->y * a->x, 0.0f};
  ixa_geom_set_vector3d_result(call->result, &r);
  return 0;
}

// equals (exact) and nearEquals (strictly below the tolerance): w only with
// allFour (the argument at `all_four`).
static int32_t compare(ixa_object *o, ixa_native_call *call, bool exact, float tolerance,
                       int32_t all_four) {
  ixaPoint4 *v = ixa_geom_vector3d_data(o);
  ixaPoint4 *a = vector_arg(o, call, "toCompare");
  if (!a) return 0;
  const ixa_variant *flag = ixa_native_call_arg(call, all_four);
  // A missing flag counts as false, so w is then not compared.
  int32_t count = flag && ixa_variant_get_boolean(flag) ? 4 : 3;
  bool same = true;
  for (int32_t i = 0; i < count; i++) {
    // A NaN difference fails both tests, so a vector with NaN in a compared component does not
    // even equal itself; two equal infinities also differ by NaN.
    float difference = *component(v, i) - *component(a, i);
    same = same && (exact ? difference == 0.0f : fabsf(difference) < tolerance);
  }
  ixa_variant_set_boolean(call->result, same);
  return 0;
}

static int32_t equals(ixa_object *o, ixa_native_call *call) { return compare(o, call, true, 0.0f, 1); }
// A missing tolerance becomes NaN and a tolerance of 0 is never undercut, so both give false even
// for identical vectors.
static int32_t near_equals(ixa_object *o, ixa_native_call *call) {
  return compare(o, call, false, ixa_geom_arg_float(call, 1, NAN), 2);
}

static void scale_xyz(ixaPoint4 *v, float s) {
  v->x *= s;
  v->y *= s;
  v->z *= s;
}

static int32_t normalize(ixa_object *o, ixa_native_call *) {
  ixaPoint4 *v = ixa_geom_vector3d_data(o);
  float squared = length_squared(v);
  // A zero vector is left alone, which avoids dividing by 0. (3, 4, 0) is scaled by 1/5 to about
  // (0.6, 0.8, 0), and w stays as it is.
  if (squared != 0.0f) scale_xyz(v, 1.0f / sqrtf(squared));
  return 0;
}

// Divides x, y and z by w but keeps w, so (2, 4, 6) with w 2 becomes (1, 2, 3) and a second call
// halves it again. With w 0 nothing changes.
static int32_t project(ixa_object *o, ixa_native_call *) {
  ixaPoint4 *v = ixa_geom_vector3d_data(o);
  if (v->w != 0.0f) scale_xyz(v, 1.0f / v->w);
  return 0;
}

// A missing factor turns x, y and z into NaN; w is not scaled.
static int32_t scale_by(ixa_object *o, ixa_native_call *call) {
  scale_xyz(ixa_geom_vector3d_data(o), ixa_geom_arg_float(call, 0, NAN));
  return 0;
}

static int32_t negate(ixa_object *o, ixa_native_call *) {
  scale_xyz(ixa_geom_vector3d_data(o), -1.0f);
  return 0;
}

// Copies w too; a bad argument leaves this vector unchanged.
static int32_t copy_from(ixa_object *o, ixa_native_call *call) {
  const ixaPoint4 *a = vector_arg(o, call, "sourceVector3D");
  if (a) *ixa_geom_vector3d_data(o) = *a;
  return 0;
}

// Three arguments leave w alone. A fourth is logged by the dispatcher but still stored in w.
static int32_t set_to(ixa_object *o, ixa_native_call *call) {
  ixa_geom_vector3d_init_args(o, call);
  return 0;
}

// The counts only decide whether a warning is logged. Handlers run with any count, so each one
// must cope with missing arguments.
static const ixa_geom_method kMethods[] = {
    {"toString", 0, 0, to_string},       {"clone", 0, 0, clone},
    {"add", 1, 1, add},                  {"subtract", 1, 1, subtract},
    {"incrementBy", 1, 1, increment_by}, {"decrementBy", 1, 1, decrement_by},
    {"dotProduct", 1, 1, dot_product},   {"crossProduct", 1, 1, cross_product},
    {"equals", 1, 2, equals},            {"nearEquals", 2, 3, near_equals},
    {"normalize", 0, 0, normalize},      {"project", 0, 0, project},
    {"scaleBy", 1, 1, scale_by},         {"negate", 0, 0, negate},
    {"copyFrom", 1, 1, copy_from},       {"setTo", 3, 3, set_to},
};

int32_t ixa_geom_vector3d_call(ixa_object *o, ixa_native_call *call) {
  return ixa_geom_dispatch(kMethods, sizeof kMethods / sizeof kMethods[0], "Vector3D_W", o, call);
}

static const struct {
  const char *name;
  ixaPoint4 value;
} kAxes[] = {{"X_AXIS", {1, 0, 0, 0}}, {"Y_AXIS", {0, 1, 0, 0}}, {"Z_AXIS", {0, 0, 1, 0}}};

// Names listed here can be read as method values; the code that runs is found by the same name in
// kStaticMethods, so a new static needs an entry in both.
static const char *const kStatics[] = {"distance", "angleBetween"};

int32_t ixa_geom_vector3d_static(ixa_native_call *call) {
  for (const auto &axis : kAxes) {
    if (!ixa_geom_named(call, axis.name)) continue;
    // Each read hands out a fresh copy, so a script that changes its X_AXIS does not alter the
    // constant.
    ixa_geom_set_vector3d_result(call->result, &axis.value);
    return 0;
  }
  for (const char *name : kStatics) {
    if (!ixa_geom_named(call, name)) continue;
    // Only a method value naming the class and the method is made; nothing is computed yet.
    ixa_native_method_value(call->result, kVectorClass, ixa_script_name_id(name));
    return 0;
  }
  return -4;
}

// Both arguments Vector3Ds, else false (wrong ones logged) and a NaN result.
static bool static_pair(ixa_native_call *call, const char *first, const char *second,
                        const ixaPoint4 **a, const ixaPoint4 **b) {
  *a = ixa_geom_vector3d_data(ixa_geom_arg_object(call, 0, IXA_TYPE_VECTOR3D, kVectorClass, first));
  *b = ixa_geom_vector3d_data(ixa_geom_arg_object(call, 1, IXA_TYPE_VECTOR3D, kVectorClass, second));
  // Both arguments have been read by now, so two wrong ones give two log entries.
  if (*a && *b) return true;
  ixa_variant_set_float(call->result, NAN);
  return false;
}

static int32_t distance(ixa_object *, ixa_native_call *call) {
  const ixaPoint4 *a, *b;
  if (!static_pair(call, "pt1", "pt2", &a, &b)) return 0;
  // From (1, 2, 3) to (4, 6, 3) the squares add up to 9 + 16 = 25, giving 5.
  ixaPoint4 d = {a->x - b->x, a->y - b->y, a->z - b->z, 0.0f};
  ixa_variant_set_float(call->result, sqrtf(length_squared(&d)));
  return 0;
}

static int32_t angle_between(ixa_object *, ixa_native_call *call) {
  const ixaPoint4 *a, *b;
  if (!static_pair(call, "a", "b", &a, &b)) return 0;
  float la = length_squared(a), lb = length_squared(b);
  float product = la * lb;
  // One square root of the product stands for both lengths. If two tiny lengths multiply to 0, k
  // is 0 and the angle comes out as acos(0), about 1.5708.
  float k = product > 0.0f ? 1.0f / sqrtf(product) : 0.0f;
  // The angle is in radians; a zero-length vector has no direction and gives NaN.
  ixa_variant_set_float(call->result, la != 0.0f && lb != 0.0f ? acosf(dot(a, b) * k) : NAN);
  return 0;
}

static const ixa_geom_method kStaticMethods[] = {{"distance", 2, 2, distance},
                                                 {"angleBetween", 2, 2, angle_between}};

// No instance exists, so the handlers get a null object and must not use it.
int32_t ixa_geom_vector3d_call_static(ixa_native_call *call) {
  return ixa_geom_dispatch(kStaticMethods, sizeof kStaticMethods / sizeof kStaticMethods[0],
                           "vector3D_C", nullptr, call);
}

static const struct {
  const char *name;
  const char *value;
} kOrientations[] = {
    {"AXIS_ANGLE", "axisAngle"}, {"EULER_ANGLES", "eulerAngles"}, {"QUATERNION", "quaternion"}};

int32_t ixa_geom_orientation3d_static(ixa_native_call *call) {
  for (const auto &o : kOrientations) {
    if (!ixa_geom_named(call, o.name)) continue;
    // A nonzero name id lets the result refer to a constant string; otherwise the text itself is
    // stored.
    int32_t id = ixa_script_name_id(o.value);
    if (id) ixa_variant_set_const_string(call->result, id);
    else ixa_variant_set_text(call->result, o.value);
    return 0;
  }
  return -4;
}
