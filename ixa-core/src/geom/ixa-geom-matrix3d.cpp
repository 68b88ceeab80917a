// Matrix3D: a 4x4 matrix record (columns of four, column vectors), owned
// or a display object's own in 3D mode.
#include <math.h>
#include <string.h>

#include "ixa-array.h"
#include "ixa-class-methods.h"
#include "ixa-error.h"
#include "ixa-geom.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-script.h"

// Gives script a full 4x4 matrix: raw data, position and determinant as properties, and methods
// that multiply, move, scale, rotate, invert and apply it. The sixteen floats are stored column by
// column, with the translation in entries 12 to 14. Methods edit the record in place or compute
// into a local array first when the old values are still needed, then update the change flags.
// "Append" methods act after the existing transform and "prepend" methods before it. Names missing
// from the method table are passed on to the decompose functions, and interpolate has its own
// static path without an object.
static const int32_t kMatrix3DClass = (int32_t)IXA_TYPE_MATRIX3D + IXA_CLASS_OFFSET;

ixa_object *ixa_geom_new_matrix3d(ixaMatrix44Ext *record) {
  if (record) return ixa_geom_new_object(IXA_TYPE_MATRIX3D, IXA_RECORD_MATRIX44_EXT, record, false);
  return ixa_geom_new_object(IXA_TYPE_MATRIX3D, IXA_RECORD_MATRIX44_EXT, ixa_transform_new(), true);
}

static ixaMatrix44Ext *record_of(ixa_object *o) { return (ixaMatrix44Ext *)ixa_geom_native_record(o); }
static float *entries(ixa_object *o) { return record_of(o)->matrix; }

// Both changed flags, the identity flag kept.
static void mark_changed(ixaMatrix44Ext *m) {
  // For inverse and transpose only: both turn an identity into an identity, so the flag stays true
  // to the contents. Other edits go through ixa_geom_matrix_touch, which clears it.
  m->matrix_dirty = 1;
  m->rotation_stale = 1;
}

// Takes sixteen floats in storage order. The source must not overlap the object's own matrix, as
// memcpy does not allow that; the callers pass local arrays.
void ixa_geom_matrix3d_copy_in(ixa_object *o, const float *m) {
  memcpy(entries(o), m, 16 * sizeof(float));
  ixa_geom_matrix_touch(record_of(o), true);
}

// Accepts only a Vector with element type Number and exactly sixteen entries. Each refusal is
// logged under log_name and returns false before anything is written, so the matrix keeps its old
// contents.
bool ixa_geom_matrix3d_set_raw(ixa_object *o, const ixa_variant *value, const char *log_name) {
  ixa_object *vector = ixa_vector_of_value(value);
  if (!vector) {
    ixa_log_error("ixa-geom", "%s Matrix3D.rawdata data type err(%s)\n", log_name,
                  ixa_variant_get_debug_string(value));
    return false;
  }
  const ixa_variant *type = ixa_vector_element_type(vector);
  // The declared element type is tested, not the values, so sixteen whole numbers in a Vector of
  // another type are still refused.
  if (!type || type->sub != IXA_CLASS_NUMBER) {
    ixa_log_error("ixa-geom", "%s Matrix3D.rawdata data vector type err(%s)\n", log_name,
                  ixa_variant_get_debug_string(value));
    return false;
  }
  int32_t length = ixa_array_length(vector);
  if (length != 16) {
    ixa_log_error("ixa-geom", "%s Matrix3D.rawdata data lenth err(%d != 16)\n", log_name, (int)length);
    return false;
  }
  float m[16];
  for (int32_t k = 0; k < 16; k++) m[k] = ixa_variant_get_fv(ixa_array_slot(vector, k));
  ixa_geom_matrix3d_copy_in(o, m);
  return true;
}

// Builds a new Vector from the current floats, so script that edits it does not change the matrix
// until it assigns rawData again. When the Vector cannot be made the loop is skipped and null is
// returned, which ixa_geom_matrix3d_get turns into -4.
ixa_object *ixa_geom_matrix3d_raw_vector(ixa_object *o) {
  ixa_object *vector = ixa_vector_new(IXA_CLASS_NUMBER, 16, false);
  for (int32_t k = 0; vector && k < 16; k++) {
    ixa_variant number = {};
    ixa_variant_set_float(&number, entries(o)[k]);
    ixa_vector_set_element(vector, k, &number);
  }
  return vector;
}

