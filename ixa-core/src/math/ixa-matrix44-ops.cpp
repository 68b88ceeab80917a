// In-place 4x4 helpers: 2D parts, translations, scales, axis rotations and
// Euler angles.
#include "ixa-matrix44-ops.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

#include "ixa-heap.h"
#include "ixa-m44.h"
#include "ixa-matrix-internal.h"

// Sets up transforms and edits 4x4 matrices whose rows 0 to 2 are the axis images and whose row 3
// is the translation. Changing rows acts before the matrix, in local space, and changing columns
// acts after it. A transform also carries flags about its matrix, which the setup and compose
// functions write. The helpers that take plain floats cannot reach those flags and leave them to
// the caller.
void ixa_transform_init(ixa_transform *t) {
  memset(t, 0, sizeof *t);
  ixa_m44_identity(t->matrix);
  t->matrix_identity = 1;
  t->matrix_dirty = 1;
  t->rotation_stale = 1;
}

ixa_transform *ixa_transform_new(void) {
  auto *t = (ixa_transform *)ixa_alloc(sizeof(ixa_transform));
  // A failed allocation is passed on as null; otherwise the caller owns the block.
  if (t) ixa_transform_init(t);
  return t;
}

void ixa_matrix44_compose_2d(ixa_transform *t, float sx, float sy, float rotation, float skew,
                             float tx, float ty) {
  float r[4], rk[4];
  // Only six elements are written below, so the others must come from the identity.
  ixa_m44_identity(t->matrix);
  ixa_sincos(r, rotation);
  // The y axis turns by rotation plus skew. Below the tolerance both axes use the same angle,
  // which keeps them perpendicular.
  ixa_sincos(rk, fabsf(skew) < IXA_EPSILON ? rotation : rotation + skew);
  t->matrix[0] = r[1] * sx;
  t->matrix[1] = r[0] * sx;
  t->matrix[4] = -rk[0] * sy;
  t->matrix[5] = rk[1] * sy;
  t->matrix[12] = tx;
  t->matrix[13] = ty;
  // Cleared without looking at the values, even when they amount to an identity.
  t->matrix_identity = 0;
  t->matrix_dirty = 1;
}

void ixa_matrix44_rotate_z(float *m, float angle) {
  float sc[4];
  ixa_sincos(sc, angle);
  float s = sc[0], c = sc[1];
  for (int row = 0; row < 2; row++) {
    // Both values are saved because the first store would change the input of the second. Row 3 is
    // not visited, so the translation stays.
    float a = m[4 * row], b = m[4 * row + 1];
    m[4 * row] = c * a - s * b;
    m[4 * row + 1] = c * b + s * a;
  }
}

void ixa_matrix44_concat_2d(float *dst, const float *a, const float *b) {
  ixaMatrix x = ixa_matrix44_part_2d(a), y = ixa_matrix44_part_2d(b), r;
  ixa_matrix_concat_core(&r, &x, &y);
  ixa_matrix44_set_part_2d(dst, &r);
}

void ixa_matrix44_concat_expanded(float *dst, const float *m, const ixaMatrix *two) {
  const float expanded[16] = {two->a, two->b, 0, 0, two->c, two->d, 0, 0,
                              0,      0,      1, 0, two->tx, two->ty, 0, 1};
  // two acts first, then m; dst may be m, since the product is finished before it is stored.
  ixa_m44_mul(dst, m, expanded);
}

bool ixa_matrix44_is_axis_aligned(const float *m) {
  // Comparing values accepts -0.0 as zero, while the exact variant compares bytes and rejects it.
  return fabsf(m[1]) == 0 && fabsf(m[2]) == 0 && fabsf(m[4]) == 0 && fabsf(m[6]) == 0 &&
         fabsf(m[8]) == 0 && fabsf(m[9]) == 0;
}

bool ixa_matrix44_is_axis_aligned_exact(const float *m) {
  static const float kZero = 0.0f;
  for (int i : {1, 2, 4, 6, 8, 9})
    if (memcmp(&m[i], &kZero, sizeof kZero) != 0) return false;
  return true;
}

void ixa_matrix44_translate_local_3d(float *m, float x, float y, float z) {
  // The offset is measured along the matrix's own axes: with an x scale of 2, x = 5 moves m[12] by
  // 10, where ixa_matrix44_translate would add 5.
  for (int k = 0; k < 4; k++) m[12 + k] += x * m[k] + y * m[4 + k] + z * m[8 + k];
}

void ixa_matrix44_translate_local(float *m, float x, float y) {
  ixa_matrix44_translate_local_3d(m, x, y, 0);
}

void ixa_matrix44_translate(float *m, float x, float y, float z) {
  m[12] += x;
  m[13] += y;
  m[14] += z;
}

void ixa_matrix44_scale_columns(float *m, float sx, float sy, float sz) {
  // Row 3 is included, so the translation scales too: m[12] = 10 with sx = 2 becomes 20.
  // ixa_matrix44_scale_rows leaves it alone.
  for (int row = 0; row < 4; row++) {
    m[4 * row] *= sx;
    m[4 * row + 1] *= sy;
    m[4 * row + 2] *= sz;
  }
}

