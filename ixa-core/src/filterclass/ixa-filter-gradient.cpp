// Gradient filter colour tables: the record's entries follow the object's
// "colors", "alphas" and "ratios" arrays, and the arrays can be made again
// from a record read off a display object.
#include <string.h>

#include "ixa-array.h"
#include "ixa-filter-class.h"
#include "ixa-filter.h"
#include "ixa-geom.h"
#include "ixa-heap.h"

enum { kFixed = 28, kCountAt = 2, kCapacityAt = 6 };

static ixa_object *member_list(ixa_object *o, const char *name) {
  ixa_name_key key = ixa_builtin_name_key(name);
  ixa_member *m = ixa_object_find_member(o, &key);
  return m ? ixa_array_of_value(&m->value) : nullptr;
}

static int32_t length_of(ixa_object *list) { return list ? ixa_array_length(list) : 0; }

// Element i, or the last one of a shorter list; null for an empty one.
static const ixa_variant *element_or_last(ixa_object *list, int32_t i) {
  int32_t n = length_of(list);
  if (n == 0) return nullptr;
  return ixa_array_slot(list, i < n ? i : n - 1);
}

static uint16_t capacity_of(const uint8_t *r) { return (uint16_t)(r[kCapacityAt] | r[kCapacityAt + 1] << 8); }

// The record, grown to `size` bytes when it holds less (fixed part kept).
static uint8_t *record_with_room(ixa_object *o, int32_t size) {
  uint8_t *r = ixa_filter_object_record(o);
  if (capacity_of(r) >= size) return r;
  auto *grown = static_cast<uint8_t *>(ixa_alloc(size));
  memset(grown, 0, (size_t)size);
  memcpy(grown, r, kFixed);
  grown[kCapacityAt] = (uint8_t)size, grown[kCapacityAt + 1] = (uint8_t)(size >> 8);
  ixa_free(r);
  o->members[0].value.v.p = grown;
  return grown;
}

void ixa_filter_gradient_copy(uint8_t *to, const uint8_t *from) {
  uint8_t capacity[2] = {to[kCapacityAt], to[kCapacityAt + 1]};
  memcpy(to, from, (size_t)(kFixed + 5 * from[kCountAt]));
  memcpy(to + kCapacityAt, capacity, 2);
}

void ixa_filter_gradient_rebuild(ixa_object *o) {
  ixa_object *colors = member_list(o, "colors"), *alphas = member_list(o, "alphas");
  ixa_object *ratios = member_list(o, "ratios");
  int32_t n = length_of(ratios);
  if (n > 255) n = 255;  // the count is one byte
  uint8_t *r = record_with_room(o, ixa_filter_gradient_size(n));
  r[kCountAt] = (uint8_t)n;
  for (int32_t i = 0; i < n; i++) {
    const ixa_variant *colour = element_or_last(colors, i);
    uint32_t rgb = colour ? (uint32_t)ixa_variant_get_integer(colour) : 0;
    uint8_t *entry = r + kFixed + 4 * i;
    entry[0] = (uint8_t)(rgb >> 16), entry[1] = (uint8_t)(rgb >> 8), entry[2] = (uint8_t)rgb;
    const ixa_variant *alpha = element_or_last(alphas, i);
    entry[3] = alpha ? ixa_filter_alpha_byte(ixa_variant_get_fv(alpha)) : 0;
    r[kFixed + 4 * n + i] = (uint8_t)ixa_variant_get_integer(ixa_array_slot(ratios, i));
  }
}

static void store_list(ixa_object *o, const char *name, ixa_object *list) {
  ixa_name_key key = ixa_builtin_name_key(name);
  ixa_object_set_object(o, &key, list);
}

void ixa_filter_gradient_members_from_record(ixa_object *o) {
  const uint8_t *r = ixa_filter_object_record(o);
  int32_t n = r[kCountAt];
  ixa_object *colors = ixa_array_new(n), *alphas = ixa_array_new(n), *ratios = ixa_array_new(n);
  for (int32_t i = 0; i < n; i++) {
    const uint8_t *entry = r + kFixed + 4 * i;
    ixa_variant v = {};
    ixa_variant_set_integer(&v, entry[0] << 16 | entry[1] << 8 | entry[2]);
    ixa_array_store_slot(colors, i, &v, IXA_COPY_RAW);
    ixa_variant_set_double(&v, entry[3] / 255.0);
    ixa_array_store_slot(alphas, i, &v, IXA_COPY_RAW);
    ixa_variant_set_integer(&v, r[kFixed + 4 * n + i]);
    ixa_array_store_slot(ratios, i, &v, IXA_COPY_RAW);
  }
  store_list(o, "colors", colors);
  store_list(o, "alphas", alphas);
  store_list(o, "ratios", ratios);
}
