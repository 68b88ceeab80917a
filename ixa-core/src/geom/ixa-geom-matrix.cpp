// Matrix: the 2D part (a, b, c, d, tx, ty) of a 4x4 matrix record, owned
// or a display object's own.
#include <math.h>
#include <string.h>

#include "ixa-geom.h"
#include "ixa-m44.h"

// Gives script a 2D affine matrix whose six numbers sit inside a sixteen-float array, so a point
// maps as x' = a*x + c*y + tx and y' = b*x + d*y + ty. Property reads, property writes and method
// calls find their target by name, then work on the record's floats in place. Code that changes
// the floats goes through ixa_geom_matrix_touch afterwards, so the flags kept in the same record
// show the change. The copy and reset helpers also serve Matrix3D, which wraps the same record
// type. Methods in the table return 0 even when an argument is refused, while -4 stands for a
// property name that is not one of the six.
enum { kA = 0, kB = 1, kC = 4, kD = 5, kTx = 12, kTy = 13 };

// With a record the object is a view: edits land directly in that record, and the last argument,
// false, says the object does not own it. Without one a new transform is made and owned.
ixa_object *ixa_geom_new_matrix(ixaMatrix44Ext *record) {
  if (record) return ixa_geom_new_object(IXA_TYPE_MATRIX, IXA_RECORD_MATRIX44_EXT, record, false);
  return ixa_geom_new_object(IXA_TYPE_MATRIX, IXA_RECORD_MATRIX44_EXT, ixa_transform_new(), true);
}

// The cast holds because both branches of ixa_geom_new_matrix tag their object
// IXA_RECORD_MATRIX44_EXT. Pass only objects that carry this kind of record.
ixaMatrix44Ext *ixa_geom_matrix_data(ixa_object *o) { return (ixaMatrix44Ext *)ixa_geom_native_record(o); }

void ixa_geom_matrix_to_affine(ixa_object *o, ixaMatrix *out) {
  *out = ixa_matrix44_part_2d(ixa_geom_matrix_data(o)->matrix);
}

// Call this after changing the floats. Pass linear as true when a, b, c or d may have changed, and
// false for a pure move, which leaves rotation_stale as it was. The identity flag is dropped in
// both cases, so a caller whose result is an identity has to set it again after this call, not
// before.
void ixa_geom_matrix_touch(ixaMatrix44Ext *m, bool linear) {
  m->matrix_dirty = 1;
  if (linear) m->rotation_stale = 1;
  m->matrix_identity = 0;
}

static float *entries(ixa_object *o) { return ixa_geom_matrix_data(o)->matrix; }

// The order is also the argument order of the constructor and setTo, because
// ixa_geom_matrix_init_args indexes this table by argument number. Reordering the rows would send
// arguments to the wrong entries.
static const struct {
  const char *name;
  int index;
} kMembers[] = {{"a", kA}, {"b", kB}, {"c", kC}, {"d", kD}, {"tx", kTx}, {"ty", kTy}};

static int member_index(const ixa_native_call *call) {
  for (const auto &m : kMembers)
    if (ixa_geom_named(call, m.name)) return m.index;
  return -1;
}

// Writes only as many entries as there are arguments, up to six, and leaves the rest as they were.
// The third argument, i = 2, goes through kMembers[2] to entry 4, which is c. With no arguments
// neither the floats nor the flags change.
void ixa_geom_matrix_init_args(ixa_object *o, ixa_native_call *call) {
  float *m = entries(o);
  for (int32_t i = 0; i < 6 && i < call->argc; i++) m[kMembers[i].index] = ixa_geom_arg_float(call, i, NAN);
  if (call->argc > 0) ixa_geom_matrix_touch(ixa_geom_matrix_data(o), true);
}

int32_t ixa_geom_matrix_construct(ixa_native_call *call) {
  return ixa_geom_construct(call, "Matrix", 6, ixa_geom_new_matrix(nullptr), ixa_geom_matrix_init_args);
}

