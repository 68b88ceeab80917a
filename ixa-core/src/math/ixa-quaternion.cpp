// Rotations as unit quaternions: conversion, spherical interpolation of
// transforms, axis and angle; and unprojection of screen points.
#include <math.h>
#include <string.h>

#include "ixa-m44.h"
#include "ixa-matrix-internal.h"
#include "ixa-matrix44-ops.h"
#include "ixa-projection.h"

// Rows are the images of the axes (row vectors): element (i, k) of the
// usual column-vector matrix is m[4k + i].
static float at(const float *m, int i, int k) { return m[4 * k + i]; }

// Each branch gets one component from the diagonal as s / 4 and divides sums or differences of the
// other elements by s for the rest. The first branch would divide by zero for a half turn: the
// diagonal (1, -1, -1) has trace -1 and w = 0, so the x branch runs with s = 4 and gives (1, 0, 0,
// 0). The formulas expect perpendicular rows of unit length.
void ixa_matrix44_to_quaternion(float *q, const float *m) {
  float trace = at(m, 0, 0) + at(m, 1, 1) + at(m, 2, 2);
  float x, y, z, w;
  if (trace > 0) {
    float s = sqrtf(trace + 1) * 2;
    w = s / 4;
    x = (at(m, 2, 1) - at(m, 1, 2)) / s;
    y = (at(m, 0, 2) - at(m, 2, 0)) / s;
    z = (at(m, 1, 0) - at(m, 0, 1)) / s;
  } else if (at(m, 0, 0) > at(m, 1, 1) && at(m, 0, 0) > at(m, 2, 2)) {
    float s = sqrtf(1 + at(m, 0, 0) - at(m, 1, 1) - at(m, 2, 2)) * 2;
    w = (at(m, 2, 1) - at(m, 1, 2)) / s;
    x = s / 4;
    y = (at(m, 0, 1) + at(m, 1, 0)) / s;
    z = (at(m, 0, 2) + at(m, 2, 0)) / s;
  } else if (at(m, 1, 1) > at(m, 2, 2)) {
    float s = sqrtf(1 + at(m, 1, 1) - at(m, 0, 0) - at(m, 2, 2)) * 2;
    w = (at(m, 0, 2) - at(m, 2, 0)) / s;
    x = (at(m, 0, 1) + at(m, 1, 0)) / s;
    y = s / 4;
    z = (at(m, 1, 2) + at(m, 2, 1)) / s;
  } else {
    float s = sqrtf(1 + at(m, 2, 2) - at(m, 0, 0) - at(m, 1, 1)) * 2;
    w = (at(m, 1, 0) - at(m, 0, 1)) / s;
    x = (at(m, 0, 2) + at(m, 2, 0)) / s;
    y = (at(m, 1, 2) + at(m, 2, 1)) / s;
    z = s / 4;
  }
  float n = sqrtf(x * x + y * y + z * z + w * w);
  q[0] = x / n;
  q[1] = y / n;
  q[2] = z / n;
  q[3] = w / n;
}