// Without an argument the new matrix stays as it was made. The same holds for a refused one, since
// the return value is not used and construction goes on.
void ixa_geom_matrix3d_init_args(ixa_object *o, ixa_native_call *call) {
  const ixa_variant *raw = ixa_native_call_arg(call, 0);
  if (raw) ixa_geom_matrix3d_set_raw(o, raw, "init");
}

int32_t ixa_geom_matrix3d_construct(ixa_native_call *call) {
  return ixa_geom_construct(call, "Matrix3D", 1, ixa_geom_new_matrix3d(nullptr),
                            ixa_geom_matrix3d_init_args);
}

// The 3x3 minor without row r and column c (column-major storage).
static float minor3(const float *m, int r, int c) {
  // The nine remaining entries are gathered column by column, so v[0] to v[2] form the first
  // column left and row i of column j is v[3 * j + i]. The return line expands along the first row
  // left: v[0], v[3] and v[6].
  float v[9];
  int n = 0;
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++)
      if (i != r && j != c) v[n++] = m[4 * j + i];
  return v[0] * (v[4] * v[8] - v[7] * v[5]) - v[3] * (v[1] * v[8] - v[7] * v[2]) +
         v[6] * (v[1] * v[5] - v[4] * v[2]);
}

// Expands along row 0, whose entries are m[0], m[4], m[8] and m[12], with signs +, -, +, -. For a
// diagonal of 2, 3, 4, 1 only the first term counts: 2 * 12 = 24.
static float determinant(const float *m) {
  float det = 0.0f;
  for (int c = 0; c < 4; c++) det += (c % 2 ? -1.0f : 1.0f) * m[4 * c] * minor3(m, 0, c);
  return det;
}

int32_t ixa_geom_matrix3d_get(ixa_object *o, ixa_native_call *call) {
  const float *m = entries(o);
  if (ixa_geom_named(call, "position")) {
    // The vector's w is filled from entry 15, though a write to position leaves that entry alone.
    ixaPoint4 p = {m[12], m[13], m[14], m[15]};
    ixa_geom_set_vector3d_result(call->result, &p);
  } else if (ixa_geom_named(call, "determinant")) {
    ixa_variant_set_float(call->result, determinant(m));
  } else if (ixa_geom_named(call, "rawData")) {
    ixa_object *vector = ixa_geom_matrix3d_raw_vector(o);
    if (!vector) return -4;
    ixa_array_set_value(call->result, vector);
  } else {
    return -4;
  }
  return 0;
}

// The value to store arrives in call->result. A wrong value is logged or reported and still
// returns 0, because the property itself was recognised. Assigning to determinant ends in the last
// branch and gives -4.
int32_t ixa_geom_matrix3d_set(ixa_object *o, ixa_native_call *call) {
  if (ixa_geom_named(call, "rawData")) {
    ixa_geom_matrix3d_set_raw(o, call->result, "set");
  } else if (ixa_geom_named(call, "position")) {
    const ixaPoint4 *v = ixa_geom_vector3d_of(call->result);
    if (!v) {
      ixa_geom_report_set(o, call, IXA_TYPE_VECTOR3D);
      return 0;
    }
    float *m = entries(o);
    m[12] = v->x, m[13] = v->y, m[14] = v->z;
    // Only the translation changed, so the rotation is not marked stale.
    ixa_geom_matrix_touch(record_of(o), false);
  } else {
    return -4;
  }
  return 0;
}

static ixa_object *matrix_arg(ixa_object *o, ixa_native_call *call, int32_t i, const char *argument) {
  return ixa_geom_arg_object(call, i, IXA_TYPE_MATRIX3D, o->type, argument);
}
static ixaPoint4 *vector_arg(ixa_object *o, ixa_native_call *call, int32_t i, const char *argument) {
  return ixa_geom_vector3d_data(ixa_geom_arg_object(call, i, IXA_TYPE_VECTOR3D, o->type, argument));
}

