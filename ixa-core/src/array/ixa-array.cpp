// Array and Vector records: paged element storage, growth, element stores
// and reads, and the release of a list.
#include "ixa-array.h"

#include <string.h>

#include "ixa-abc-vm.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-system.h"
#include "ixa-variant-arith.h"

// Lists keep their elements in equally sized pages reached through a page table, so growing
// reallocates the table and leaves the stored elements where they are. Length changes pass through
// ixa_array_resize, which gets room from grow_pages, frees dropped elements and gives new slots
// their default. Stores past the end resize first and then write the slot; typed vectors also cast
// the stored value to their element type. The fixed flag is checked by ixa_vector_set_length and
// ixa_vector_set_element, not by the resize below them.
static const char kModule[] = "ixa-array";
enum { kPageBytes = IXA_ARRAY_PAGE * (int32_t)sizeof(ixa_variant), kScriptClassType = 57 };

// Also applied to vectors, so both records must begin with the same length, capacity and page
// fields.
static ixa_array *as_array(ixa_object *o) { return (ixa_array *)o; }
static ixa_vector *as_vector(ixa_object *o) { return (ixa_vector *)o; }

static bool is_object(const ixa_variant *v) {
  return v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
}

// A null value gives null, which lets callers pass an absent argument straight in.
static ixa_object *list_of_type(const ixa_variant *v, int32_t type) {
  return v && is_object(v) && v->sub == type ? (ixa_object *)v->v.p : nullptr;
}

ixa_object *ixa_array_of_value(const ixa_variant *value) { return list_of_type(value, IXA_TYPE_ARRAY); }
ixa_object *ixa_vector_of_value(const ixa_variant *value) { return list_of_type(value, IXA_TYPE_VECTOR); }

// The tag is written last because the value must end up as OBJECT; a POINTER tag is what
// vector_with uses for an uncounted reference.
void ixa_array_set_value(ixa_variant *value, ixa_object *list) {
  ixa_variant_set_pointer(value, list, list->type);
  value->tag = IXA_TAG_OBJECT;
}

// Zeroing the whole record is what makes it a valid empty list: length 0, capacity 0, no page
// table, no vector flags.
static ixa_object *new_record(int32_t type, int32_t size) {
  auto *o = (ixa_object *)ixa_alloc(size);
  if (!o) return nullptr;
  memset(o, 0, (size_t)size);
  o->stamp = (uint32_t)ixa_get_current_layer();
  o->type = (int16_t)type;
  o->class_index = (int16_t)(type + IXA_CLASS_OFFSET);
  o->object_flags = IXA_OBJ_DYNAMIC;
  return o;
}

// When the resize fails the list is still returned, with length 0, so a non-null answer does not
// prove the requested length.
ixa_object *ixa_array_new(int32_t length) {
  ixa_object *o = new_record(IXA_TYPE_ARRAY, sizeof(ixa_array));
  if (o && length > 0) ixa_array_resize(o, length, nullptr);
  return o;
}

// Null means "no type" for plain arrays and untyped vectors alike, and callers then skip defaults
// and casts. Otherwise the pointer leads into the vector's own record and is good only as long as
// that record.
const ixa_variant *ixa_vector_element_type(const ixa_object *list) {
  if (list->type != IXA_TYPE_VECTOR) return nullptr;
  const ixa_variant *type = &((const ixa_vector *)list)->element_type;
  return type->tag == IXA_TAG_UNDEFINED ? nullptr : type;
}

bool ixa_vector_is_fixed(const ixa_object *list) {
  return list->type == IXA_TYPE_VECTOR && (((const ixa_vector *)list)->flags & IXA_VECTOR_FIXED);
}

// A built-in class value (167..355) or a script class object.
static bool is_element_type(const ixa_variant *type) {
  if (!is_object(type)) return false;
  return (type->sub >= IXA_CLASS_OBJECT && type->sub <= 355) ||
         (type->sub == kScriptClassType && type->v.p);
}

static ixa_object *vector_with(const ixa_variant *element_type, int32_t length, bool fixed) {
  ixa_object *o = new_record(IXA_TYPE_VECTOR, sizeof(ixa_vector));
  if (!o) return nullptr;
  ixa_vector *v = as_vector(o);
  if (element_type) {
    v->element_type = *element_type;
    v->element_type.tag = IXA_TAG_POINTER;  // class values are not counted
  }
  if (length > 0) ixa_array_resize(o, length, ixa_vector_element_type(o));
  if (fixed) v->flags |= IXA_VECTOR_FIXED;
  return o;
}

ixa_object *ixa_vector_new(int32_t element_class, int32_t length, bool fixed) {
  ixa_variant type = {};
  ixa_variant_set_pointer(&type, nullptr, element_class);
  return vector_with(&type, length, fixed);
}