int32_t ixa_geom_matrix_get(ixa_object *o, ixa_native_call *call) {
  int index = member_index(call);
  if (index < 0) return -4;
  ixa_variant_set_float(call->result, entries(o)[index]);
  return 0;
}

// On a property write call->result carries the incoming value, the reverse of its role in
// ixa_geom_matrix_get. The linear flag is raised for tx and ty as well, which costs at most a
// needless refresh of the rotation.
int32_t ixa_geom_matrix_set(ixa_object *o, ixa_native_call *call) {
  int index = member_index(call);
  if (index < 0) return -4;
  entries(o)[index] = ixa_variant_get_fv(call->result);
  ixa_geom_matrix_touch(ixa_geom_matrix_data(o), true);
  return 0;
}

static ixa_object *matrix_arg(ixa_object *o, ixa_native_call *call, const char *argument) {
  return ixa_geom_arg_object(call, 0, IXA_TYPE_MATRIX, o->type, argument);
}

static int32_t to_string(ixa_object *o, ixa_native_call *call) {
  const float *m = entries(o);
  ixa_geom_set_text(call->result, "(a=%g, b=%g, c=%g, d=%g, tx=%g, ty=%g)", (double)m[kA],
                    (double)m[kB], (double)m[kC], (double)m[kD], (double)m[kTx], (double)m[kTy]);
  return 0;
}

// The identity flag is copied after the touch, since the touch clears it. All of the matrix array
// is copied, not just the six 2D entries, so Matrix3D can use this too.
void ixa_geom_matrix_copy(ixaMatrix44Ext *to, const ixaMatrix44Ext *from) {
  memcpy(to->matrix, from->matrix, sizeof to->matrix);
  ixa_geom_matrix_touch(to, true);
  to->matrix_identity = from->matrix_identity;
}

void ixa_geom_matrix_reset(ixaMatrix44Ext *m) {
  ixa_m44_identity(m->matrix);
  ixa_geom_matrix_touch(m, true);
  // Has to follow the touch, which would otherwise leave a true identity marked as an ordinary
  // matrix.
  m->matrix_identity = 1;
}

static int32_t clone(ixa_object *o, ixa_native_call *call) {
  ixa_object *copy = ixa_geom_new_matrix(nullptr);
  ixa_geom_matrix_copy(ixa_geom_matrix_data(copy), ixa_geom_matrix_data(o));
  ixa_geom_set_result(call->result, copy);
  return 0;
}

static int32_t identity(ixa_object *o, ixa_native_call *) {
  ixa_geom_matrix_reset(ixa_geom_matrix_data(o));
  return 0;
}

static int32_t invert(ixa_object *o, ixa_native_call *) {
  float *m = entries(o);
  // Only the 2x2 part decides whether an inverse exists. With a = 2, d = 4, tx = 10, ty = 20 and b
  // = c = 0, det is 8 and r is 0.125, giving a = 0.5, d = 0.25, tx = -5 and ty = -5.
  float det = m[kA] * m[kD] - m[kB] * m[kC];
  if (det != 0.0f && !isnan(det)) {
    float r = 1.0f / det;
    float a = m[kD] * r, b = -m[kB] * r, c = -m[kC] * r, d = m[kA] * r;
    // Uses the new a to d with the old tx and ty: the old translation is sent through the inverted
    // linear part and negated. That is why the results stay in locals until all six are known.
    float tx = -(a * m[kTx] + c * m[kTy]), ty = -(b * m[kTx] + d * m[kTy]);
    m[kA] = a, m[kB] = b, m[kC] = c, m[kD] = d, m[kTx] = tx, m[kTy] = ty;
  } else {
    // Only the translation can be undone.
    float tx = m[kTx], ty = m[kTy];
    // tx and ty are saved first because this call overwrites them.
    ixa_m44_identity(m);
    m[kTx] = -tx;
    m[kTy] = -ty;
  }
  ixa_geom_matrix_touch(ixa_geom_matrix_data(o), true);
  return 0;
}

