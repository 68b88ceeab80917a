// Matrix3D's decompose, recompose and pointAt: translation, rotation (by
// orientation style) and scale of a 4x4 matrix, and the look rotation.
#include <math.h>
#include <string.h>

#include "ixa-array.h"
#include "ixa-error.h"
#include "ixa-geom.h"
#include "ixa-m44.h"
#include "kzm-printf.h"

// Splits a 4x4 matrix into translation, rotation and scale vectors, builds a matrix from such
// vectors, and turns a matrix towards a position. The orientation style, parsed by one shared
// helper, decides how the four floats of the rotation vector are read or filled. The vectors
// travel in a script Vector in the fixed order translation, rotation, scale. Calls arrive through
// ixa_geom_matrix3d_decompose_call, which Matrix3D tries when its own method table has no match.
static const int32_t kVector3DClass = (int32_t)IXA_TYPE_VECTOR3D + IXA_CLASS_OFFSET;

enum { kAxisAngle = 0, kEulerAngles = 1, kQuaternion = 2 };
// Has to stay in the order of the enum, because style_arg returns the position of the matching
// text as the style.
static const char *const kStyles[3] = {"axisAngle", "eulerAngles", "quaternion"};

static float *entries(ixa_object *o) { return ((ixaMatrix44Ext *)ixa_geom_native_record(o))->matrix; }

// The orientation style of argument i (eulerAngles when missing); -2008
// with the pending error text for any other value.
static int32_t style_arg(const ixa_native_call *call, int32_t i, int32_t *style) {
  const ixa_variant *value = ixa_native_call_arg(call, i);
  *style = kEulerAngles;
  if (!value) return 0;
  const char *text = ixa_variant_get_text(value);
  // The comparison is exact, so "EulerAngles" is refused. A value that yields no text skips the
  // loop and ends in the same error.
  for (int32_t s = 0; text && s < 3; s++)
    if (strcmp(text, kStyles[s]) == 0) return *style = s, 0;
  char message[160];
  std_snprintf(message, sizeof message, "Error #%d: Parameter %s must be one of the accepted values[%s].",
               2008, "orientationStyle", ixa_variant_get_debug_string(value));
  ixa_error_set_pending(message);
  return -2008;
}

// Length of the first three entries of column j; the fourth is not part of the scale. A column of
// (0, 3, 4) gives 5. The root is not negative, so (-2, 0, 0) gives 2.
static float column_length(const float *m, int32_t j) {
  return sqrtf(m[4 * j] * m[4 * j] + m[4 * j + 1] * m[4 * j + 1] + m[4 * j + 2] * m[4 * j + 2]);
}

// Quaternion and axis-angle are read from a copy whose three columns are brought to length 1, so
// that scale does not distort them. The Euler branch hands over the matrix unscaled instead. The
// last member, w, holds the angle for axis-angle and stays 0 for Euler angles.
static ixaPoint4 rotation_of(const float *m, int32_t style) {
  float unit[16];
  memcpy(unit, m, sizeof unit);
  for (int32_t j = 0; j < 3; j++) {
    float length = column_length(m, j);
    // A column of length zero is left as it is; dividing by it would fill the copy with NaN.
    for (int32_t k = 0; k < 3 && length != 0.0f; k++) unit[4 * j + k] /= length;
  }
  ixaPoint4 r = {0, 0, 0, 0};
  if (style == kQuaternion) {
    ixa_matrix44_to_quaternion(&r.x, unit);
  } else if (style == kAxisAngle) {
    ixa_matrix44_to_axis_angle(unit, &r.x, &r.w);
  } else {
    ixaMatrix44 whole;
    memcpy(whole.m, m, sizeof whole.m);
    ixa_matrix44_get_rotation(&whole, &r.x);
  }
  return r;
}

static int32_t decompose(ixa_object *o, ixa_native_call *call) {
  int32_t style;
  // The style is checked before anything is built, so a bad one returns its error with no result
  // set.
  int32_t status = style_arg(call, 0, &style);
  if (status != 0) return status;
  const float *m = entries(o);
  const ixaPoint4 parts[3] = {
      {m[12], m[13], m[14], 0.0f},
      rotation_of(m, style),
      {column_length(m, 0), column_length(m, 1), column_length(m, 2), 0.0f}};
  ixa_object *vector = ixa_vector_new(kVector3DClass, 3, false);
  if (!vector) return -4;
  for (int32_t i = 0; i < 3; i++) {
    ixa_variant part = {};
    ixa_geom_set_vector3d_result(&part, &parts[i]);
    ixa_vector_set_element(vector, i, &part);
  }
  ixa_array_set_value(call->result, vector);
  return 0;
}