static int32_t clone(ixa_object *o, ixa_native_call *call) {
  ixa_object *copy = ixa_geom_new_matrix3d(nullptr);
  ixa_geom_matrix_copy(record_of(copy), record_of(o));
  ixa_geom_set_result(call->result, copy);
  return 0;
}

static int32_t identity(ixa_object *o, ixa_native_call *) {
  ixa_geom_matrix_reset(record_of(o));
  return 0;
}

// A singular or non-finite matrix has no inverse: false, left as it is.
static int32_t invert(ixa_object *o, ixa_native_call *call) {
  float *m = entries(o);
  // Two checks are needed. A determinant that is zero, infinite or NaN rules out an inverse, but a
  // tiny one can pass and still overflow some entries, so the result is tested as well. The loop
  // condition starts with ok, which keeps it from reading the array when no inverse was computed.
  float det = determinant(m);
  float inverse[16];
  bool ok = det != 0.0f && isfinite(det);
  if (ok) ixa_m44_inverse(inverse, m);
  for (int32_t k = 0; ok && k < 16; k++) ok = isfinite(inverse[k]);
  if (ok) {
    memcpy(m, inverse, sizeof inverse);
    mark_changed(record_of(o));
  }
  ixa_variant_set_boolean(call->result, ok);
  return 0;
}

static int32_t transpose(ixa_object *o, ixa_native_call *) {
  // Transposed into a local and copied back, so entries are not overwritten before their mirror
  // partner has been read.
  float t[16];
  ixa_m44_transpose(t, entries(o));
  memcpy(entries(o), t, sizeof t);
  mark_changed(record_of(o));
  return 0;
}

// this = first x second (second applied first).
static void multiply_into(ixa_object *o, const float *first, const float *second) {
  // One of the inputs is the object's own matrix in all the callers here, so the product needs its
  // own array. This also lets a matrix be appended to itself.
  float product[16];
  ixa_m44_mul(product, first, second);
  memcpy(entries(o), product, sizeof product);
  ixa_geom_matrix_touch(record_of(o), true);
}

// The argument goes on the left and so acts last. If this matrix moves by 10 and the argument
// scales by 2, the translation becomes 20; with prepend it stays 10.
static int32_t append(ixa_object *o, ixa_native_call *call) {
  ixa_object *lhs = matrix_arg(o, call, 0, "lhs");
  if (lhs) multiply_into(o, entries(lhs), entries(o));
  return 0;
}

// The argument goes on the right, so it acts on a vector before this matrix does.
static int32_t prepend(ixa_object *o, ixa_native_call *call) {
  ixa_object *rhs = matrix_arg(o, call, 0, "lhs");
  if (rhs) multiply_into(o, entries(o), entries(rhs));
  return 0;
}

// The shift is measured in the outer space, so it adds directly to the translation whatever the
// rotation or scale.
static void append_translation_by(ixa_object *o, float x, float y, float z) {
  float *m = entries(o);
  m[12] += x, m[13] += y, m[14] += z;
  ixa_geom_matrix_touch(record_of(o), false);
}

static void prepend_translation_by(ixa_object *o, float x, float y, float z) {
  float *m = entries(o);
  // The shift is measured along the matrix's own axes, so each amount is multiplied by the
  // matching column. With an x scale of 2, a shift of 10 adds 20 to entry 12, where the append
  // version adds 10.
  for (int32_t i = 0; i < 4; i++) m[12 + i] += x * m[i] + y * m[4 + i] + z * m[8 + i];
  ixa_geom_matrix_touch(record_of(o), false);
}

static int32_t append_translation(ixa_object *o, ixa_native_call *call) {
  append_translation_by(o, ixa_geom_arg_float(call, 0, 0.0f), ixa_geom_arg_float(call, 1, 0.0f),
                        ixa_geom_arg_float(call, 2, 0.0f));
  return 0;
}

static int32_t prepend_translation(ixa_object *o, ixa_native_call *call) {
  prepend_translation_by(o, ixa_geom_arg_float(call, 0, 0.0f), ixa_geom_arg_float(call, 1, 0.0f),
                         ixa_geom_arg_float(call, 2, 0.0f));
  return 0;
}