static int32_t translate(ixa_object *o, ixa_native_call *call) {
  float *m = entries(o);
  m[kTx] += ixa_geom_arg_float(call, 0, NAN);
  m[kTy] += ixa_geom_arg_float(call, 1, NAN);
  // A move leaves a to d alone, so the rotation is not marked stale.
  ixa_geom_matrix_touch(ixa_geom_matrix_data(o), false);
  return 0;
}

// Turns the pair (m[x], m[y]) by the angle whose sine and cosine are s and c. Both results are
// computed before either is stored, since each needs both old values. A quarter turn, s = 1 and c
// = 0, takes (1, 0) to (0, 1).
static void rotate_pair(float *m, int x, int y, float s, float c) {
  float u = m[x] * c - m[y] * s, v = m[x] * s + m[y] * c;
  m[x] = u;
  m[y] = v;
}

// The angle is in radians. Turning the translation pair along with the two linear pairs makes the
// rotation act after the existing transform, about the origin of the outer space.
static int32_t rotate(ixa_object *o, ixa_native_call *call) {
  float *m = entries(o);
  float angle = ixa_geom_arg_float(call, 0, NAN);
  float s = sinf(angle), c = cosf(angle);
  rotate_pair(m, kA, kB, s, c);
  rotate_pair(m, kC, kD, s, c);
  rotate_pair(m, kTx, kTy, s, c);
  ixa_geom_matrix_touch(ixa_geom_matrix_data(o), true);
  return 0;
}

static int32_t scale(ixa_object *o, ixa_native_call *call) {
  float *m = entries(o);
  float sx = ixa_geom_arg_float(call, 0, NAN), sy = ixa_geom_arg_float(call, 1, NAN);
  // sx multiplies the entries that feed x' and sy those that feed y'. The translation is included,
  // so the scale acts after the existing transform: tx = 10 with sx = 2 becomes 20.
  m[kA] *= sx, m[kC] *= sx, m[kTx] *= sx;
  m[kB] *= sy, m[kD] *= sy, m[kTy] *= sy;
  ixa_geom_matrix_touch(ixa_geom_matrix_data(o), true);
  return 0;
}

// The result applies this matrix first and the argument second. A move by tx = 10 followed by a
// scale of 2 gives tx = 10 * 2 + 0 = 20. All six values are computed before any is written, so a
// matrix can be concatenated with itself.
static int32_t concat(ixa_object *o, ixa_native_call *call) {
  ixa_object *other = matrix_arg(o, call, "m");
  if (!other) return 0;
  float *m = entries(o);
  const float *n = entries(other);
  float a = m[kA] * n[kA] + m[kB] * n[kC], b = m[kA] * n[kB] + m[kB] * n[kD];
  float c = m[kC] * n[kA] + m[kD] * n[kC], d = m[kC] * n[kB] + m[kD] * n[kD];
  float tx = m[kTx] * n[kA] + m[kTy] * n[kC] + n[kTx];
  float ty = m[kTx] * n[kB] + m[kTy] * n[kD] + n[kTy];
  m[kA] = a, m[kB] = b, m[kC] = c, m[kD] = d, m[kTx] = tx, m[kTy] = ty;
  ixa_geom_matrix_touch(ixa_geom_matrix_data(o), true);
  return 0;
}

