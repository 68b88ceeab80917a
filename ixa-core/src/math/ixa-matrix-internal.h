// Matrix, colour-transform and projection helpers behind the exported
// matrix operations; the cores run without argument checks, several of them
// in place.
#ifndef IXA_MATRIX_INTERNAL_H
#define IXA_MATRIX_INTERNAL_H

#include <stdint.h>

#include "ixa-matrix.h"
#include "ixa-system.h"

#define IXA_EPSILON 1e-7f

// Reports each null argument of an exported operation ("%s %s is NULL",
// module "ixa-action"); true when there was one.
bool ixa_action_null_arguments(const char *operation, int count, ...);

#define IXA_CHECK2(op, n1, a1, n2, a2)                                                   \
  if (ixa_action_null_arguments(op, 2, n1, (const void *)(a1), n2, (const void *)(a2))) \
  return IXA_E_ARG
#define IXA_CHECK3(op, n1, a1, n2, a2, n3, a3)                                                \
  if (ixa_action_null_arguments(op, 3, n1, (const void *)(a1), n2, (const void *)(a2), n3, \
                                (const void *)(a3)))                                      \
  return IXA_E_ARG

void ixa_matrix_concat_core(ixaMatrix *dst, const ixaMatrix *a, const ixaMatrix *b);
void ixa_matrix_transform_point_core(ixaPoint *dst, const ixaMatrix *m, const ixaPoint *p);
void ixa_matrix_inverse_transform_point_core(ixaPoint *dst, const ixaMatrix *m, const ixaPoint *p);
void ixa_matrix_axis_lengths(const ixaMatrix *m, float *sx, float *sy);
void ixa_matrix_invert_core(ixaMatrix *dst, const ixaMatrix *src);
void ixa_matrix_set_scale_core(ixaMatrix *dst, const ixaMatrix *src, float sx, float sy);
void ixa_matrix_rotate_core(ixaMatrix *dst, const ixaMatrix *src, float angle);
// Rotation angle; *from_y_axis tells which axis it was taken from.
float ixa_matrix_rotation_core(const ixaMatrix *m, bool *from_y_axis);
bool ixa_matrix_is_mirrored(const ixaMatrix *m);
// Axis lengths with one negated for a mirrored matrix, and the rotation;
// returns whether the y scale was the one negated.
bool ixa_matrix_decompose(const ixaMatrix *m, float *sx, float *sy, float *rotation);

void ixa_matrix44_row_lengths(const float *m, float *lengths);
void ixa_matrix44_set_scale_core(float *dst, const float *src, float sx, float sy, float sz);
void ixa_matrix44_axis_rotation(float *r, const ixaPoint3 *axis, float angle);
// The 2D part of a 4x4 matrix (m0, m1, m4, m5, m12, m13), and back.
ixaMatrix ixa_matrix44_part_2d(const float *m);
void ixa_matrix44_set_part_2d(float *m, const ixaMatrix *two);
void ixa_matrix44_invert_2d(float *m);
void ixa_matrix44_transform_point_2d(ixaPoint *dst, const float *m, const ixaPoint *p);

typedef struct ixaColorTransform {
  float mult[4];  // r, g, b, a
  float add[4];
} ixaColorTransform;

typedef struct ixaColorMatrix {
  float m[4][5];
} ixaColorMatrix;

void ixa_color_transform_identity(ixaColorTransform *c);
void ixa_color_transform_concat(ixaColorTransform *dst, const ixaColorTransform *a,
                                const ixaColorTransform *b);
bool ixa_color_transform_is_identity(const ixaColorTransform *c);
bool ixa_color_transform_has_multipliers(const ixaColorTransform *c);
bool ixa_color_transform_has_addends(const ixaColorTransform *c);
void ixa_color_transform_tint(ixaColorTransform *c, uint32_t rgb, float amount);
uint32_t ixa_color_lerp(uint32_t from, uint32_t to, float t);
void ixa_color_matrix_identity(ixaColorMatrix *c);
void ixa_color_matrix_concat(ixaColorMatrix *dst, const ixaColorMatrix *a, const ixaColorMatrix *b);
void ixa_color_matrix_apply_transform(ixaColorMatrix *dst, const ixaColorMatrix *m,
                                      const ixaColorTransform *t);

#endif