// appendScale scales rows 0 to 2 (stride 4 from index i), prependScale
// columns 0 to 2 (four entries from 4i).
static void scale_by(ixa_object *o, ixa_native_call *call, bool rows) {
  float *m = entries(o);
  // Rows include the translation and columns 0 to 2 do not. With entry 12 at 10 and an x scale of
  // 2, scaling rows moves it to 20, while scaling columns leaves it at 10. A missing factor counts
  // as 1 and changes nothing.
  for (int32_t i = 0; i < 3; i++) {
    float s = ixa_geom_arg_float(call, i, 1.0f);
    for (int32_t k = 0; k < 4; k++) m[rows ? i + 4 * k : 4 * i + k] *= s;
  }
  ixa_geom_matrix_touch(record_of(o), false);
}

static int32_t append_scale(ixa_object *o, ixa_native_call *call) {
  scale_by(o, call, true);
  return 0;
}
static int32_t prepend_scale(ixa_object *o, ixa_native_call *call) {
  scale_by(o, call, false);
  return 0;
}

// The rotation of appendRotation and prependRotation; false (logged)
// when the axis is no Vector3D. The pivot defaults to (1, 1, 1).
static bool rotation_args(ixa_object *o, ixa_native_call *call, float *r, ixaPoint3 *pivot) {
  const ixaPoint4 *axis = vector_arg(o, call, 1, "axis");
  if (!axis) return false;
  // Converts degrees to radians by way of whole turns: 90 * 6.2831855 / 360 is about 1.5708.
  float angle = ixa_geom_arg_float(call, 0, NAN) * 6.2831855f * 0.0027777778f;
  ixaPoint3 direction = {axis->x, axis->y, axis->z};
  ixa_matrix44_axis_rotation(r, &direction, angle);
  // The pivot is optional, so its presence is checked before vector_arg sees it; an omitted one is
  // then not treated as a wrong argument. If no Vector3D comes back, the default pivot is used and
  // the rotation still goes ahead.
  const ixaPoint4 *p = ixa_native_call_arg(call, 2) ? vector_arg(o, call, 2, "pivotPoint") : nullptr;
  *pivot = p ? ixaPoint3{p->x, p->y, p->z} : ixaPoint3{1.0f, 1.0f, 1.0f};
  return true;
}

static int32_t append_rotation(ixa_object *o, ixa_native_call *call) {
  float r[16];
  ixaPoint3 p;
  if (!rotation_args(o, call, r, &p)) return 0;
  float *m = entries(o);
  // Moves the pivot to the origin, rotates there and moves back. With the pivot at x = 10 and the
  // matrix at x = 15, half a turn about z goes 15, 5, -5 and ends at 5.
  m[12] -= p.x, m[13] -= p.y, m[14] -= p.z;
  multiply_into(o, r, m);
  // m points at the object's own floats, so it now shows the product. multiply_into has already
  // set the flags, so this last shift needs no touch of its own.
  m[12] += p.x, m[13] += p.y, m[14] += p.z;
  return 0;
}

static int32_t prepend_rotation(ixa_object *o, ixa_native_call *call) {
  float r[16];
  ixaPoint3 p;
  if (!rotation_args(o, call, r, &p)) return 0;
  float *m = entries(o);
  m[12] += p.x, m[13] += p.y, m[14] += p.z;
  multiply_into(o, m, r);
  prepend_translation_by(o, -p.x, -p.y, -p.z);
  return 0;
}

// Takes w as a parameter and ignores v->w, which lets the callers choose between a point, w = 1,
// and a direction, w = 0. The result is written through a pointer to r.x, which relies on x, y, z
// and w lying one after another. There is no division by the resulting w.
static ixaPoint4 transform(const float *m, const ixaPoint4 *v, float w) {
  ixaPoint4 r;
  float *out = &r.x;
  for (int32_t i = 0; i < 4; i++) out[i] = m[i] * v->x + m[4 + i] * v->y + m[8 + i] * v->z + m[12 + i] * w;
  return r;
}