ixa_object *ixa_vector_new_typed(const ixa_variant *element_type, int32_t length, bool fixed) {
  if (element_type && !is_element_type(element_type))
    ixa_log_fatal(kModule, "unknown vector sub class(%s)", ixa_variant_get_debug_string(element_type));
  return vector_with(element_type, length, fixed);
}

// The copy of a vector takes over element type and fixed flag, but none of the elements.
ixa_object *ixa_array_new_like(ixa_object *model, int32_t length) {
  if (model->type != IXA_TYPE_VECTOR) return ixa_array_new(length);
  return vector_with(ixa_vector_element_type(model), length, ixa_vector_is_fixed(model));
}

// The value a new slot of the element type starts with.
static void default_value(ixa_variant *slot, const ixa_variant *element_type) {
  // An untyped slot is left as it is, so it relies on grow_pages having zeroed it or
  // ixa_array_clear_slots having released it.
  if (!element_type) return;
  if (element_type->sub == kScriptClassType) return ixa_variant_set_null(slot);
  if (element_type->sub >= IXA_CLASS_OBJECT && element_type->sub <= 355)
    return ixa_variant_class_init(slot, element_type->sub);
  ixa_log_error(kModule, "unknown vector sub class(%s) to change length.",
                ixa_variant_get_debug_string(element_type));
}

// The longest list whose page table size still fits the allocator's
// signed 32-bit sizes.
enum { kMaxLength = INT32_MAX - IXA_ARRAY_PAGE };

// Takes 64 bits so that a caller can test index + 1 before it would overflow 32 bits. Negative
// lengths pass here; ixa_array_resize refuses them.
bool ixa_array_length_ok(int64_t length) {
  if (length <= kMaxLength) return true;
  ixa_log_error(kModule, "array length(%ld) too large", (long)length);
  return false;
}

static bool grow_pages(ixa_array *a, int32_t length) {
  if (!ixa_array_length_ok(length)) return false;
  // Rounds up to whole pages: one element needs 1 page, IXA_ARRAY_PAGE + 1 elements need 2. The
  // length limit keeps the rounded capacity within 32 bits.
  int64_t pages = ((int64_t)length + IXA_ARRAY_PAGE - 1) / IXA_ARRAY_PAGE;
  int32_t old_pages = a->capacity / IXA_ARRAY_PAGE;
  auto **table = (ixa_variant **)ixa_realloc(a->pages, (int32_t)pages * (int32_t)sizeof(ixa_variant *));
  if (!table) return false;
  // Stored before any page is taken, since the old table may have moved; if a page then fails, the
  // array still points at a valid table.
  a->pages = table;
  for (int32_t p = old_pages; p < (int32_t)pages; p++) {
    table[p] = (ixa_variant *)ixa_alloc(kPageBytes);
    if (!table[p]) {
      // The pages taken so far stay the array's room.
      a->capacity = p * IXA_ARRAY_PAGE;
      ixa_log_error(kModule, "array length(%ld) finds no memory", (long)length);
      return false;
    }
    memset(table[p], 0, kPageBytes);
  }
  a->capacity = (int32_t)pages * IXA_ARRAY_PAGE;
  return true;
}

// Covers from up to but not including to, and leaves the length for the caller to update.
void ixa_array_clear_slots(ixa_object *array, int32_t from, int32_t to) {
  for (int32_t i = from; i < to; i++) variant_object_free(ixa_array_slot(array, i));
}

int32_t ixa_array_resize(ixa_object *array, int32_t length, const ixa_variant *element_type) {
  ixa_array *a = as_array(array);
  if (length < 0) {
    ixa_log_error(kModule, "Array length error(%d).", length);
    return -4;
  }
  // Growing comes before any other change, so a failure leaves length and elements untouched.
  if (length > a->capacity && !grow_pages(a, length)) return -4;
  // Shrinking frees the elements but keeps the pages, so growing again within the capacity
  // allocates none.
  if (length < a->length) ixa_array_clear_slots(array, length, a->length);
  for (int32_t i = a->length; i < length; i++) default_value(ixa_array_slot(array, i), element_type);
  a->length = length;
  return 0;
}

int32_t ixa_array_set_length(ixa_object *array, int32_t length) {
  return ixa_array_resize(array, length, ixa_vector_element_type(array));
}

void ixa_vector_report_fixed(const char *access, const char *member) {
  ixa_log_error(kModule, "%s %s.%s vector can not change length.", access, "Vector", member);
}

int32_t ixa_vector_set_length(ixa_object *vector, int32_t length) {
  if (ixa_vector_is_fixed(vector)) {
    ixa_vector_report_fixed("set", "length");
    return -4;
  }
  return ixa_array_set_length(vector, length);
}

