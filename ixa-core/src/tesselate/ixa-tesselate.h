// The polygon tessellator: one player-wide context that collects contours
// (edges carrying a fill style on each side), flattened curves and
// ready-made triangles, and sweeps them top to bottom into triangle-list
// meshes by the even-odd or the nonzero rule.
#ifndef IXA_TESSELATE_H
#define IXA_TESSELATE_H

#include <stdint.h>

#include "ixa-shape.h"

typedef struct ixa_tess_edge {
  float x0, y0, x1, y1;
  int16_t fill0, fill1;  // styles on the two sides; negative: no fill
} ixa_tess_edge;

typedef struct ixa_tess_triangle {
  float xy[6];
  float uv[6];
  int16_t fill0, fill1;
  uint8_t has_uv;
} ixa_tess_triangle;

// Opens a tessellation; scale is an optional (sx, sy) pair weighting the
// flatness measure (none: 1, 1). Only when idle.
void ixa_tess_begin(const float *scale);
void ixa_tess_set_nonzero(void);
void ixa_tess_set_even_odd(void);
void ixa_tess_move_to(int16_t fill0, int16_t fill1, float x, float y);
void ixa_tess_line_to(float x, float y);
void ixa_tess_curve_to(float cx, float cy, float x, float y);
void ixa_tess_cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
// Three points (x, y each).
void ixa_tess_add_triangle(const float *xy);
// Three vertices of u, v, x, y.
void ixa_tess_add_triangle_uv(const float *uvxy);
void ixa_tess_clip_rect(float xmin, float xmax, float ymin, float ymax);
// Appends one mesh per style used, in order of first use, to the geometry's
// mesh list. IXA_E_REFUSED (nothing appended) for a refused outline or a
// style type the tessellator cannot map.
int32_t ixa_tess_build_meshes(ixa_geometry *g);
// The whole outline, by the styles on its edges, into one mesh; style (or
// null) gives the texture mapping.
int32_t ixa_tess_fill_mesh(ixa_mesh *m, const ixa_shape_style *style);
// A convex outline as a fan from the first edge start.
int32_t ixa_tess_fan_mesh(ixa_mesh *m, const ixa_shape_style *style);
void ixa_tess_end(void);

// The edges collected so far (oriented and cut once a build ran).
const ixa_tess_edge *ixa_tess_edges(int32_t *count);

#endif
