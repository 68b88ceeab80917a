// The geometry objects as the rest of the player makes and reads them:
// new objects (one reference), their arguments and their values.
#ifndef IXA_GEOM_OBJECTS_H
#define IXA_GEOM_OBJECTS_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"

ixa_object *ixa_point_new(void);
void ixa_point_init(ixa_object *point, ixa_native_call *call);
// x and y.
void ixa_point_get(ixa_object *point, float *out);
void ixa_point_set(ixa_object *point, const float *xy);
int32_t ixa_point_static(ixa_native_call *call);

ixa_object *ixa_rectangle_new(void);
// left, right, top, bottom.
void ixa_rectangle_get(ixa_object *rectangle, float *out);
void ixa_rectangle_set(ixa_object *rectangle, const float *edges);

ixa_object *ixa_matrix_new(void);
void ixa_matrix_init(ixa_object *matrix, ixa_native_call *call);
// a, b, c, d, tx, ty.
void ixa_matrix_object_get(float *out, ixa_object *matrix);

ixa_object *ixa_colortransform_new(void);
void ixa_colortransform_init(ixa_object *transform, ixa_native_call *call);

ixa_object *ixa_matrix3d_new(void);
void ixa_matrix3d_init(ixa_object *matrix, ixa_native_call *call);
// The 16 entries, column by column.
float *ixa_matrix3d_raw(ixa_object *matrix);
int32_t ixa_matrix3d_static(ixa_native_call *call);

ixa_object *ixa_vector3d_new(void);
void ixa_vector3d_init(ixa_object *vector, ixa_native_call *call);
// x, y, z, w.
float *ixa_vector3d_values(ixa_object *vector);
int32_t ixa_vector3d_static(ixa_native_call *call);

#endif