static int32_t create_box(ixa_object *o, ixa_native_call *call) {
  // With fewer than two arguments the matrix is left alone, because a missing scale would
  // otherwise turn entries into NaN.
  if (call->argc < 2) return 0;
  float *m = entries(o);
  float sx = ixa_geom_arg_float(call, 0, NAN), sy = ixa_geom_arg_float(call, 1, NAN);
  float rotation = ixa_geom_arg_float(call, 2, 0.0f);
  float s = sinf(rotation), c = cosf(rotation);
  m[kA] = c * sx, m[kB] = s * sy, m[kC] = -s * sx, m[kD] = c * sy;
  m[kTx] = ixa_geom_arg_float(call, 3, 0.0f);
  m[kTy] = ixa_geom_arg_float(call, 4, 0.0f);
  ixa_geom_matrix_touch(ixa_geom_matrix_data(o), true);
  return 0;
}

// Maps a square 1638.4 units wide, centred on the origin, onto the requested box. For width 200, a
// is about 0.12207 and tx is 100, so x = -819.2 lands on 0 and x = 819.2 lands on 200. Unlike
// createBox it resets the whole 4x4 array first.
static int32_t create_gradient_box(ixa_object *o, ixa_native_call *call) {
  static const float kUnit = 5.0f / 8192.0f;  // 1 / 1638.4 in single precision
  float *m = entries(o);
  float width = ixa_geom_arg_float(call, 0, NAN), height = ixa_geom_arg_float(call, 1, NAN);
  float rotation = ixa_geom_arg_float(call, 2, 0.0f);
  ixa_m44_identity(m);
  m[kA] = cosf(rotation) * width * kUnit;
  m[kD] = cosf(rotation) * height * kUnit;
  // Without rotation b and c keep the zeros of the identity, which avoids a negative zero from
  // -sinf(0).
  if (rotation != 0.0f) {
    m[kB] = sinf(rotation) * height * kUnit;
    m[kC] = -sinf(rotation) * width * kUnit;
  }
  m[kTx] = width * 0.5f + ixa_geom_arg_float(call, 3, 0.0f);
  m[kTy] = height * 0.5f + ixa_geom_arg_float(call, 4, 0.0f);
  ixa_geom_matrix_touch(ixa_geom_matrix_data(o), true);
  return 0;
}

static int32_t transform_point(ixa_object *o, ixa_native_call *call) {
  const float *m = entries(o);
  const float *p = ixa_geom_point_data(ixa_geom_arg_object(call, 0, IXA_TYPE_POINT, o->type, "point"));
  // Without a usable point the caller still gets a Point, with both coordinates NaN.
  // deltaTransformPoint differs here: it leaves the result unset.
  if (!p) ixa_geom_set_point_result(call->result, NAN, NAN);
  else
    ixa_geom_set_point_result(call->result, m[kA] * p[0] + m[kC] * p[1] + m[kTx],
                              m[kB] * p[0] + m[kD] * p[1] + m[kTy]);
  return 0;
}

static int32_t delta_transform_point(ixa_object *o, ixa_native_call *call) {
  const float *m = entries(o);
  const float *p = ixa_geom_point_data(ixa_geom_arg_object(call, 0, IXA_TYPE_POINT, o->type, "point"));
  // tx and ty are left out, so a distance or direction is scaled and turned but not moved.
  if (p) ixa_geom_set_point_result(call->result, m[kA] * p[0] + m[kC] * p[1], m[kB] * p[0] + m[kD] * p[1]);
  return 0;
}

static int32_t copy_from(ixa_object *o, ixa_native_call *call) {
  ixa_object *source = matrix_arg(o, call, "sourceMatrix");
  if (source) ixa_geom_matrix_copy(ixa_geom_matrix_data(o), ixa_geom_matrix_data(source));
  return 0;
}

static int32_t set_to(ixa_object *o, ixa_native_call *call) {
  if (call->argc >= 6) ixa_geom_matrix_init_args(o, call);
  return 0;
}

