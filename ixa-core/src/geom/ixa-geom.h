// The geometry classes of the newer dialect: Point, Rectangle, Matrix,
// ColorTransform, Color, Transform, Vector3D, Matrix3D,
// PerspectiveProjection and Orientation3D. Every instance keeps its native
// state in member slot 0: a Point inline, the others as a record the value
// refers to (owned, or a display object's when handed out by Transform).
// Handlers take the interpreter's native call record; set handlers find the
// value to store in the call's result.
#ifndef IXA_GEOM_H
#define IXA_GEOM_H

#include <stdint.h>

#include "ixa-bounds.h"
#include "ixa-matrix-internal.h"
#include "ixa-matrix44-ops.h"
#include "ixa-native-call.h"
#include "ixa-number.h"
#include "ixa-object.h"
#include "ixa-projection.h"

enum {
  IXA_TYPE_MATRIX = 39,
  IXA_TYPE_POINT = 40,
  IXA_TYPE_TRANSFORM = 47,
  IXA_TYPE_COLOR_TRANSFORM = 48,
  IXA_TYPE_RECTANGLE = 49,
  IXA_TYPE_MATRIX3D = 54,
  IXA_TYPE_COLOR = 56,
  IXA_TYPE_PROJECTION = 59,
  IXA_TYPE_VECTOR3D = 60,
  IXA_CLASS_ORIENTATION3D = 355,
  // Record kinds of the slot-0 values.
  IXA_RECORD_RECT = 2,
  IXA_RECORD_COLOR_TRANSFORM = 9,
  IXA_RECORD_POINT4 = 13,
  IXA_RECORD_PROJECTION = 14,
  IXA_RECORD_MATRIX44_EXT = 27
};

// The matrix record of Matrix and Matrix3D objects is the transform record
// every display object holds, so a handed-out matrix is the object's own.
typedef ixa_transform ixaMatrix44Ext;
typedef ixa_rect ixaRect;  // left, right, top, bottom

// A method of a class: its name, the argument counts it takes without the
// count warning, and its code.
typedef int32_t (*ixa_geom_method_fn)(ixa_object *o, ixa_native_call *call);
typedef struct ixa_geom_method {
  const char *name;
  int8_t min_args, max_args;
  ixa_geom_method_fn run;
} ixa_geom_method;

// Runs the row named by the call (-4 when none), after the count warning
// under `tag` when the count is outside the row's range.
int32_t ixa_geom_dispatch(const ixa_geom_method *rows, int32_t count, const char *tag,
                          ixa_object *o, ixa_native_call *call);
bool ixa_geom_named(const ixa_native_call *call, const char *name);

// Objects and their native state.
ixa_object *ixa_geom_new_object(int16_t type, int32_t record_kind, void *record, bool owned);
void *ixa_geom_native_record(ixa_object *o);
// The object of a value when it is an instance of the class (by object
// type), else null.
ixa_object *ixa_geom_object_of(const ixa_variant *value, int32_t type);
// A constructor: the count warning past `max_args`, the arguments read by
// `init` into the new object `o`, which becomes the result.
int32_t ixa_geom_construct(ixa_native_call *call, const char *name, int32_t max_args, ixa_object *o,
                           void (*init)(ixa_object *, ixa_native_call *));
// Stores a new object (one reference) as the call's result.
void ixa_geom_set_result(ixa_variant *result, ixa_object *o);

// Arguments: a float, or `fallback` when the argument is not there.
float ixa_geom_arg_float(const ixa_native_call *call, int32_t i, float fallback);
// The object of argument i when it is of the class; a wrong argument is
// logged as "%s.%s %s is not %s(%s)" and null is returned, as for a
// missing one.
// `self` is the object type of the instance, or the class id for statics.
ixa_object *ixa_geom_arg_object(const ixa_native_call *call, int32_t i, int32_t type, int32_t self,
                                const char *argument);
void ixa_geom_report_arg(int32_t self, const ixa_native_call *call, const char *argument,
                         int32_t expected_type, const ixa_variant *value);
// A number argument: false (logged with the Number label) when it is not a
// valid number, false without a report when it is missing.
bool ixa_geom_arg_number(const ixa_native_call *call, int32_t i, int32_t self,
                         const char *argument, float *out);
// "set <label>.<member> data is not <expected>(<value>)".
void ixa_geom_report_set(const ixa_object *self, const ixa_native_call *call, int32_t expected_type);
// The type label of an object type ("Point_W").
const char *ixa_geom_label(int32_t type);
// A "%g" text result.
void ixa_geom_set_text(ixa_variant *result, const char *format, ...);

