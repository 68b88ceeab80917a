// The exported 2D matrix operations and their cores.
#include <math.h>
#include <stdarg.h>

#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-matrix-internal.h"

// Applies 2D affine matrices, where x' = a*x + c*y + tx and y' = b*x + d*y + ty. The exported
// functions report null arguments and refuse them, then compute directly or call a core that does
// no checking. In a product the second matrix acts on the point first. Axis lengths carry no sign,
// so mirroring has to be found separately, which ixa_matrix_decompose does.
bool ixa_action_null_arguments(const char *operation, int count, ...) {
  va_list ap;
  va_start(ap, count);
  bool any = false;
  for (int i = 0; i < count; i++) {
    // The arguments come in pairs of name and pointer, and count is the number of pairs. Callers
    // cast the pointers to const void *, the type read back here.
    const char *name = va_arg(ap, const char *);
    const void *arg = va_arg(ap, const void *);
    if (arg) continue;
    ixa_log_error("ixa-action", "%s %s is NULL", operation, name);
    any = true;
  }
  va_end(ap);
  return any;
}


void ixa_matrix_transform_point_core(ixaPoint *dst, const ixaMatrix *m, const ixaPoint *p) {
  float x = p->x, y = p->y;
  dst->x = m->a * x + m->c * y + m->tx;
  dst->y = m->b * x + m->d * y + m->ty;
}

void ixa_matrix_concat_core(ixaMatrix *dst, const ixaMatrix *a, const ixaMatrix *b) {
  ixaMatrix r;
  r.a = a->a * b->a + a->c * b->b;
  r.b = a->b * b->a + a->d * b->b;
  r.c = a->a * b->c + a->c * b->d;
  r.d = a->b * b->c + a->d * b->d;
  r.tx = a->a * b->tx + a->c * b->ty + a->tx;
  r.ty = a->b * b->tx + a->d * b->ty + a->ty;
  *dst = r;
}

void ixa_matrix_inverse_transform_point_core(ixaPoint *dst, const ixaMatrix *m, const ixaPoint *p) {
  float det = m->a * m->d - m->c * m->b;
  // A nearly collapsed matrix has no usable inverse, so the point becomes (0, 0). Otherwise the
  // equations are solved directly: with scale 2 and tx 10, x = 14 gives 4 * 2 / 4 = 2.
  if (fabsf(det) < IXA_EPSILON) {
    *dst = {0, 0};
    return;
  }
  float px = p->x - m->tx, py = p->y - m->ty;
  *dst = {(px * m->d - py * m->c) / det, (py * m->a - px * m->b) / det};
}

static float length_of(float x, float y) {
  float sum = x * x + y * y;
  // The comparison is also false for NaN, so a NaN sum gives length 0.
  return sum > 0 ? sqrtf(sum) : 0;
}

void ixa_matrix_axis_lengths(const ixaMatrix *m, float *sx, float *sy) {
  *sx = length_of(m->a, m->b);
  *sy = length_of(m->c, m->d);
}

void ixa_matrix_invert_core(ixaMatrix *dst, const ixaMatrix *src) {
  ixaMatrix s = *src;
  float det = s.a * s.d - s.c * s.b;
  // Unlike the point version, this has no tolerance: a tiny determinant is still divided by. With
  // scale 2 and tx 10 the determinant is 4, giving a = 0.5 and tx = -5.
  if (det == 0 || isnan(det)) {
    *dst = {1, 0, 0, 1, -s.tx, -s.ty};
    return;
  }
  dst->a = s.d / det;
  dst->b = -s.b / det;
  dst->c = -s.c / det;
  dst->d = s.a / det;
  dst->tx = (s.c * s.ty - s.d * s.tx) / det;
  dst->ty = (s.b * s.tx - s.a * s.ty) / det;
}

static float scale_factor(float wanted, float current) {
  // Avoids dividing by a vanishing length. An axis that is exactly zero stays zero, since its
  // direction is lost.
  return current < IXA_EPSILON ? wanted : wanted / current;
}