static int32_t delta_transform_vector(ixa_object *o, ixa_native_call *call) {
  const ixaPoint4 *v = vector_arg(o, call, 0, "v");
  if (!v) return 0;
  ixaPoint4 r = transform(entries(o), v, 0.0f);
  // The fourth row can still produce a w from x, y and z, so it is cleared to make the result a
  // pure direction.
  r.w = 0.0f;
  ixa_geom_set_vector3d_result(call->result, &r);
  return 0;
}

static int32_t transform_vector(ixa_object *o, ixa_native_call *call) {
  const ixaPoint4 *v = vector_arg(o, call, 0, "v");
  if (!v) return 0;
  // Here the computed w is kept and handed to the script with the rest.
  ixaPoint4 r = transform(entries(o), v, 1.0f);
  ixa_geom_set_vector3d_result(call->result, &r);
  return 0;
}

static int32_t transform_vectors(ixa_object *o, ixa_native_call *call) {
  const ixa_variant *in_value = ixa_native_call_arg(call, 0), *out_value = ixa_native_call_arg(call, 1);
  ixa_object *in = in_value ? ixa_vector_of_value(in_value) : nullptr;
  ixa_object *out = out_value ? ixa_vector_of_value(out_value) : nullptr;
  // Both arguments are checked before returning, so two wrong Vectors give two reports. A missing
  // one ends the call without a report.
  if (in_value && !in) ixa_geom_report_arg(o->type, call, "vin", 32, in_value);
  if (out_value && !out) ixa_geom_report_arg(o->type, call, "vout", 32, out_value);
  if (!in || !out) return 0;
  // Counts whole triples: ten numbers make three points, and the tenth is ignored.
  int32_t n = ixa_array_length(in) / 3;
  // The output grows only when it is too short, and a longer one keeps its tail. If it cannot
  // grow, the call ends before any number is written.
  if (ixa_array_length(out) < 3 * n && ixa_vector_set_length(out, 3 * n) != 0) return 0;
  for (int32_t i = 0; i < n; i++) {
    // The three inputs are read before the three outputs are stored, so the same Vector may be
    // passed for both.
    ixaPoint4 v = {ixa_variant_get_fv(ixa_array_slot(in, 3 * i)), ixa_variant_get_fv(ixa_array_slot(in, 3 * i + 1)),
                   ixa_variant_get_fv(ixa_array_slot(in, 3 * i + 2)), 1.0f};
    ixaPoint4 r = transform(entries(o), &v, 1.0f);
    for (int32_t k = 0; k < 3; k++) {
      ixa_variant number = {};
      ixa_variant_set_float(&number, (&r.x)[k]);
      ixa_vector_set_element(out, 3 * i + k, &number);
    }
  }
  return 0;
}

static int32_t interpolate_to(ixa_object *o, ixa_native_call *call) {
  ixa_object *to = matrix_arg(o, call, 0, "toMat");
  float percent;
  if (!to || !ixa_geom_arg_number(call, 1, o->type, "percent", &percent)) return 0;
  // The object's matrix is one of the inputs, so the blend goes to a local first.
  float r[16];
  ixa_matrix44_interpolate(r, entries(o), entries(to), percent);
  memcpy(entries(o), r, sizeof r);
  ixa_geom_matrix_touch(record_of(o), false);
  return 0;
}

static int32_t copy_from(ixa_object *o, ixa_native_call *call) {
  ixa_object *source = matrix_arg(o, call, 0, "sourceMatrix3D");
  if (source) ixa_geom_matrix_copy(record_of(o), record_of(source));
  return 0;
}

// Runs opposite to copyFrom: the argument is written and its flags change, while this object stays
// as it is.
static int32_t copy_to_matrix3d(ixa_object *o, ixa_native_call *call) {
  ixa_object *dest = matrix_arg(o, call, 0, "dest");
  if (dest) ixa_geom_matrix_copy(record_of(dest), record_of(o));
  return 0;
}

// Row i is m[i + 4k], column i is m[4i + k], k = 0 to 3.
static float *line_entry(float *m, bool row, int32_t i, int32_t k) { return row ? &m[i + 4 * k] : &m[4 * i + k]; }

