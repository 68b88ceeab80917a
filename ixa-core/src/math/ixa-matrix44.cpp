// The exported 4x4 matrix operations and their cores.
#include <math.h>
#include <string.h>

#include "ixa-m44.h"
#include "ixa-matrix-internal.h"


// Reads and changes 4x4 float matrices stored row by row, with the images of the x, y and z axes
// in rows 0 to 2 and the translation in elements 12 to 14. The exported functions test their
// pointers, then use the cores here or the ixa_m44 helpers. The length of an axis row counts as
// its scale, and setting the scale, replacing the rotation and reading the angles all rest on
// that. Scaling and rotation replacement build their result in a local array, so dst and src may
// be one matrix.
static float row_length(const float *row) {
  float sum = row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
  return sum > 0 ? sqrtf(sum) : 0;
}

void ixa_matrix44_row_lengths(const float *m, float *lengths) {
  for (int i = 0; i < 3; i++) lengths[i] = row_length(m + 4 * i);
}

void ixa_matrix44_set_scale_core(float *dst, const float *src, float sx, float sy, float sz) {
  const float wanted[3] = {sx, sy, sz};
  float r[16];
  memcpy(r, src, sizeof r);
  for (int i = 0; i < 3; i++) {
    float length = row_length(src + 4 * i);
    float f = length < IXA_EPSILON ? wanted[i] : wanted[i] / length;
    for (int k = 0; k < 3; k++) r[4 * i + k] *= f;
  }
  memcpy(dst, r, sizeof r);
}

void ixa_matrix44_axis_rotation(float *r, const ixaPoint3 *axis, float angle) {
  float x = axis->x, y = axis->y, z = axis->z;
  float square = x * x + y * y + z * z;
  // The rows below hold for a unit axis. The test is on the squared length; an axis under it is
  // used as given, because dividing by a length near zero is meaningless.
  if (fabsf(square) >= IXA_EPSILON) {
    float length = sqrtf(square);
    x /= length;
    y /= length;
    z /= length;
  }
  // ixa_sincos stores four lanes, so sc needs four elements although two are read. A quarter turn
  // about z gives s = 1, c = 0, t = 1 and row 0 = (0, 1, 0), so x turns towards y.
  float sc[4];
  ixa_sincos(sc, angle);
  float s = sc[0], c = sc[1], t = 1 - c;
  const float rows[16] = {x * x * t + c,     z * s + y * x * t, z * x * t - y * s, 0,
                          y * x * t - z * s, y * y * t + c,     x * s + z * y * t, 0,
                          y * s + z * x * t, z * y * t - x * s, z * z * t + c,     0,
                          0,                 0,                 0,                 1};
  memcpy(r, rows, sizeof rows);
}

ixaMatrix ixa_matrix44_part_2d(const float *m) { return {m[0], m[1], m[4], m[5], m[12], m[13]}; }

void ixa_matrix44_set_part_2d(float *m, const ixaMatrix *two) {
  m[0] = two->a;
  m[1] = two->b;
  m[4] = two->c;
  m[5] = two->d;
  m[12] = two->tx;
  m[13] = two->ty;
}

void ixa_matrix44_invert_2d(float *m) {
  ixaMatrix two = ixa_matrix44_part_2d(m);
  ixa_matrix_invert_core(&two, &two);
  ixa_matrix44_set_part_2d(m, &two);
}

void ixa_matrix44_transform_point_2d(ixaPoint *dst, const float *m, const ixaPoint *p) {
  ixaMatrix two = ixa_matrix44_part_2d(m);
  ixa_matrix_transform_point_core(dst, &two, p);
}

extern "C" void ixa_matrix_identity(ixaMatrix44 *mat) {
  if (ixa_action_null_arguments("ixa_matrix_identity", 1, "mat", (const void *)mat)) return;
  ixa_m44_identity(mat->m);
}

