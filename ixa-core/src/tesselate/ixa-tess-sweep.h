// Inside the tessellator: the mesh being written and the band sweep that
// writes it.
#ifndef IXA_TESS_SWEEP_H
#define IXA_TESS_SWEEP_H

#include <stdint.h>

#include "ixa-tesselate.h"

typedef struct ixa_tess_output {
  ixa_mesh *mesh;
  int32_t capacity;        // bytes of vertex data allocated
  const float *uv_matrix;  // a, b, c, d, tx, ty; null: u = x, v = y
} ixa_tess_output;

// Grows an array of count records of size bytes so that one more fits,
// doubling from step bytes (the array's size is not stored: it is the
// room count records take).
void *ixa_tess_grow(void *array, int32_t count, int32_t size, int32_t step);

// Zero-fills the mesh as a triangle list of the style (null: positions
// only). IXA_E_REFUSED for a style type without a vertex layout.
int32_t ixa_tess_output_open(ixa_tess_output *o, ixa_mesh *m, int16_t style_index, const ixa_shape_style *style);
// Room for n more vertices; returns where the first goes.
float *ixa_tess_output_reserve(ixa_tess_output *o, int32_t n);
// Writes one vertex (texture coordinate from the matrix first when the
// layout has one); returns where the next goes.
float *ixa_tess_output_vertex(const ixa_tess_output *o, float *at, float x, float y);

// Fills the outline of oriented edges (y0 <= y1) into the output; cuts and
// reorders the edges.
void ixa_tess_sweep(ixa_tess_edge *edges, int32_t count, bool nonzero, ixa_tess_output *o);

#endif