void ixa_matrix_set_scale_core(ixaMatrix *dst, const ixaMatrix *src, float sx, float sy) {
  float lx, ly;
  ixa_matrix_axis_lengths(src, &lx, &ly);
  // An x axis of (3, 4) has length 5, so a wanted scale of 10 gives factor 2 and the axis (6, 8).
  float fx = scale_factor(sx, lx), fy = scale_factor(sy, ly);
  *dst = {src->a * fx, src->b * fx, src->c * fy, src->d * fy, src->tx, src->ty};
}

void ixa_matrix_rotate_core(ixaMatrix *dst, const ixaMatrix *src, float angle) {
  float sx, sy, sc[4];
  ixa_matrix_axis_lengths(src, &sx, &sy);
  // Rebuilt from the lengths and the new angle alone, so the old rotation, skew and mirroring do
  // not survive.
  ixa_sincos(sc, angle);
  *dst = {sx * sc[1], sx * sc[0], -sy * sc[0], sy * sc[1], src->tx, src->ty};
}

// With signed zeros atan2f can return pi for a zero vector, so that case is fixed at 0.
static float atan2_or_zero(float y, float x) { return y == 0 && x == 0 ? 0 : atan2f(y, x); }

float ixa_matrix_rotation_core(const ixaMatrix *m, bool *from_y_axis) {
  *from_y_axis = false;
  if (fabsf(m->a) >= IXA_EPSILON || fabsf(m->b) >= IXA_EPSILON) return atan2_or_zero(m->b, m->a);
  if (fabsf(m->d) >= IXA_EPSILON || fabsf(m->c) >= IXA_EPSILON) {
    *from_y_axis = true;
    // A rotation sends the y axis to (-sin, cos), so -c and d give the same angle that b and a
    // would.
    return atan2_or_zero(-m->c, m->d);
  }
  return 0;
}

bool ixa_matrix_is_mirrored(const ixaMatrix *m) {
  // Decides by signs, not by the determinant: a = 1 with d = -1 is mirrored, while a quarter turn
  // (a = 0, b = 1, c = -1) is not.
  if (fabsf(m->a) >= IXA_EPSILON) return (m->a >= 0 && m->d < 0) || (m->a < 0 && m->d > 0);
  if (fabsf(m->b) >= IXA_EPSILON) return (m->b >= 0 && m->c > 0) || (m->b < 0 && m->c < 0);
  return false;
}

bool ixa_matrix_decompose(const ixaMatrix *m, float *sx, float *sy, float *rotation) {
  const float kPi = 3.14159265358979f, kNear = 1.0f / 1024;
  bool from_y;
  ixa_matrix_axis_lengths(m, sx, sy);
  *rotation = ixa_matrix_rotation_core(m, &from_y);
  if (!ixa_matrix_is_mirrored(m)) return false;
  float dx = fabsf(*sx - 1), dy = fabsf(*sy - 1);
  bool big_turn = fabsf(*rotation) > kPi / 2;
  // The negative sign goes to the x scale when that scale alone differs from 1. If both or neither
  // differ, x takes it on a turn beyond a quarter, or when both differ and its length is almost 0;
  // otherwise y takes it.
  bool negate_x = (dx > kNear && dy <= kNear) || (dx > kNear && dy > kNear && fabsf(*sx) < IXA_EPSILON) ||
                  (dx > kNear && dy > kNear && big_turn) || (dx <= kNear && dy <= kNear && big_turn);
  if (negate_x) *sx = -*sx;
  else *sy = -*sy;
  // Negating the axis that the angle was read from reverses its direction, so half a turn makes up
  // for it. For {-1, 0, 0, 1} the angle pi becomes 0 with x scale -1. The sign test keeps the
  // angle within -pi to pi.
  if (from_y != negate_x) *rotation += *rotation >= 0 ? -kPi : kPi;
  return !negate_x;
}

extern "C" int32_t ixa_matrix_copy_transform(ixaMatrix *dst, const ixaMatrix *src1, const ixaPoint *src2) {
  IXA_CHECK3("ixa_matrix_copy_transform", "dst", dst, "src1", src1, "src2", src2);
  ixaPoint origin;
  // The point is mapped into a local first, so dst may be src1; it then becomes the new
  // translation.
  ixa_matrix_transform_point_core(&origin, src1, src2);
  *dst = {src1->a, src1->b, src1->c, src1->d, origin.x, origin.y};
  return IXA_OK;
}