// Point.
ixa_object *ixa_geom_new_point(void);
float *ixa_geom_point_data(ixa_object *o);
float *ixa_geom_point_of(const ixa_variant *value);
void ixa_geom_point_copy_out(ixa_object *o, ixaPoint *out);
void ixa_geom_point_copy_in(ixa_object *o, const ixaPoint *in);
void ixa_geom_set_point_result(ixa_variant *result, float x, float y);
void ixa_geom_point_init_args(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_point_get(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_point_set(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_point_call(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_point_construct(ixa_native_call *call);
int32_t ixa_geom_point_static(ixa_native_call *call);
int32_t ixa_geom_point_call_static(ixa_native_call *call);

// Rectangle.
ixa_object *ixa_geom_new_rect(void);
ixaRect *ixa_geom_rect_data(ixa_object *o);
void ixa_geom_rect_copy_out(ixa_object *o, ixaRect *out);
void ixa_geom_rect_copy_in(ixa_object *o, const ixaRect *in);
void ixa_geom_set_rect_result(ixa_variant *result, const ixaRect *r);
int32_t ixa_geom_rect_get(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_rect_set(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_rect_call(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_rect_construct(ixa_native_call *call);

// "%s.%s %s oveflow(%s)" for a row or column index out of range.
void ixa_geom_report_overflow(const char *class_name, const ixa_native_call *call,
                              const char *argument, const ixa_variant *index);

// Matrix: `record` null makes an owned identity record, else the object
// shares the given record without owning it.
ixa_object *ixa_geom_new_matrix(ixaMatrix44Ext *record);
ixaMatrix44Ext *ixa_geom_matrix_data(ixa_object *o);
void ixa_geom_matrix_to_affine(ixa_object *o, ixaMatrix *out);
// Marks a change: the changed flag, the second one for linear changes,
// and the identity flag cleared.
void ixa_geom_matrix_touch(ixaMatrix44Ext *m, bool linear);
// The identity with its flag and both changed flags; the rest of the
// record (a display object's own fields) is left alone.
void ixa_geom_matrix_reset(ixaMatrix44Ext *m);
// The 16 entries and the identity flag, both changed flags set.
void ixa_geom_matrix_copy(ixaMatrix44Ext *to, const ixaMatrix44Ext *from);
void ixa_geom_matrix_init_args(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_matrix_get(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_matrix_set(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_matrix_call(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_matrix_construct(ixa_native_call *call);

// ColorTransform and Color.
ixa_object *ixa_geom_new_color_transform(void);
ixa_object *ixa_geom_new_color(void);
ixaColorTransform *ixa_geom_color_transform_data(ixa_object *o);
void ixa_geom_color_transform_init_args(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_color_transform_get(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_color_transform_set(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_color_transform_call(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_color_transform_construct(ixa_native_call *call);
int32_t ixa_geom_color_get(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_color_set(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_color_construct(ixa_native_call *call);

// Transform: `target` is a display object, or null for the stage.
ixa_object *ixa_geom_new_transform(ixa_object *target);
ixa_object *ixa_geom_transform_target(ixa_object *o);
int32_t ixa_geom_transform_get(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_transform_set(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_transform_construct(ixa_native_call *call);

// Vector3D and Orientation3D.
ixa_object *ixa_geom_new_vector3d(void);
ixaPoint4 *ixa_geom_vector3d_data(ixa_object *o);
ixaPoint4 *ixa_geom_vector3d_of(const ixa_variant *value);
void ixa_geom_set_vector3d_result(ixa_variant *result, const ixaPoint4 *v);
void ixa_geom_vector3d_init_args(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_vector3d_get(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_vector3d_set(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_vector3d_call(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_vector3d_construct(ixa_native_call *call);
int32_t ixa_geom_vector3d_static(ixa_native_call *call);
int32_t ixa_geom_vector3d_call_static(ixa_native_call *call);
int32_t ixa_geom_orientation3d_static(ixa_native_call *call);

// Matrix3D (`record` as for Matrix).
ixa_object *ixa_geom_new_matrix3d(ixaMatrix44Ext *record);
// Takes 16 numbers from a Vector of Number (logged under `log_name`
// otherwise); true when the matrix changed.
bool ixa_geom_matrix3d_set_raw(ixa_object *o, const ixa_variant *value, const char *log_name);
ixa_object *ixa_geom_matrix3d_raw_vector(ixa_object *o);
void ixa_geom_matrix3d_copy_in(ixa_object *o, const float *m);
void ixa_geom_matrix3d_init_args(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_matrix3d_get(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_matrix3d_set(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_matrix3d_call(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_matrix3d_construct(ixa_native_call *call);
// decompose, recompose and pointAt; -4 for other names.
int32_t ixa_geom_matrix3d_decompose_call(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_matrix3d_static(ixa_native_call *call);
int32_t ixa_geom_matrix3d_call_static(ixa_native_call *call);

// PerspectiveProjection.
ixa_object *ixa_geom_new_projection(float width, float height);
ixaPerspectiveProjection *ixa_geom_projection_data(ixa_object *o);
// The perspective record a display object holds (no default is made).
ixaPerspectiveProjection *ixa_geom_held_projection(struct ixa_play_work *w);
int32_t ixa_geom_projection_get(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_projection_set(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_projection_call(ixa_object *o, ixa_native_call *call);
int32_t ixa_geom_projection_construct(ixa_native_call *call);

#endif