// Serves the four row and column methods. row picks the direction through the matrix and from
// tells whether the vector is the source. Row 1 covers entries 1, 5, 9 and 13, column 1 entries 4
// to 7. A missing index becomes -1 and takes the range report.
static int32_t copy_line(ixa_object *o, ixa_native_call *call, bool row, bool from) {
  const ixa_variant *index_value = ixa_native_call_arg(call, 0);
  int32_t i = index_value ? ixa_variant_get_integer(index_value) : -1;
  if (i < 0 || i > 3) {
    ixa_geom_report_overflow("Matrix3D", call, row ? "row" : "column", index_value);
    return 0;
  }
  ixaPoint4 *v = vector_arg(o, call, 1, "vector3D");
  if (!v) return 0;
  for (int32_t k = 0; k < 4; k++) {
    float *entry = line_entry(entries(o), row, i, k);
    // Steps through x, y, z and w as four floats in a row, so w takes part in both directions.
    if (from) *entry = (&v->x)[k];
    else (&v->x)[k] = *entry;
  }
  // Copying out changes only the vector, so the matrix flags are left alone.
  if (from) ixa_geom_matrix_touch(record_of(o), true);
  return 0;
}

static int32_t copy_row_from(ixa_object *o, ixa_native_call *call) { return copy_line(o, call, true, true); }
static int32_t copy_row_to(ixa_object *o, ixa_native_call *call) { return copy_line(o, call, true, false); }
static int32_t copy_column_from(ixa_object *o, ixa_native_call *call) { return copy_line(o, call, false, true); }
static int32_t copy_column_to(ixa_object *o, ixa_native_call *call) { return copy_line(o, call, false, false); }

// The Vector and start index of the raw-data copies; null when the Vector
// is missing, wrong or too short.
static ixa_object *raw_vector_arg(ixa_object *o, ixa_native_call *call, bool grow, int32_t *index) {
  const ixa_variant *value = ixa_native_call_arg(call, 0);
  ixa_object *vector = value ? ixa_vector_of_value(value) : nullptr;
  if (!vector) {
    if (value) ixa_geom_report_arg(o->type, call, "vector", 32, value);
    return nullptr;
  }
  *index = (int32_t)ixa_geom_arg_float(call, 1, 0.0f);
  int32_t length = ixa_array_length(vector);
  // A negative start gives null without a log entry. Otherwise sixteen numbers must fit from the
  // start index on, so a start of 4 needs a length of at least 20. The index was cut to a whole
  // number, so 2.9 counts as 2.
  if (*index < 0 || length >= *index + 16) return *index < 0 ? nullptr : vector;
  // Only copyRawDataTo asks for growth, since reading from entries just added would make no sense.
  // A fixed Vector, or one that fails to grow, ends in the log entry below.
  if (grow && !ixa_vector_is_fixed(vector) && ixa_vector_set_length(vector, *index + 16) == 0) return vector;
  ixa_log_error("ixa-geom", "%s.%s %s is too short(%d) to copy", "Matrix3D",
                ixa_native_call_member(call), "vector", (int)length);
  return nullptr;
}

// A missing flag means no transposition.
static bool transpose_arg(const ixa_native_call *call) {
  const ixa_variant *flag = ixa_native_call_arg(call, 2);
  return flag && ixa_variant_get_boolean(flag);
}

static int32_t copy_raw_data_from(ixa_object *o, ixa_native_call *call) {
  int32_t index;
  ixa_object *vector = raw_vector_arg(o, call, false, &index);
  if (!vector) return 0;
  // The numbers are collected in a local array, so the object's matrix changes in one step through
  // copy_in, which also sets the flags.
  float m[16];
  for (int32_t k = 0; k < 16; k++) m[k] = ixa_variant_get_fv(ixa_array_slot(vector, index + k));
  if (transpose_arg(call)) ixa_m44_transpose(m, m);
  ixa_geom_matrix3d_copy_in(o, m);
  return 0;
}

