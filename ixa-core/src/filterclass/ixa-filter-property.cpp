// The `filters` property of display objects: the filter list as new script
// filter objects, and a list made again from an Array of them. Records are
// copied both ways; colour-matrix offsets are 0..255 in script and 0..1 in
// the list.
#include <string.h>

#include "ixa-array.h"
#include "ixa-filter-class.h"
#include "ixa-filter.h"
#include "ixa-geom.h"
#include "ixa-log.h"

// Turns a display object's filter list into an Array of script filter objects, and an Array back
// into list records. Reading makes a new object for each record it supports; writing appends a
// record for each filter object and logs other elements. Colour matrices, gradients and plain
// fixed-size records take separate paths in both directions, because their layouts or sizes
// differ.
static const char kModule[] = "ixa-filter";
enum { kMatrixValues = 20 };

// True for the fifth value of each row: 4, 9, 14 and 19.
static bool offset_index(int32_t i) { return i % 5 == 4; }

ixa_object *ixa_filter_object_of_record(const uint8_t *r) {
  // Displacement maps have a class but are not read back.
  int32_t kind = r[0], type = kind == IXA_FILTER_DISPLACEMENT ? 0 : ixa_filter_type_of_kind(kind);
  if (!type) return nullptr;
  bool gradient = kind == IXA_FILTER_GRADIENT_GLOW || kind == IXA_FILTER_GRADIENT_BEVEL;
  // A gradient's colour count, in byte 2, has to size the new record before the variable-length
  // copy below.
  ixa_object *o = ixa_filter_object_new(type, gradient ? r[2] : 0);
  uint8_t *to = ixa_filter_object_record(o);
  if (kind == IXA_FILTER_MATRIX) {
    auto *values = (float *)to;
    // The list's matrix starts after 4 header bytes, while the script object's starts at 0. A list
    // offset of 0.5 becomes 127.5.
    memcpy(values, r + 4, kMatrixValues * sizeof(float));
    for (int32_t i = 0; i < kMatrixValues; i++)
      if (offset_index(i)) values[i] *= 255.0f;
  } else if (gradient) {
    ixa_filter_gradient_copy(to, r);
    // Must follow the copy, as the Array members are made from the object's own record.
    ixa_filter_gradient_members_from_record(o);
  } else {
    memcpy(to, r, (size_t)ixa_filter_copy_size(type));
  }
  return o;
}

void ixa_play_work_get_filters(ixa_play_work *w, ixa_variant *result) {
  const ixa_filter_list *list = &w->filters;
  ixa_object *array = ixa_array_new(list->count);
  for (int32_t i = 0; i < list->count; i++) {
    ixa_object *o = ixa_filter_object_of_record(list->records[i]);
    if (!o) {
      ixa_log_error(kModule, "%s unknown filter type(%d)", "ixa_play_work_get_filters", list->records[i][0]);
      // The slot is left unfilled, not closed up, so later filters keep their list index in the
      // Array.
      continue;
    }
    ixa_variant v = {};
    ixa_geom_set_result(&v, o);
    ixa_array_store_slot(array, i, &v, IXA_COPY_TRANSFER);
  }
  ixa_array_set_value(result, array);
}

// The object must already be known as a filter, as its record is used without a null test.
static void append_object(ixa_filter_list *list, ixa_object *o) {
  const uint8_t *from = ixa_filter_object_record(o);
  if (o->type == IXA_TYPE_COLOR_MATRIX_FILTER) {
    uint8_t *r = ixa_filter_list_add(list, IXA_FILTER_MATRIX);
    const auto *values = (const float *)from;
    for (int32_t i = 0; i < kMatrixValues; i++) {
      float v = offset_index(i) ? values[i] / 255.0f : values[i];
      memcpy(r + 4 + 4 * i, &v, 4);
    }
  } else if (o->type == IXA_TYPE_GRADIENT_GLOW_FILTER || o->type == IXA_TYPE_GRADIENT_BEVEL_FILTER) {
    uint8_t *r = ixa_filter_list_add(list, from[0]);
    // Resizing may return another address, so the copy has to use the returned pointer.
    r = ixa_filter_list_resize_filter(list, r, ixa_filter_gradient_size(from[2]));
    ixa_filter_gradient_copy(r, from);
  } else {
    uint8_t *r = ixa_filter_list_add(list, from[0]);
    memcpy(r, from, (size_t)ixa_filter_copy_size(o->type));
  }
}

void ixa_play_work_set_filters_array_core(ixa_play_work *w, ixa_object *array) {
  for (int32_t i = 0; i < ixa_array_length(array); i++) {
    const ixa_variant *element = ixa_array_slot(array, i);
    ixa_object *o = ixa_filter_object_of(element);
    if (o) {
      append_object(&w->filters, o);
      continue;
    }
    ixa_log_error(kModule, "%s filter data error(%s)", "ixa_play_work_set_filters_array_core",
                  ixa_variant_get_debug_string(element));
  }
}

void ixa_play_work_replace_filters(ixa_play_work *w, ixa_object *array) {
  ixa_filter_list_clear(&w->filters);
  ixa_play_work_set_filters_array_core(w, array);
}

void ixa_play_work_set_filters(ixa_play_work *w, const ixa_variant *value) {
  // Clearing comes before any check: a null object and a value that is not an Array both leave the
  // list empty, but just the latter is reported.
  ixa_filter_list_clear(&w->filters);
  bool null_object = (value->tag == IXA_TAG_OBJECT || value->tag == IXA_TAG_POINTER) && !value->v.p;
  if (null_object) return;
  if (ixa_object *array = ixa_array_of_value(value)) return ixa_play_work_set_filters_array_core(w, array);
  ixa_report_data_class(IXA_ACCESS_SET, "DisplayObject", "filters", "Array", value);
}