// The index (0 to last) and the Vector3D of the row and column methods;
// false, after the report, when either is wrong.
static bool row_args(ixa_object *o, ixa_native_call *call, const char *what, int32_t last,
                     int32_t *index, ixaPoint4 **v) {
  // A missing index becomes -1 and is reported like any other index out of range. That check
  // returns before the vector is looked at, so a call with both arguments wrong gets the index
  // report alone.
  const ixa_variant *arg = ixa_native_call_arg(call, 0);
  *index = arg ? ixa_variant_get_integer(arg) : -1;
  if (*index < 0 || *index > last) {
    ixa_geom_report_overflow("Matrix", call, what, arg);
    return false;
  }
  *v = ixa_geom_vector3d_data(ixa_geom_arg_object(call, 1, IXA_TYPE_VECTOR3D, o->type, "vector3D"));
  return *v != nullptr;
}

// copyRowFrom and copyColumnFrom both write row i (a, c, tx or b, d, ty).
static int32_t copy_row_from(ixa_object *o, ixa_native_call *call, const char *what) {
  int32_t i;
  ixaPoint4 *v;
  if (!row_args(o, call, what, 1, &i, &v)) return 0;
  float *m = entries(o);
  m[i] = v->x, m[i + 4] = v->y, m[i + 12] = v->z;
  ixa_geom_matrix_touch(ixa_geom_matrix_data(o), true);
  return 0;
}

static int32_t copy_row_from_method(ixa_object *o, ixa_native_call *call) { return copy_row_from(o, call, "row"); }
static int32_t copy_column_from(ixa_object *o, ixa_native_call *call) { return copy_row_from(o, call, "column"); }

// The third row of a 2D matrix is not among its six numbers, so index 2 yields the fixed (0, 0,
// 1). The vector's w is left alone, and no touch is needed since only the vector is written.
static int32_t copy_row_to(ixa_object *o, ixa_native_call *call) {
  int32_t i;
  ixaPoint4 *v;
  if (!row_args(o, call, "row", 2, &i, &v)) return 0;
  const float *m = entries(o);
  if (i == 2) v->x = 0.0f, v->y = 0.0f, v->z = 1.0f;
  else v->x = m[i], v->y = m[i + 4], v->z = m[i + 12];
  return 0;
}

static int32_t copy_column_to(ixa_object *o, ixa_native_call *call) {
  int32_t i;
  ixaPoint4 *v;
  if (!row_args(o, call, "column", 2, &i, &v)) return 0;
  const float *m = entries(o);
  // Column 2 is the translation, with 1 as its bottom entry. Columns 0 and 1 start at entry 4 * i,
  // so i = 1 reads entries 4 and 5, which are c and d, with 0 below them.
  if (i == 2) v->x = m[kTx], v->y = m[kTy], v->z = 1.0f;
  else v->x = m[4 * i], v->y = m[4 * i + 1], v->z = 0.0f;
  return 0;
}

// The two numbers match the arguments the functions read: createBox has two it needs and three
// with defaults, hence 2 and 5.
static const ixa_geom_method kMethods[] = {
    {"toString", 0, 0, to_string},
    {"clone", 0, 0, clone},
    {"identity", 0, 0, identity},
    {"invert", 0, 0, invert},
    {"translate", 2, 2, translate},
    {"rotate", 1, 1, rotate},
    {"scale", 2, 2, scale},
    {"concat", 1, 1, concat},
    {"createBox", 2, 5, create_box},
    {"createGradientBox", 2, 5, create_gradient_box},
    {"transformPoint", 1, 1, transform_point},
    {"deltaTransformPoint", 1, 1, delta_transform_point},
    {"copyFrom", 1, 1, copy_from},
    {"setTo", 6, 6, set_to},
    {"copyRowFrom", 2, 2, copy_row_from_method},
    {"copyColumnFrom", 2, 2, copy_column_from},
    {"copyRowTo", 2, 2, copy_row_to},
    {"copyColumnTo", 2, 2, copy_column_to},
};

int32_t ixa_geom_matrix_call(ixa_object *o, ixa_native_call *call) {
  return ixa_geom_dispatch(kMethods, sizeof kMethods / sizeof kMethods[0], "matrix_W", o, call);
}