static int32_t copy_raw_data_to(ixa_object *o, ixa_native_call *call) {
  int32_t index;
  ixa_object *vector = raw_vector_arg(o, call, true, &index);
  if (!vector) return 0;
  if (transpose_arg(call)) transpose(o, call);
  for (int32_t k = 0; k < 16; k++) {
    ixa_variant number = {};
    ixa_variant_set_float(&number, entries(o)[k]);
    ixa_vector_set_element(vector, index + k, &number);
  }
  return 0;
}

// The functions here all return 0, so a -4 from the dispatch means that no entry handled the call.
// ixa_geom_matrix3d_call depends on this: a new function that returned -4 itself would have its
// call passed on to the second table.
static const ixa_geom_method kMethods[] = {
    {"clone", 0, 0, clone},
    {"identity", 0, 0, identity},
    {"invert", 0, 0, invert},
    {"transpose", 0, 0, transpose},
    {"append", 1, 1, append},
    {"prepend", 1, 1, prepend},
    {"appendTranslation", 3, 3, append_translation},
    {"prependTranslation", 3, 3, prepend_translation},
    {"appendScale", 3, 3, append_scale},
    {"prependScale", 3, 3, prepend_scale},
    {"appendRotation", 2, 3, append_rotation},
    {"prependRotation", 2, 3, prepend_rotation},
    {"deltaTransformVector", 1, 1, delta_transform_vector},
    {"transformVector", 1, 1, transform_vector},
    {"transformVectors", 2, 2, transform_vectors},
    {"interpolateTo", 2, 2, interpolate_to},
    {"copyFrom", 1, 1, copy_from},
    {"copyToMatrix3D", 1, 1, copy_to_matrix3d},
    {"copyRowFrom", 2, 2, copy_row_from},
    {"copyRowTo", 2, 2, copy_row_to},
    {"copyColumnFrom", 2, 2, copy_column_from},
    {"copyColumnTo", 2, 2, copy_column_to},
    {"copyRawDataFrom", 1, 3, copy_raw_data_from},
    {"copyRawDataTo", 1, 3, copy_raw_data_to},
};

int32_t ixa_geom_matrix3d_call(ixa_object *o, ixa_native_call *call) {
  int32_t status = ixa_geom_dispatch(kMethods, sizeof kMethods / sizeof kMethods[0], "matrix3D_W", o, call);
  return status == -4 ? ixa_geom_matrix3d_decompose_call(o, call) : status;
}

// Handles reading interpolate from the class without calling it: the result is a method value that
// script can keep. Other names give -4.
int32_t ixa_geom_matrix3d_static(ixa_native_call *call) {
  if (!ixa_geom_named(call, "interpolate")) return -4;
  ixa_native_method_value(call->result, kMatrix3DClass, ixa_script_name_id("interpolate"));
  return 0;
}

// The result object is made first and returned even when an argument is refused; it is then a new
// matrix with nothing blended in. The three arguments are fetched before the test, so one bad
// argument does not stop the others from being checked. Both inputs stay unchanged.
static int32_t interpolate(ixa_object *, ixa_native_call *call) {
  ixa_object *result = ixa_geom_new_matrix3d(nullptr);
  ixa_object *from = ixa_geom_arg_object(call, 0, IXA_TYPE_MATRIX3D, kMatrix3DClass, "thisMat");
  ixa_object *to = ixa_geom_arg_object(call, 1, IXA_TYPE_MATRIX3D, kMatrix3DClass, "toMat");
  float percent;
  bool have_percent = ixa_geom_arg_number(call, 2, kMatrix3DClass, "percent", &percent);
  if (from && to && have_percent) {
    float r[16];
    ixa_matrix44_interpolate(r, entries(from), entries(to), percent);
    memcpy(entries(result), r, sizeof r);
    ixa_geom_matrix_touch(record_of(result), false);
  }
  ixa_geom_set_result(call->result, result);
  return 0;
}

static const ixa_geom_method kStaticMethods[] = {{"interpolate", 3, 3, interpolate}};

// Passes no object, so a function in the static table must not use its first parameter. The count
// of 1 is written by hand and has to grow with the table.
int32_t ixa_geom_matrix3d_call_static(ixa_native_call *call) {
  return ixa_geom_dispatch(kStaticMethods, 1, "matrix3D_C", nullptr, call);
}
