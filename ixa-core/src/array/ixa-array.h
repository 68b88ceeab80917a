// Array and Vector: the script engine's list objects, their paged element
// storage, the member access the interpreter reaches them through, their
// script methods and sorting.
#ifndef IXA_ARRAY_H
#define IXA_ARRAY_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"
#include "ixa-variant.h"

enum {
  IXA_TYPE_VECTOR = 32,
  IXA_TYPE_ARRAY = 34,
  IXA_CLASS_VECTOR = 168,
  IXA_CLASS_ARRAY = 170,
  IXA_ARRAY_PAGE = 8,
  IXA_VECTOR_FIXED = 0x1
};

// Slot i lives in page i / 8 at position i % 8. Slots from the length up
// to the capacity are empty.
typedef struct ixa_array {
  ixa_object header;
  ixa_variant **pages;
  int32_t length;
  int32_t capacity;
} ixa_array;

// A Vector adds its element type (a built-in class value, a script class
// object of class id 57, or undefined for none; held without a count) and
// its flags.
typedef struct ixa_vector {
  ixa_array list;
  ixa_variant element_type;
  uint32_t flags;
} ixa_vector;

static inline bool ixa_array_is_list(const ixa_object *o) {
  return o && (o->type == IXA_TYPE_ARRAY || o->type == IXA_TYPE_VECTOR);
}
static inline ixa_variant *ixa_array_slot(const ixa_object *o, int32_t index) {
  const ixa_array *a = (const ixa_array *)o;
  return &a->pages[index / IXA_ARRAY_PAGE][index % IXA_ARRAY_PAGE];
}
static inline int32_t ixa_array_length(const ixa_object *o) { return ((const ixa_array *)o)->length; }
// The list a value refers to, or null.
ixa_object *ixa_array_of_value(const ixa_variant *value);
ixa_object *ixa_vector_of_value(const ixa_variant *value);
// An object value holding one reference to the list.
void ixa_array_set_value(ixa_variant *value, ixa_object *list);

// Construction and storage.
ixa_object *ixa_array_new(int32_t length);
ixa_object *ixa_array_new_like(ixa_object *model, int32_t length);
ixa_object *ixa_vector_new(int32_t element_class, int32_t length, bool fixed);
// A null element type makes an untyped Vector.
ixa_object *ixa_vector_new_typed(const ixa_variant *element_type, int32_t length, bool fixed);
// Lengths below 0 are refused (-4, nothing changes); a smaller length
// empties the slots it gives up.
int32_t ixa_array_resize(ixa_object *array, int32_t length, const ixa_variant *element_type);
int32_t ixa_array_set_length(ixa_object *array, int32_t length);
// Whether a list may hold that many elements (reported when not).
bool ixa_array_length_ok(int64_t length);
int32_t ixa_vector_set_length(ixa_object *vector, int32_t length);
const ixa_variant *ixa_vector_element_type(const ixa_object *list);
bool ixa_vector_is_fixed(const ixa_object *list);
int32_t ixa_array_set_data_core(ixa_object *array, int32_t index, ixa_variant *value,
                                const ixa_variant *element_type);
int32_t ixa_array_set_element(ixa_object *array, int32_t index, ixa_variant *value);
int32_t ixa_vector_set_element(ixa_object *vector, int32_t index, ixa_variant *value);
int32_t ixa_array_get_array_member(ixa_object *array, ixa_variant *result, int32_t index);
// Stores a value into a slot below the length (the element store's cycle
// rule, no index checks); `mode` as ixa_variant_copy.
void ixa_array_store_slot(ixa_object *array, int32_t index, ixa_variant *value, int32_t mode);
// Empties slots [from, to).
void ixa_array_clear_slots(ixa_object *array, int32_t from, int32_t to);
// Moves slots [from, from + count) to start at `to` (either direction); the
// slots left behind are empty.
void ixa_array_move_slots(ixa_object *array, int32_t from, int32_t to, int32_t count);
// "%s %s.%s vector can not change length." for a fixed Vector.
void ixa_vector_report_fixed(const char *access, const char *member);
// Coerces a value to the list's element type (Vectors with one only).
void ixa_vector_coerce(const ixa_object *list, ixa_variant *value);

// Release (the object release of Array and Vector records).
void ixa_array_release_elements(ixa_object *array);
void ixa_vector_release(ixa_object *vector);
// Releases the payload and the record of an Array or Vector; false for any
// other object.
bool ixa_array_free_record(ixa_object *o);

// Text forms: new word-padded texts, never null.
char *ixa_array_to_string(ixa_object *array);
char *ixa_array_to_locale_string(ixa_object *array);
char *ixa_array_join(ixa_object *array, const char *separator);
// The text of a value that is an Array or Vector, else null.
char *ixa_array_text_of_value(const ixa_variant *value);

// Interpreter access by name.
int32_t ixa_array_get_member(ixa_object *array, ixa_native_call *call);
int32_t ixa_vector_get_member(ixa_object *vector, ixa_native_call *call);
int32_t ixa_array_set_member(ixa_object *array, ixa_native_call *call);
int32_t ixa_vector_set_member(ixa_object *vector, ixa_native_call *call);

// Construction from script.
void ixa_array_init_from_args(ixa_object *array, ixa_native_call *call, bool literal);
int32_t ixa_array_construct(ixa_native_call *call);
int32_t ixa_vector_construct(ixa_native_call *call, const ixa_variant *element_type);
void ixa_array_set_callee(ixa_object *arguments, void *function);
int32_t ixa_vector_cast(ixa_native_call *call, const ixa_variant *element_type);
const ixa_variant *ixa_vector_element_type_of(const ixa_variant *value);
// Whether the Vector's element type is `type` (null: an untyped Vector).
bool ixa_vector_has_element_type(const ixa_object *vector, const ixa_variant *type);
// The sort option constants read on the Array class; -4 for other names.
int32_t ixa_array_static_get(ixa_native_call *call);

// Script methods by name id.
int32_t ixa_array_method(ixa_object *array, ixa_native_call *call);
int32_t ixa_vector_method(ixa_object *vector, ixa_native_call *call);

#endif
