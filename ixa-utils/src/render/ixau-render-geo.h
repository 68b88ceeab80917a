// Drawing and testing the library's own shapes: mesh geometry and vector
// paths.
#ifndef IXAU_RENDER_GEO_H
#define IXAU_RENDER_GEO_H

#include <stdint.h>

#include "package/ixau-shape.h"

void ixau_render_draw_geo(const ixau_shape *shape, const float *multiply, const float *add, uint64_t user);
void ixau_render_draw_vg(const ixau_shape *shape, const float *multiply, const float *add, uint64_t user);

// One vector path as the host's kind 11 draw_primitive receives it, and as
// the hit test walks it.
typedef struct ixau_vg_path {
  uint32_t flags;  // 0x1 filled, 0x10000 stroked
  uint16_t nr_codes, nr_words, nr_bytes, nr_values;
  const uint8_t *codes;
  const uint32_t *words;
  const uint8_t *bytes;     // the path commands
  const uint32_t *values;   // their coordinates, as float bits
} ixau_vg_path;

// The items of checked vector data, in order; false at the end.
typedef struct ixau_vg_walk {
  const uint8_t *data;
  uint32_t left;
  uint32_t at;
} ixau_vg_walk;

void ixau_vg_walk_begin(ixau_vg_walk *walk, const uint8_t *vector);
bool ixau_vg_walk_next(ixau_vg_walk *walk, ixau_vg_path *path);

#endif
