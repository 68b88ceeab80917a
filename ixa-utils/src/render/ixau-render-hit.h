// Shape rectangles and hit tests (the renderer's positions 17 and 18).
#ifndef IXAU_RENDER_HIT_H
#define IXAU_RENDER_HIT_H

#include <stdint.h>

#include "render/ixau-render-geo.h"

int32_t ixau_render_get_shape_rect(uint32_t id, float *rect);
int32_t ixau_render_check_in_shape(uint32_t id, const float *point);
// Triangle (x, y) x 3 against a point, edges included; degenerate: never.
bool ixau_point_in_triangle(const float *triangle, const float *point);
// Non-zero winding of one filled path around the point.
bool ixa_bin_vg_data_check_in_shape(const ixau_vg_path *path, const float *point);

#endif
