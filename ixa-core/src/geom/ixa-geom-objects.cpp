// The geometry objects under the names the rest of the player uses.
#include "ixa-geom-objects.h"

#include <string.h>

#include "ixa-geom.h"

ixa_object *ixa_point_new(void) { return ixa_geom_new_point(); }
void ixa_point_init(ixa_object *point, ixa_native_call *call) { ixa_geom_point_init_args(point, call); }
void ixa_point_get(ixa_object *point, float *out) { memcpy(out, ixa_geom_point_data(point), 2 * sizeof(float)); }
void ixa_point_set(ixa_object *point, const float *xy) { memcpy(ixa_geom_point_data(point), xy, 2 * sizeof(float)); }
int32_t ixa_point_static(ixa_native_call *call) { return ixa_geom_point_static(call); }

ixa_object *ixa_rectangle_new(void) { return ixa_geom_new_rect(); }
void ixa_rectangle_get(ixa_object *rectangle, float *out) {
  memcpy(out, ixa_geom_rect_data(rectangle), sizeof(ixaRect));
}
void ixa_rectangle_set(ixa_object *rectangle, const float *edges) {
  memcpy(ixa_geom_rect_data(rectangle), edges, sizeof(ixaRect));
}

ixa_object *ixa_matrix_new(void) { return ixa_geom_new_matrix(nullptr); }
void ixa_matrix_init(ixa_object *matrix, ixa_native_call *call) { ixa_geom_matrix_init_args(matrix, call); }
void ixa_matrix_object_get(float *out, ixa_object *matrix) {
  ixaMatrix affine;
  ixa_geom_matrix_to_affine(matrix, &affine);
  memcpy(out, &affine, sizeof affine);
}

ixa_object *ixa_colortransform_new(void) { return ixa_geom_new_color_transform(); }
void ixa_colortransform_init(ixa_object *transform, ixa_native_call *call) {
  ixa_geom_color_transform_init_args(transform, call);
}

ixa_object *ixa_matrix3d_new(void) { return ixa_geom_new_matrix3d(nullptr); }
void ixa_matrix3d_init(ixa_object *matrix, ixa_native_call *call) { ixa_geom_matrix3d_init_args(matrix, call); }
float *ixa_matrix3d_raw(ixa_object *matrix) { return ixa_geom_matrix_data(matrix)->matrix; }
int32_t ixa_matrix3d_static(ixa_native_call *call) { return ixa_geom_matrix3d_static(call); }

ixa_object *ixa_vector3d_new(void) { return ixa_geom_new_vector3d(); }
void ixa_vector3d_init(ixa_object *vector, ixa_native_call *call) { ixa_geom_vector3d_init_args(vector, call); }
float *ixa_vector3d_values(ixa_object *vector) { return &ixa_geom_vector3d_data(vector)->x; }
int32_t ixa_vector3d_static(ixa_native_call *call) { return ixa_geom_vector3d_static(call); }