void ixa_matrix44_scale_rows(float *m, float sx, float sy, float sz) {
  const float f[3] = {sx, sy, sz};
  for (int row = 0; row < 3; row++)
    for (int k = 0; k < 4; k++) m[4 * row + k] *= f[row];
}

// Three rows of four: the images of the x, y and z axes.
static void put_rows(float *rows, const float (&r)[12]) { memcpy(rows, r, sizeof r); }

void ixa_matrix44_rotation_x(float *rows, float angle) {
  float sc[4];
  ixa_sincos(sc, angle);
  // Writes twelve floats and leaves a fourth row untouched. A positive angle turns y toward z.
  put_rows(rows, {1, 0, 0, 0, 0, sc[1], sc[0], 0, 0, -sc[0], sc[1], 0});
}

void ixa_matrix44_rotation_y(float *rows, float angle) {
  float sc[4];
  ixa_sincos(sc, angle);
  put_rows(rows, {sc[1], 0, -sc[0], 0, 0, 1, 0, 0, sc[0], 0, sc[1], 0});
}

void ixa_matrix44_rotation_z(float *rows, float angle) {
  float sc[4];
  ixa_sincos(sc, angle);
  put_rows(rows, {sc[1], sc[0], 0, 0, -sc[0], sc[1], 0, 0, 0, 0, 1, 0});
}

// Writes rotation rows 0 to 2 (x, y, z of each) and copies the rest.
static void put_rotation(float *out, const float *src, const float (&r)[9]) {
  // Built in a local because out may be src.
  float result[16];
  memcpy(result, src, sizeof result);
  for (int row = 0; row < 3; row++)
    for (int k = 0; k < 3; k++) result[4 * row + k] = r[3 * row + k];
  memcpy(out, result, sizeof result);
}

// Rotates about x first, then y, then z, and replaces the rotation and scale that src had.
void ixa_matrix44_from_euler(float *out, const float *src, float x, float y, float z) {
  float a[4], b[4];
  ixa_sincos2(a, x, y);
  float sx = a[0], cx = a[1], sy = a[2], cy = a[3];
  ixa_sincos(b, z);
  float sz = b[0], cz = b[1];
  put_rotation(out, src,
               {cz * cy, sz * cy, -sy, cz * sy * sx - sz * cx, cz * cx + sz * sy * sx, cy * sx,
                cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx});
}

// Rotates about z by r first, then about x by p, then about y by q. The z image therefore does not
// depend on r.
void ixa_matrix44_from_euler_pqr(float *out, const float *src, float p, float q, float r) {
  float a[4], b[4];
  ixa_sincos2(a, p, q);
  float sp = a[0], cp = a[1], sq = a[2], cq = a[3];
  ixa_sincos(b, r);
  float sr = b[0], cr = b[1];
  put_rotation(out, src,
               {cq * cr + sq * sp * sr, cp * sr, cq * sp * sr - sq * cr, sq * sp * cr - cq * sr,
                cp * cr, cq * sp * cr + sq * sr, sq * cp, -sp, cq * cp});
}

void ixa_matrix44_inverse_transform_point_2d(ixaPoint *dst, const float *m, const ixaPoint *p) {
  float inverse[16], out[4];
  // For a singular matrix the inverse only negates the translation, so the result is the point
  // minus m[12] and m[13].
  ixa_m44_inverse(inverse, m);
  const float point[3] = {p->x, p->y, 0};
  ixa_m44_transform_point(out, inverse, point);
  *dst = {out[0], out[1]};
}

void ixa_sprite_source_pack(ixa_sprite_source_packed *out, const ixa_sprite_source *in) {
  out->image = in->image;
  out->width = (uint16_t)in->width;
  out->height = (uint16_t)in->height;
  // Edges are fractions of the image, stored in half pixels with the rest cut off: 0.25 of width
  // 64 gives 32. The product must fit 16 bits, so an edge at 1 allows a width up to 32767.
  out->x0 = (uint16_t)(in->x0 * 2 * in->width);
  out->x1 = (uint16_t)(in->x1 * 2 * in->width);
  out->y0 = (uint16_t)(in->y0 * 2 * in->height);
  out->y1 = (uint16_t)(in->y1 * 2 * in->height);
}

void ixa_sprite_source_unpack(ixa_sprite_source *out, const ixa_sprite_source_packed *in) {
  float w = in->width, h = in->height;
  out->image = in->image;
  out->width = w;
  out->height = h;
  // 32 / (2 * 64) gives 0.25 back; a zero size gives 0 instead of a division by zero.
  out->x0 = w ? in->x0 / (2 * w) : 0;
  out->x1 = w ? in->x1 / (2 * w) : 0;
  out->y0 = h ? in->y0 / (2 * h) : 0;
  out->y1 = h ? in->y1 / (2 * h) : 0;
}

bool ixa_sprite_source_differs(const ixa_sprite_source_packed *a, const ixa_sprite_source_packed *b) {
  // Width and height are not compared, so a change in them alone reads as no difference.
  return a->image != b->image || a->x0 != b->x0 || a->x1 != b->x1 || a->y0 != b->y0 || a->y1 != b->y1;
}