void ixa_vector_coerce(const ixa_object *list, ixa_variant *value) {
  if (const ixa_variant *type = ixa_vector_element_type(list)) ixa_variant_cast(value, type);
}

// The index is not checked here; the slot must already exist.
void ixa_array_store_slot(ixa_object *array, int32_t index, ixa_variant *value, int32_t mode) {
  // A value leading back to the list is kept without a count, so that a
  // list holding itself does not keep itself alive.
  if (mode != IXA_COPY_BORROW && ixa_object_refers_to(value, array)) mode = IXA_COPY_BORROW;
  ixa_variant_copy(ixa_array_slot(array, index), value, mode);
}

static const char *class_text(const ixa_object *o) { return ixa_object_type_class_name(o->type); }

// With length 3, index 3 appends silently. Index 5 is logged yet still stored: the list grows to 6
// and slots 3 and 4 keep their defaults. A negative index is refused with -4.
int32_t ixa_array_set_data_core(ixa_object *array, int32_t index, ixa_variant *value,
                                const ixa_variant *element_type) {
  int32_t length = ixa_array_length(array);
  if (index < 0) {
    ixa_log_warning(kModule, "Array set member index numbe error(%d).", index);
    return -4;
  }
  if (index > length)
    ixa_log_error(kModule, "%s %s index overflow(%d>=%d).", "ixa_array_set_data_core",
                  class_text(array), index, length);
  // For index INT32_MAX the 64-bit test fails first, so the 32-bit index + 1 is not evaluated.
  if (index >= length && (!ixa_array_length_ok((int64_t)index + 1) ||
                          ixa_array_resize(array, index + 1, element_type) != 0))
    return -4;
  ixa_array_store_slot(array, index, value, IXA_COPY_TRANSFER);
  if (element_type) ixa_variant_cast(ixa_array_slot(array, index), element_type);
  return 0;
}

int32_t ixa_array_set_element(ixa_object *array, int32_t index, ixa_variant *value) {
  return ixa_array_set_data_core(array, index, value, nullptr);
}

int32_t ixa_vector_set_element(ixa_object *vector, int32_t index, ixa_variant *value) {
  // A fixed vector still accepts writes below its length.
  if (ixa_vector_is_fixed(vector) && index >= ixa_array_length(vector)) {
    ixa_log_error(kModule, "Vector[%d] vector can not change length.", index);
    return -4;
  }
  return ixa_array_set_data_core(vector, index, value, ixa_vector_element_type(vector));
}

int32_t ixa_array_get_array_member(ixa_object *array, ixa_variant *result, int32_t index) {
  int32_t length = ixa_array_length(array);
  if (index < 0) {
    ixa_log_error(kModule, "get member index error(%d).", index);
    return -4;
  }
  // Reading past the end counts as success and leaves result untouched, so the caller must have
  // initialised it.
  if (index >= length) {
    ixa_abc_set_pending_warning("%s %s index overflow(%d>=%d).", "ixa_array_get_array_member",
                                class_text(array), index, length);
    return 0;
  }
  ixa_variant_copy(result, ixa_array_slot(array, index), IXA_COPY_SHARE);
  return 0;
}

void ixa_array_move_slots(ixa_object *array, int32_t from, int32_t to, int32_t count) {
  if (from == to || count <= 0) return;
  bool up = to > from;
  for (int32_t k = 0; k < count; k++) {
    // Ranges may overlap, so an upward move starts at the last element. Moving 3 slots from 0 to 1
    // goes 2 to 3, 1 to 2, 0 to 1; the other order would overwrite slot 1 before it was read.
    int32_t i = up ? count - 1 - k : k;
    ixa_variant_move(ixa_array_slot(array, to + i), ixa_array_slot(array, from + i));
  }
}

void ixa_array_release_elements(ixa_object *array) {
  ixa_array *a = as_array(array);
  // Elements go first because they live in the pages freed next; the page count comes from the
  // capacity, as spare pages may lie beyond the length.
  ixa_array_clear_slots(array, 0, a->length);
  for (int32_t p = 0; p < a->capacity / IXA_ARRAY_PAGE; p++) ixa_free(a->pages[p]);
  ixa_free(a->pages);
  a->pages = nullptr;
  a->length = a->capacity = 0;
}

void ixa_vector_release(ixa_object *vector) {
  ixa_array_release_elements(vector);
  // The type is only zeroed, not released, because it was stored as an uncounted reference.
  memset(&as_vector(vector)->element_type, 0, sizeof(ixa_variant));
}

// False means the object is no list and was left alone, so the caller still has to free it.
bool ixa_array_free_record(ixa_object *o) {
  if (!ixa_array_is_list(o)) return false;
  if (o->type == IXA_TYPE_VECTOR) ixa_vector_release(o);
  else ixa_array_release_elements(o);
  ixa_free(o);
  return true;
}