extern "C" int32_t ixa_matrix44_invert(ixaMatrix44 *dst, const ixaMatrix44 *src) {
  IXA_CHECK2("ixa_matrix44_invert", "dst", dst, "src", src);
  ixa_m44_inverse(dst->m, src->m);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix44_copy_transform(ixaMatrix44 *dst, const ixaMatrix44 *src,
                                               const ixaPoint4 *point) {
  IXA_CHECK3("ixa_matrix44_copy_transform", "dst", dst, "src", src, "point", point);
  const float v[4] = {point->x, point->y, point->z, point->w};
  ixa_m44_pretranslate(dst->m, src->m, v);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix44_set_translation(ixaMatrix44 *dst, const ixaMatrix44 *src1,
                                                const ixaPoint3 *src2) {
  IXA_CHECK3("ixa_matrix44_set_translation", "dst", dst, "src1", src1, "src2", src2);
  // memmove, unlike memcpy, allows dst and src1 to be the same matrix.
  memmove(dst->m, src1->m, 12 * sizeof(float));
  dst->m[12] = src2->x;
  dst->m[13] = src2->y;
  dst->m[14] = src2->z;
  return IXA_OK;
}

extern "C" int32_t ixa_matrix44_concat(ixaMatrix44 *dst, const ixaMatrix44 *src1,
                                       const ixaMatrix44 *src2) {
  IXA_CHECK3("ixa_matrix44_concat", "dst", dst, "src1", src1, "src2", src2);
  ixa_m44_mul(dst->m, src1->m, src2->m);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix44_transform_point(float *dst, const ixaMatrix44 *mat,
                                                const ixaPoint3 *src) {
  IXA_CHECK3("ixa_matrix44_transform_point", "dst", dst, "mat", mat, "src", src);
  const float p[3] = {src->x, src->y, src->z};
  ixa_m44_transform_point(dst, mat->m, p);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix44_scale(ixaMatrix44 *dst, const ixaMatrix44 *src, float sx, float sy,
                                      float sz) {
  IXA_CHECK2("ixa_matrix44_scale", "dst", dst, "src", src);
  const float f[3] = {sx, sy, sz};
  float r[16];
  memcpy(r, src->m, sizeof r);
  // The factor follows the column, not the row, so the scale acts along the outer axes: row 0 =
  // (0, 1, 0) with sy = 3 becomes (0, 3, 0) whatever sx is. The translation is not scaled.
  for (int row = 0; row < 3; row++)
    for (int k = 0; k < 3; k++) r[4 * row + k] *= f[k];
  memcpy(dst->m, r, sizeof r);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix44_set_scale(ixaMatrix44 *dst, const ixaMatrix44 *src, float sx,
                                          float sy, float sz) {
  IXA_CHECK2("ixa_matrix44_set_scale", "dst", dst, "src", src);
  ixa_matrix44_set_scale_core(dst->m, src->m, sx, sy, sz);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix44_rotate_axis(ixaMatrix44 *dst, const ixaMatrix44 *src,
                                            const ixaPoint3 *axis, float angle) {
  IXA_CHECK3("ixa_matrix44_rotate_axis", "dst", dst, "src", src, "axis", axis);
  float r[16];
  ixa_matrix44_axis_rotation(r, axis, angle);
  ixa_m44_mul(dst->m, src->m, r);
  return IXA_OK;
}

// Puts the row lengths of src on the rows of a fresh rotation. Lengths are never negative and the
// fresh rows are perpendicular, so a mirroring or skew in src is dropped.
extern "C" int32_t ixa_matrix44_set_rotation_axis(ixaMatrix44 *dst, const ixaMatrix44 *src,
                                                  const ixaPoint3 *axis, float angle) {
  IXA_CHECK3("ixa_matrix44_set_rotation_axis", "dst", dst, "src", src, "axis", axis);
  float r[16], lengths[3];
  ixa_matrix44_axis_rotation(r, axis, angle);
  ixa_matrix44_row_lengths(src->m, lengths);
  float out[16];
  memcpy(out, src->m, sizeof out);
  for (int row = 0; row < 3; row++)
    for (int k = 0; k < 3; k++) out[4 * row + k] = r[4 * row + k] * lengths[row];
  memcpy(dst->m, out, sizeof out);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix44_get_scale(const ixaMatrix44 *mat, float *scale) {
  IXA_CHECK2("ixa_matrix44_get_scale", "mat", mat, "scale", scale);
  ixa_matrix44_row_lengths(mat->m, scale);
  return IXA_OK;
}

// atan2f(0, -0.0f) is pi; answering 0 for two zeros of either sign keeps a minus sign from
// becoming half a turn.
static float atan2_or_zero(float y, float x) { return y == 0 && x == 0 ? 0 : atan2f(y, x); }

// Takes the angles about x, y and z from normalised rows, where element 2 is minus the sine of the
// y angle. At a sine of 1 or -1 the x and z turns share one axis, so z is set to 0 and x carries
// the whole turn. The range test also keeps asinf from a value that rounding pushed past 1.
extern "C" int32_t ixa_matrix44_get_rotation(const ixaMatrix44 *mat, float *rot) {
  IXA_CHECK2("ixa_matrix44_get_rotation", "mat", mat, "rot", rot);
  const float kHalfPi = 1.5707963267948966f;
  float n[16];
  ixa_matrix44_set_scale_core(n, mat->m, 1, 1, 1);
  float s = n[2];
  if (s <= -1 || s >= 1) {
    rot[0] = -atan2_or_zero(n[9], n[5]);
    rot[1] = s <= -1 ? kHalfPi : -kHalfPi;
    rot[2] = 0;
  } else {
    rot[0] = atan2_or_zero(n[6], n[10]);
    rot[1] = asinf(-s);
    rot[2] = atan2_or_zero(n[1], n[0]);
  }
  return IXA_OK;
}

extern "C" int32_t ixa_matrix44_get_matrix(const ixaMatrix44 *src, ixaMatrix *dst) {
  IXA_CHECK2("ixa_matrix44_get_matrix", "src", src, "dst", dst);
  *dst = {src->m[0], src->m[1], src->m[4], src->m[5], src->m[12], src->m[13]};
  return IXA_OK;
}

extern "C" int32_t ixa_matrix_get_matrix44(ixaMatrix44 *dst, const ixaMatrix *src) {
  IXA_CHECK2("ixa_matrix_get_matrix44", "dst", dst, "src", src);
  const float m[16] = {src->a, src->b, 0, 0, src->c, src->d, 0, 0, 0, 0, 1, 0, src->tx, src->ty, 0, 1};
  memcpy(dst->m, m, sizeof m);
  return IXA_OK;
}
