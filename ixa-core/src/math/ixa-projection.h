// Perspective projections: field of view, focal length, centre and size of
// a 3D view, and the projection matrix they give.
#ifndef IXA_PROJECTION_H
#define IXA_PROJECTION_H

#include <stdint.h>

typedef struct ixaPerspectiveProjection {
  uint32_t flags;  // bit 0: principal point from the projection's own centre
  float fov;
  float focal;
  float cx, cy;
  float z0;
  float width, height;
  struct ixaPerspectiveProjection *link;  // released with this record
} ixaPerspectiveProjection;

void ixa_projection_init(ixaPerspectiveProjection *p, float width, float height);
void ixa_projection_init_default(ixaPerspectiveProjection *p);
void ixa_projection_set_size(ixaPerspectiveProjection *p, float width, float height);
void ixa_projection_update_focal(ixaPerspectiveProjection *p);
void ixa_projection_update_fov(ixaPerspectiveProjection *p);
void ixa_projection_clear(ixaPerspectiveProjection *p);
void ixa_projection_release(ixaPerspectiveProjection *p);
// Projection 4x4 of a record seen through view matrix `view`, for a screen
// of width w and height h with near and far planes n and f.
void ixa_projection_matrix(float *out, const ixaPerspectiveProjection *p, const float *view,
                           float w, float h, float n, float f);
// The projection in force for the current layer's root display object;
// the default projection while there is none.
void ixa_projection_of_layer(ixaPerspectiveProjection *p);

#endif
