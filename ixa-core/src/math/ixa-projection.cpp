// Perspective projection records and the projection matrix.
#include "ixa-projection.h"

#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-m44.h"

// Keeps the field of view, focal length and size of a perspective record in step and builds a
// projection matrix from them. The focal length is half the width over the tangent of half the
// field of view, so 55 degrees and a width of 500 give about 480.2. The field of view has to be
// set before ixa_projection_set_size, which derives the focal length from it.
static const float kDefaultFov = 0.9599311f;  // 55 degrees
static const float kDefaultScreen = 500;

void ixa_projection_update_focal(ixaPerspectiveProjection *p) {
  float sc[4];
  ixa_sincos(sc, p->fov / 2);
  if (sc[0] != 0) p->focal = (p->width / 2) * sc[1] / sc[0];
}

void ixa_projection_update_fov(ixaPerspectiveProjection *p) {
  p->fov = 2 * atan2f(p->width / 2, p->focal);
}

void ixa_projection_set_size(ixaPerspectiveProjection *p, float width, float height) {
  p->width = width;
  p->height = height;
  ixa_projection_update_focal(p);
}

void ixa_projection_init(ixaPerspectiveProjection *p, float width, float height) {
  memset(p, 0, sizeof *p);
  p->fov = kDefaultFov;
  p->cx = width / 2;
  p->cy = height / 2;
  ixa_projection_set_size(p, width, height);
}

void ixa_projection_init_default(ixaPerspectiveProjection *p) {
  ixa_projection_init(p, kDefaultScreen, kDefaultScreen);
}

void ixa_projection_clear(ixaPerspectiveProjection *p) { memset(p, 0, sizeof *p); }

// Releases the chain of linked records, but p's own memory stays with the caller.
void ixa_projection_release(ixaPerspectiveProjection *p) {
  if (p->link) {
    ixa_projection_release(p->link);
    ixa_free(p->link);
  }
  ixa_projection_clear(p);
}

void ixa_projection_matrix(float *out, const ixaPerspectiveProjection *c, const float *view,
                           float w, float h, float n, float f) {
  const float eye_in[3] = {c->cx, c->cy, c->z0 - c->focal};
  float eye[4], principal[4];
  ixa_m44_transform_point(eye, view, eye_in);
  float x = eye[0], y = eye[1];
  if (c->flags & 1) {
    const float centre[3] = {c->width / 2, c->height / 2, 0};
    ixa_m44_transform_point(principal, view, centre);
    x = principal[0];
    y = principal[1];
  }
  float F = c->focal;
  memset(out, 0, 16 * sizeof(float));
  out[0] = 2 * F / w;
  out[5] = -2 * F / h;
  out[8] = -(w - 2 * x) / w;
  out[9] = (h - 2 * y) / h;
  // After division by w, which element 11 makes the distance from the eye along z, depth runs from
  // -1 at distance n to 1 at distance f; n and f must differ.
  out[10] = (n + f) / (f - n);
  out[11] = 1;
  out[12] = -eye[0] * out[0] - eye[2] * out[8];
  out[13] = -eye[1] * out[5] - eye[2] * out[9];
  // The depth row is translated by the eye like the other rows.
  out[14] = -2 * f * n / (f - n) - eye[2] * out[10];
  out[15] = -eye[2];
}

void ixa_projection_of_layer(ixaPerspectiveProjection *p) { ixa_projection_init_default(p); }