// Entry i of a Vector of Vector3D, or null.
static const ixaPoint4 *component(ixa_object *vector, int32_t i) {
  return i < ixa_array_length(vector) ? ixa_geom_vector3d_of(ixa_array_slot(vector, i)) : nullptr;
}

// Everything is built in a local array and copied in at the end, so a refused Vector or style
// leaves the object's matrix as it was. A missing Vector is passed over silently, a value of
// another type is reported.
static int32_t recompose(ixa_object *o, ixa_native_call *call) {
  const ixa_variant *value = ixa_native_call_arg(call, 0);
  ixa_object *vector = value ? ixa_vector_of_value(value) : nullptr;
  if (!vector) {
    if (value) ixa_geom_report_arg(o->type, call, "p1", 32, value);
    return 0;
  }
  int32_t style;
  int32_t status = style_arg(call, 1, &style);
  if (status != 0) return status;
  float m[16];
  ixa_m44_identity(m);
  // A Vector with fewer than three entries is accepted; component gives null for those beyond its
  // length, and each null has its own fallback below.
  const ixaPoint4 *translation = component(vector, 0);
  const ixaPoint4 *rotation = component(vector, 1);
  const ixaPoint4 *scale = component(vector, 2);
  if (rotation && style == kQuaternion) {
    ixa_quaternion_to_matrix44(m, &rotation->x, m);
  } else if (rotation && style == kAxisAngle) {
    ixaPoint3 axis = {rotation->x, rotation->y, rotation->z};
    ixa_matrix44_axis_rotation(m, &axis, rotation->w);
  } else if (rotation) {
    // The Euler call takes a source and a destination, so it gets a copy of the identity and does
    // not read the array it is writing.
    float identity[16];
    memcpy(identity, m, sizeof identity);
    ixa_matrix44_from_euler(m, identity, rotation->x, rotation->y, rotation->z);
  }
  const float s[3] = {scale ? scale->x : 1.0f, scale ? scale->y : 1.0f, scale ? scale->z : 1.0f};
  for (int32_t i = 0; i < 3; i++)
    for (int32_t k = 0; k < 4; k++) m[i + 4 * k] *= s[i];
  // Written after the scaling, whose loop also reaches entries 12 to 14, so the translation goes
  // in unscaled.
  m[12] = translation ? translation->x : 1.0f;
  m[13] = translation ? translation->y : 1.0f;
  m[14] = translation ? translation->z : 1.0f;
  ixa_geom_matrix3d_copy_in(o, m);
  return 0;
}

// Gives 0 when both inputs are zero, including negative zero, where atan2f could return pi.
static float atan2_or_zero(float y, float x) { return y == 0.0f && x == 0.0f ? 0.0f : atan2f(y, x); }

// Only the position is read; the flags stay as they are.
static int32_t point_at(ixa_object *o, ixa_native_call *call) {
  const ixaPoint4 *pos = ixa_geom_vector3d_data(ixa_geom_arg_object(call, 0, IXA_TYPE_VECTOR3D, o->type, "pos"));
  if (!pos) return 0;
  // Yaw is the heading in the x-z plane and pitch is measured from the y axis. For (0, 0, 5) yaw
  // is 0 and pitch is atan2(5, 0), about 1.5708; for (0, 5, 0) both are 0.
  float yaw = atan2_or_zero(pos->x, pos->z);
  float pitch = atan2_or_zero(sqrtf(pos->x * pos->x + pos->z * pos->z), pos->y);
  // The old matrix is copied out because the rotation call reads it while writing the new one into
  // m.
  float *m = entries(o), before[16];
  memcpy(before, m, sizeof before);
  ixa_matrix44_from_euler_pqr(m, before, pitch, yaw, 0.0f);
  return 0;
}

static const ixa_geom_method kMethods[] = {
    {"decompose", 0, 1, decompose}, {"recompose", 1, 2, recompose}, {"pointAt", 1, 3, point_at}};

int32_t ixa_geom_matrix3d_decompose_call(ixa_object *o, ixa_native_call *call) {
  return ixa_geom_dispatch(kMethods, sizeof kMethods / sizeof kMethods[0], "matrix3D_W", o, call);
}
