// The script filter classes (blur, glow, drop shadow, bevel, gradient glow
// and bevel, colour matrix, displacement map) and their constant classes,
// the `filters` property of display objects, and the adjust-colour record
// of motion keyframes with its conversion into a colour matrix. A filter
// object keeps its filter record (as the renderer takes it) in member slot
// 0; a ColorMatrixFilter keeps its twenty values there in script form
// (offsets in 0..255).
#ifndef IXA_FILTER_CLASS_H
#define IXA_FILTER_CLASS_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"
#include "ixa-play-work.h"

enum {
  IXA_TYPE_COLOR_MATRIX_FILTER = 41,
  IXA_TYPE_DROP_SHADOW_FILTER = 75,
  IXA_TYPE_BEVEL_FILTER = 85,
  IXA_TYPE_BLUR_FILTER = 88,
  IXA_TYPE_DISPLACEMENT_FILTER = 91,
  IXA_TYPE_GLOW_FILTER = 92,
  IXA_TYPE_GRADIENT_GLOW_FILTER = 93,
  IXA_TYPE_GRADIENT_BEVEL_FILTER = 94,
  IXA_ADJUST_COLOR_KIND = 99
};

// The filter entry of a motion keyframe.
typedef struct ixa_adjust_color {
  uint8_t kind;
  uint8_t zero;
  uint8_t unread;
  int8_t saturation;
  int8_t brightness;
  int8_t contrast;
  int16_t hue;  // degrees
} ixa_adjust_color;

// A new filter object of a filter class (object type), its defaults set;
// gradient records have room for `colours` entries.
ixa_object *ixa_filter_object_new(int32_t type, int32_t colours);
// The record of a filter object (the twenty values of a ColorMatrixFilter),
// or null when the value is no filter object.
uint8_t *ixa_filter_object_record(ixa_object *o);
ixa_object *ixa_filter_object_of(const ixa_variant *value);

// An alpha 0..1 as its byte: truncated, 255 above 254, 0 when not above 0.
uint8_t ixa_filter_alpha_byte(float alpha);

// A new filter object holding a copy of a filter-list record (script
// form); null for a kind without a readable class.
ixa_object *ixa_filter_object_of_record(const uint8_t *record);
// Sets one member of a bare record of a filter class (object type) by its
// built-in name id, as the member setter would; -4 for a name the record
// alone cannot take.
int32_t ixa_filter_record_set(int32_t type, uint8_t *record, int32_t name_id, const ixa_variant *value);

// Members, methods and constructors of the filter classes; 0 when the name
// is theirs, -4 when not.
int32_t ixa_filter_get_member(ixa_object *o, ixa_native_call *call);
int32_t ixa_filter_set_member(ixa_object *o, ixa_native_call *call);
int32_t ixa_filter_method(ixa_object *o, ixa_native_call *call);
// `class_number` is the built-in class number (177, 211, 221, 224, 227 to 230).
int32_t ixa_filter_construct(int32_t class_number, ixa_native_call *call);
bool ixa_filter_class_number(int32_t class_number);
// The class (object type) of a record kind, 0 for none; the bytes a
// class's record copies to and from a filter list (a gradient's fixed part).
int32_t ixa_filter_type_of_kind(int32_t kind);
int32_t ixa_filter_copy_size(int32_t type);

// Gradient filters: the record's colour table rebuilt from the "colors",
// "alphas" and "ratios" members (the record grows when it must).
void ixa_filter_gradient_rebuild(ixa_object *o);
// A gradient record copied over another with room for its colours; the
// target keeps its own capacity field.
void ixa_filter_gradient_copy(uint8_t *to, const uint8_t *from);
// The three member arrays built from a record's colour table.
void ixa_filter_gradient_members_from_record(ixa_object *o);

// ColorMatrixFilter: the twenty script values from an Array value (reported
// under `access` when it is none or not twenty long), and as a new Array.
void ixa_filter_matrix_write(float *values, const ixa_variant *value, int32_t access);
void ixa_filter_matrix_read(const float *values, ixa_variant *out);

// Constant classes.
int32_t ixa_bitmap_filter_type_static(ixa_native_call *call);
int32_t ixa_bitmap_filter_quality_static(ixa_native_call *call);
int32_t ixa_displacement_mode_static(ixa_native_call *call);

// The `filters` property of display objects.
void ixa_play_work_get_filters(ixa_play_work *w, ixa_variant *result);
void ixa_play_work_set_filters(ixa_play_work *w, const ixa_variant *value);
void ixa_play_work_set_filters_array_core(ixa_play_work *w, ixa_object *array);
void ixa_play_work_replace_filters(ixa_play_work *w, ixa_object *array);

// Adjust colour.
void ixa_adjust_color_init(ixa_adjust_color *a);
void ixa_adjust_color_to_matrix(ixa_object *color_matrix_filter, const ixa_adjust_color *a);

#endif