// Replaces the 3x3 part and takes the rest from src, so a scale held in src's rows is lost. The
// local copy lets out and src be the same array, as ixa_matrix44_interpolate passes them.
void ixa_quaternion_to_matrix44(float *out, const float *q, const float *src) {
  float x = q[0], y = q[1], z = q[2], w = q[3];
  float result[16];
  memcpy(result, src, sizeof result);
  // Column-vector rotation R; the rows here are its columns.
  const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                         {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                         {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < 3; i++) result[4 * k + i] = r[i][k];
  memcpy(out, result, sizeof result);
}

void ixa_matrix44_interpolate(float *out, const float *a, const float *b, float t) {
  float q1[4], q2[4], q[4];
  ixa_matrix44_to_quaternion(q1, a);
  ixa_matrix44_to_quaternion(q2, b);
  float dot = q1[0] * q2[0] + q1[1] * q2[1] + q1[2] * q2[2] + q1[3] * q2[3];
  // q and -q are the same rotation. Negating one takes the shorter way round: a dot product of
  // -0.5 becomes 0.5, an arc of 60 degrees instead of 120.
  if (dot < 0) {
    for (float &c : q2) c = -c;
    dot = -dot;
  }
  // Rounding can lift the dot product of equal rotations past 1, where acosf has no value; a
  // straight blend is enough there.
  if (dot >= 1) {
    for (int i = 0; i < 4; i++) q[i] = q1[i] + (q2[i] - q1[i]) * t;
  } else {
    float alpha = acosf(dot), sigma = sinf(alpha);
    if (fabsf(sigma) <= 1e-9f) {
      memcpy(q, q1, sizeof q);
    } else {
      float k1 = sinf(alpha - alpha * t) / sigma, k2 = sinf(alpha * t) / sigma;
      for (int i = 0; i < 4; i++) q[i] = q1[i] * k1 + q2[i] * k2;
    }
  }
  float result[16];
  memcpy(result, a, sizeof result);
  ixa_quaternion_to_matrix44(result, q, result);
  for (int k = 0; k < 4; k++) result[12 + k] = a[12 + k] + (b[12 + k] - a[12 + k]) * t;
  memcpy(out, result, sizeof result);
}

void ixa_matrix44_to_axis_angle(const float *m, float *axis, float *angle) {
  float q[4];
  ixa_matrix44_to_quaternion(q, m);
  // Clamped because acosf gives no number for a w that rounding took past 1.
  float half = acosf(fminf(1, fmaxf(-1, q[3])));
  *angle = 2 * half;
  float s = sinf(half);
  for (int i = 0; i < 3; i++) axis[i] = fabsf(s) < IXA_EPSILON ? 0 : q[i] / s;
}

static void cross(float *out, const float *u, const float *v) {
  out[0] = u[1] * v[2] - u[2] * v[1];
  out[1] = u[2] * v[0] - u[0] * v[2];
  out[2] = u[0] * v[1] - u[1] * v[0];
}

static float dot3(const float *u, const float *v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

void ixa_projection_unproject(ixaPoint *dst, const float *m, const ixaPoint *s) {
  if (fabsf(m[2]) == 0 && fabsf(m[6]) == 0 && fabsf(m[8]) == 0 && fabsf(m[9]) == 0 &&
      fabsf(m[14]) == 0) {
    ixa_matrix44_inverse_transform_point_2d(dst, m, s);
    return;
  }
  ixaPerspectiveProjection p;
  ixa_projection_of_layer(&p);
  float F = p.focal, cx = p.cx, cy = p.cy;
  if (m[1] == 0 && m[2] == 0 && m[4] == 0 && m[6] == 0 && m[8] == 0 && m[9] == 0) {
    // A plane parallel to the screen needs no ray, since distances from the centre grow with
    // depth. With a focal length of 500 and a depth of 500, k is 2, and a point 100 from the
    // centre lies 200 out in the plane.
    float k = (F + m[14]) / F;
    *dst = {((s->x - cx) * k + cx - m[12]) / m[0], ((s->y - cy) * k + cy - m[13]) / m[5]};
    return;
  }
  // The ray runs from the eye through the screen point at z = 0 to the object's plane, whose
  // normal is the cross product of the x and y rows.
  const float eye[3] = {cx, cy, -F};
  const float ray[3] = {s->x - cx, s->y - cy, F};
  float normal[3];
  cross(normal, m, m + 4);
  const float *origin = m + 12;
  const float to_plane[3] = {origin[0] - eye[0], origin[1] - eye[1], origin[2] - eye[2]};
  float along = dot3(normal, ray);
  // A ray parallel to the plane has no single hit; t = 0 then takes the eye itself.
  float t = along != 0 ? dot3(normal, to_plane) / along : 0;
  float hit[3] = {eye[0] + t * ray[0], eye[1] + t * ray[1], eye[2] + t * ray[2]};
  float inverse[16], local[4];
  ixa_m44_inverse(inverse, m);
  ixa_m44_transform_point(local, inverse, hit);
  *dst = {local[0], local[1]};
}
