// In-place 4x4 helpers of the layers, the timeline, the movie-clip
// properties and the 3D display: 2D parts, translations, scales, axis
// rotations, Euler angles, quaternions, interpolation and unprojection.
#ifndef IXA_MATRIX44_OPS_H
#define IXA_MATRIX44_OPS_H

#include <stdint.h>

#include "ixa-matrix.h"

// The transform record of a placed object.
typedef struct ixa_transform {
  float matrix[16];
  float offset3d[3];
  uint8_t matrix_identity;
  uint8_t has_offset3d;
  uint8_t matrix_dirty;
  uint8_t rotation_stale;
} ixa_transform;

void ixa_transform_init(ixa_transform *t);
ixa_transform *ixa_transform_new(void);

void ixa_matrix44_compose_2d(ixa_transform *t, float sx, float sy, float rotation, float skew,
                             float tx, float ty);
void ixa_matrix44_rotate_z(float *m, float angle);
void ixa_matrix44_concat_2d(float *dst, const float *a, const float *b);
void ixa_matrix44_concat_expanded(float *dst, const float *m, const ixaMatrix *two);
bool ixa_matrix44_is_axis_aligned(const float *m);
bool ixa_matrix44_is_axis_aligned_exact(const float *m);
void ixa_matrix44_translate_local(float *m, float x, float y);
void ixa_matrix44_translate_local_3d(float *m, float x, float y, float z);
void ixa_matrix44_translate(float *m, float x, float y, float z);
void ixa_matrix44_scale_columns(float *m, float sx, float sy, float sz);
void ixa_matrix44_scale_rows(float *m, float sx, float sy, float sz);
void ixa_matrix44_rotation_x(float *rows, float angle);
void ixa_matrix44_rotation_y(float *rows, float angle);
void ixa_matrix44_rotation_z(float *rows, float angle);
// Rotation rows from angles about x, y, z (the inverse of export 100); row 3
// and the fourth column come from `src`.
void ixa_matrix44_from_euler(float *out, const float *src, float x, float y, float z);
void ixa_matrix44_from_euler_pqr(float *out, const float *src, float p, float q, float r);
// Unit quaternion (x, y, z, w) of the rotation part, and back.
void ixa_matrix44_to_quaternion(float *q, const float *m);
void ixa_quaternion_to_matrix44(float *out, const float *q, const float *src);
void ixa_matrix44_interpolate(float *out, const float *a, const float *b, float t);
void ixa_matrix44_to_axis_angle(const float *m, float *axis, float *angle);
void ixa_matrix44_inverse_transform_point_2d(ixaPoint *dst, const float *m, const ixaPoint *p);
// A screen point back in a display object's local 2D coordinates.
void ixa_projection_unproject(ixaPoint *dst, const float *m, const ixaPoint *screen);

// A sprite layer's source: float form and packed form.
typedef struct ixa_sprite_source {
  uint32_t image;
  float width, height;
  float x0, x1, y0, y1;  // fractions of width and height
} ixa_sprite_source;

typedef struct ixa_sprite_source_packed {
  uint32_t image;
  uint16_t width, height;
  uint16_t x0, x1, y0, y1;  // fraction * 2 * size
} ixa_sprite_source_packed;

void ixa_sprite_source_pack(ixa_sprite_source_packed *out, const ixa_sprite_source *in);
void ixa_sprite_source_unpack(ixa_sprite_source *out, const ixa_sprite_source_packed *in);
bool ixa_sprite_source_differs(const ixa_sprite_source_packed *a, const ixa_sprite_source_packed *b);

#endif