extern "C" int32_t ixa_matrix_set_translation(ixaMatrix *dst, const ixaMatrix *src1, const ixaPoint *src2) {
  IXA_CHECK3("ixa_matrix_set_translation", "dst", dst, "src1", src1, "src2", src2);
  *dst = {src1->a, src1->b, src1->c, src1->d, src2->x, src2->y};
  return IXA_OK;
}

extern "C" int32_t ixa_matrix_concat(ixaMatrix *dst, const ixaMatrix *src1, const ixaMatrix *src2) {
  IXA_CHECK3("ixa_matrix_concat", "dst", dst, "src1", src1, "src2", src2);
  ixa_matrix_concat_core(dst, src1, src2);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix_transform_point(ixaPoint *dst, const ixaMatrix *src1, const ixaPoint *src2) {
  IXA_CHECK3("ixa_matrix_transform_point", "dst", dst, "src1", src1, "src2", src2);
  ixa_matrix_transform_point_core(dst, src1, src2);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix_inverse_transform_point(ixaPoint *dst, const ixaMatrix *src1,
                                                      const ixaPoint *src2) {
  IXA_CHECK3("ixa_matrix_inverse_transform_point", "dst", dst, "src1", src1, "src2", src2);
  ixa_matrix_inverse_transform_point_core(dst, src1, src2);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix_scale(ixaMatrix *dst, const ixaMatrix *src, float sx, float sy) {
  IXA_CHECK2("ixa_matrix_scale", "dst", dst, "src", src);
  *dst = {src->a * sx, src->b * sx, src->c * sy, src->d * sy, src->tx, src->ty};
  return IXA_OK;
}

extern "C" int32_t ixa_matrix_set_scale(ixaMatrix *dst, const ixaMatrix *src, float sx, float sy) {
  IXA_CHECK2("ixa_matrix_set_scale", "dst", dst, "src", src);
  ixa_matrix_set_scale_core(dst, src, sx, sy);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix_rotate_by(ixaMatrix *dst, const ixaMatrix *src, float angle) {
  IXA_CHECK2("ixa_matrix_rotate_by", "dst", dst, "src", src);
  float sc[4];
  ixa_sincos(sc, angle);
  // Turns both axes by the angle on top of their present rotation, so lengths, skew and mirroring
  // stay, unlike in ixa_matrix_rotate.
  float s = sc[0], c = sc[1];
  *dst = {c * src->a - s * src->b, c * src->b + s * src->a, c * src->c - s * src->d,
          c * src->d + s * src->c, src->tx, src->ty};
  return IXA_OK;
}

extern "C" int32_t ixa_matrix_rotate(ixaMatrix *dst, const ixaMatrix *src, float angle) {
  IXA_CHECK2("ixa_matrix_rotate", "dst", dst, "src", src);
  ixa_matrix_rotate_core(dst, src, angle);
  return IXA_OK;
}

extern "C" int32_t ixa_matrix_invert(ixaMatrix *dst, const ixaMatrix *src) {
  IXA_CHECK2("ixa_matrix_invert", "dst", dst, "src", src);
  ixa_matrix_invert_core(dst, src);
  return IXA_OK;
}

extern "C" float ixa_matrix_get_rotation(const ixaMatrix *mat) {
  if (ixa_action_null_arguments("ixa_matrix_get_rotation", 1, "mat", (const void *)mat)) return -3.0f;
  bool from_y;
  return ixa_matrix_rotation_core(mat, &from_y);
}

extern "C" int32_t ixa_matrix_get_scale(const ixaMatrix *mat, float *scale) {
  IXA_CHECK2("ixa_matrix_get_scale", "mat", mat, "scale", scale);
  // scale needs room for two floats; a mirrored axis still reads as positive.
  ixa_matrix_axis_lengths(mat, &scale[0], &scale[1]);
  return IXA_OK;
}
