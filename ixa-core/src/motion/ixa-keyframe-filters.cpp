// The filters of motion keyframes: one record per filter class of the
// motion (a drop shadow, or an adjust-colour record for a colour matrix),
// their values, and the Array of script filter objects made from them.
#include <string.h>

#include "ixa-array.h"
#include "ixa-filter-class.h"
#include "ixa-filter.h"
#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-motion.h"
#include "ixa-script.h"
#include "ixa-str32.h"

// Keeps the filter records of a keyframe in step with a list of filter classes, sets values in
// them and turns them into script objects. The first byte of a record is its kind, and matching,
// setting and conversion all go by it. ixa_keyframe_base_check_filters has to run before a value
// is set at an index, since it builds the records; filters is then an owned array of filter_count
// owned records. An unknown class or kind ends in ixa_abandon.
static const char kModule[] = "ixa-motion";

// The record kind of a filter class name, or -1.
static int32_t kind_of_class(uint16_t name_id) {
  if (name_id == IXA_NAME_DROP_SHADOW_FILTER) return IXA_FILTER_DROP_SHADOW;
  if (name_id == IXA_NAME_COLOR_MATRIX_FILTER) return IXA_ADJUST_COLOR_KIND;
  return -1;
}

static uint8_t *new_record(int32_t kind) {
  if (kind == IXA_FILTER_DROP_SHADOW) return ixa_filter_make_object(kind);
  auto *a = (ixa_adjust_color *)ixa_alloc(sizeof(ixa_adjust_color));
  ixa_adjust_color_init(a);
  return (uint8_t *)a;
}

void ixa_keyframe_free_filters(ixa_keyframe *k) {
  for (int32_t i = 0; i < k->filter_count; i++) ixa_free(k->filters[i]);
  ixa_free(k->filters);
  k->filters = nullptr;
  k->filter_count = 0;
}

static bool records_match(const ixa_keyframe *k, int32_t count, const uint16_t *classes) {
  if (k->filter_count != count) return false;
  for (int32_t i = 0; i < count; i++)
    if (k->filters[i][0] != kind_of_class(classes[i])) return false;
  return true;
}

void ixa_keyframe_base_check_filters(ixa_keyframe *k, int32_t count, const uint16_t *classes) {
  // Every name is checked before the keyframe changes, so an abandoned
  // call leaves it whole.
  for (int32_t i = 0; i < count; i++)
    if (kind_of_class(classes[i]) < 0)
      ixa_abandon(kModule, "%s unknown filter type(%d)", "ixa_keyframe_base_check_filters", classes[i]);
  // Matching records are kept with the values already set in them; a different count, kind or
  // order frees them all and starts again from fresh records.
  if (records_match(k, count, classes)) return;
  ixa_keyframe_free_filters(k);
  if (!count) return;
  k->filters = (uint8_t **)ixa_alloc(count * (int32_t)sizeof(uint8_t *));
  for (int32_t i = 0; i < count; i++) k->filters[i] = new_record(kind_of_class(classes[i]));
  // The count is stored in one byte, so the caller has to keep it to 255 or less.
  k->filter_count = (uint8_t)count;
}

// Clamps instead of wrapping: 200 becomes 127, where a bare cast would give -56.
static int8_t signed_byte(int32_t v) { return (int8_t)(v < -128 ? -128 : v > 127 ? 127 : v); }

// Hue is clamped to 16 bits, the other three to 8. An answer of -4 tells the caller that the name
// is none of these four, and the record is then unchanged.
static int32_t set_adjust_color(ixa_adjust_color *a, const char *name, const ixa_variant *value) {
  int32_t v = ixa_variant_get_integer(value);
  if (strcmp(name, "adjustColorBrightness") == 0) a->brightness = signed_byte(v);
  else if (strcmp(name, "adjustColorContrast") == 0) a->contrast = signed_byte(v);
  else if (strcmp(name, "adjustColorSaturation") == 0) a->saturation = signed_byte(v);
  else if (strcmp(name, "adjustColorHue") == 0) a->hue = (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
  else return -4;
  return 0;
}

int32_t ixa_keyframe_filter_set(uint8_t *record, int32_t name_id, const ixa_variant *value) {
  if (record[0] == IXA_ADJUST_COLOR_KIND)
    return set_adjust_color((ixa_adjust_color *)record, ixa_builtin_name_get(name_id), value);
  if (record[0] == IXA_FILTER_DROP_SHADOW)
    return ixa_filter_record_set(IXA_TYPE_DROP_SHADOW_FILTER, record, name_id, value);
  ixa_abandon(kModule, "%s unknown filter type(%d)", "addFilterPropertyArray", record[0]);
}

static ixa_object *object_of(const uint8_t *record) {
  if (record[0] == IXA_FILTER_DROP_SHADOW) return ixa_filter_object_of_record(record);
  ixa_object *o = ixa_filter_object_new(IXA_TYPE_COLOR_MATRIX_FILTER, 0);
  ixa_adjust_color_to_matrix(o, (const ixa_adjust_color *)record);
  return o;
}

ixa_object *ixa_keyframe_base_get_filters_array(const ixa_keyframe *k) {
  // All kinds are checked before the array is made, since object_of takes whatever is not a drop
  // shadow for an adjust-colour record.
  for (int32_t i = 0; i < k->filter_count; i++) {
    int32_t kind = k->filters[i][0];
    if (kind != IXA_FILTER_DROP_SHADOW && kind != IXA_ADJUST_COLOR_KIND)
      ixa_abandon(kModule, "%s unknown filter type(%d)", "ixa_keyframe_base_get_filters_array", kind);
  }
  ixa_object *array = ixa_array_new(k->filter_count);
  for (int32_t i = 0; i < k->filter_count; i++) {
    ixa_variant v = {};
    ixa_geom_set_result(&v, object_of(k->filters[i]));
    ixa_array_store_slot(array, i, &v, IXA_COPY_TRANSFER);
  }
  return array;
}
