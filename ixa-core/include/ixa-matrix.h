/* Animation player matrix operations on caller-owned values, in 32-bit
 * floats. A 2D matrix maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty); a 4x4
 * matrix is sixteen floats in row order used with row vectors. Every
 * concatenation applies its second operand first. Angles are radians. A
 * null argument is reported and answered with -3. */
#ifndef IXA_MATRIX_H
#define IXA_MATRIX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ixaMatrix {
  float a, b, c, d, tx, ty;
} ixaMatrix;

typedef struct ixaPoint {
  float x, y;
} ixaPoint;

typedef struct ixaPoint3 {
  float x, y, z;
} ixaPoint3;

typedef struct ixaPoint4 {
  float x, y, z, w;
} ixaPoint4;

typedef struct ixaMatrix44 {
  float m[16];
} ixaMatrix44;

int32_t ixa_matrix_copy_transform(ixaMatrix *dst, const ixaMatrix *src1, const ixaPoint *src2);
int32_t ixa_matrix_set_translation(ixaMatrix *dst, const ixaMatrix *src1, const ixaPoint *src2);
int32_t ixa_matrix_concat(ixaMatrix *dst, const ixaMatrix *src1, const ixaMatrix *src2);
int32_t ixa_matrix_transform_point(ixaPoint *dst, const ixaMatrix *src1, const ixaPoint *src2);
int32_t ixa_matrix_inverse_transform_point(ixaPoint *dst, const ixaMatrix *src1,
                                           const ixaPoint *src2);
int32_t ixa_matrix_scale(ixaMatrix *dst, const ixaMatrix *src, float sx, float sy);
int32_t ixa_matrix_set_scale(ixaMatrix *dst, const ixaMatrix *src, float sx, float sy);
int32_t ixa_matrix_rotate_by(ixaMatrix *dst, const ixaMatrix *src, float angle);
int32_t ixa_matrix_rotate(ixaMatrix *dst, const ixaMatrix *src, float angle);
int32_t ixa_matrix_invert(ixaMatrix *dst, const ixaMatrix *src);
float ixa_matrix_get_rotation(const ixaMatrix *mat);
int32_t ixa_matrix_get_scale(const ixaMatrix *mat, float *scale);
void ixa_matrix_identity(ixaMatrix44 *mat);
int32_t ixa_matrix44_invert(ixaMatrix44 *dst, const ixaMatrix44 *src);
int32_t ixa_matrix44_copy_transform(ixaMatrix44 *dst, const ixaMatrix44 *src,
                                    const ixaPoint4 *point);
int32_t ixa_matrix44_set_translation(ixaMatrix44 *dst, const ixaMatrix44 *src1,
                                     const ixaPoint3 *src2);
int32_t ixa_matrix44_concat(ixaMatrix44 *dst, const ixaMatrix44 *src1, const ixaMatrix44 *src2);
int32_t ixa_matrix44_transform_point(float *dst, const ixaMatrix44 *mat, const ixaPoint3 *src);
int32_t ixa_matrix44_scale(ixaMatrix44 *dst, const ixaMatrix44 *src, float sx, float sy, float sz);
int32_t ixa_matrix44_set_scale(ixaMatrix44 *dst, const ixaMatrix44 *src, float sx, float sy,
                               float sz);
int32_t ixa_matrix44_rotate_axis(ixaMatrix44 *dst, const ixaMatrix44 *src, const ixaPoint3 *axis,
                                 float angle);
int32_t ixa_matrix44_set_rotation_axis(ixaMatrix44 *dst, const ixaMatrix44 *src,
                                       const ixaPoint3 *axis, float angle);
int32_t ixa_matrix44_get_scale(const ixaMatrix44 *mat, float *scale);
int32_t ixa_matrix44_get_rotation(const ixaMatrix44 *mat, float *rot);
int32_t ixa_matrix44_get_matrix(const ixaMatrix44 *src, ixaMatrix *dst);
int32_t ixa_matrix_get_matrix44(ixaMatrix44 *dst, const ixaMatrix *src);

#ifdef __cplusplus
}
#endif

#endif
