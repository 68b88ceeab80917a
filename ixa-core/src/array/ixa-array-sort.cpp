// Sorting lists: sort and sortOn over a temporary array of records, one per
// element, ordered by the platform partition sort with a comparator chosen
// from the options; the elements are written back or their former indexes
// answered.
#include <string.h>

#include "ixa-array-callback.h"
#include "ixa-array-method.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-variant-arith.h"
#include "kzm-sort.h"
#include "kzm-std.h"

static const char kModule[] = "ixa-array";

enum {
  kCaseInsensitive = 1,
  kDescending = 2,
  kUniqueSort = 4,
  kReturnIndexedArray = 8,
  kNumeric = 16,
  kDuplicate = -18,
  kCallKindCompare = 23,
  kKeyText = 256
};

// The index is kept in 32 bits: lists may hold more than 65536 elements.
typedef struct sort_record {
  int32_t index;
  bool not_object;
  ixa_variant element;  // the slot's bytes; counted when a script function compares
  ixa_variant *keys;    // sortOn: one key per field, owned; else none
} sort_record;

typedef struct sort_context {
  int32_t duplicate;
  int32_t options;
  int32_t field_count;
  const int32_t *field_options;
  ixa_array_callback *compare;
  // A compare function that failed ends the sort with its status.
  int32_t status;
} sort_context;

static const ixa_variant *key_of(const sort_record *r, int32_t field) {
  return r->keys ? &r->keys[field] : &r->element;
}

static int32_t compare_texts(const ixa_variant *a, const ixa_variant *b, bool ignore_case) {
  alignas(4) char ta[kKeyText];
  alignas(4) char tb[kKeyText];
  ixa_variant_get_string_core(a, ta, sizeof ta, 0);
  ixa_variant_get_string_core(b, tb, sizeof tb, 0);
  return ignore_case ? std_strcasecmp(ta, tb) : strcmp(ta, tb);
}

static int32_t compare_keys(const ixa_variant *a, const ixa_variant *b, int32_t options) {
  if ((options & kNumeric) && ixa_variant_is_number(a) && ixa_variant_is_number(b))
    return ixa_variant_compare_numbers(a, b);
  return compare_texts(a, b, options & kCaseInsensitive);
}

static int32_t by_options(void *context, const void *x, const void *y) {
  auto *c = (sort_context *)context;
  int32_t order = compare_keys(key_of((const sort_record *)x, 0), key_of((const sort_record *)y, 0),
                               c->options);
  if (order == 0) c->duplicate = kDuplicate;
  return order;
}

static int32_t by_fields(void *context, const void *x, const void *y) {
  auto *c = (sort_context *)context;
  for (int32_t f = 0; f < c->field_count; f++) {
    int32_t order = compare_keys(key_of((const sort_record *)x, f), key_of((const sort_record *)y, f),
                                 c->field_options[f]);
    if (order) return order;
  }
  return 0;
}

static int32_t by_function(void *context_pointer, const void *x, const void *y) {
  auto *context = (sort_context *)context_pointer;
  if (context->status) return 0;
  ixa_array_callback *compare = context->compare;
  ixa_variant_copy(ixa_array_callback_arg(compare, 0),
                   const_cast<ixa_variant *>(&((const sort_record *)x)->element), IXA_COPY_SHARE);
  ixa_variant_copy(ixa_array_callback_arg(compare, 1),
                   const_cast<ixa_variant *>(&((const sort_record *)y)->element), IXA_COPY_SHARE);
  context->status = ixa_array_callback_run(compare);
  return context->status ? 0 : ixa_variant_get_integer(&compare->result);
}

static int32_t by_index(void *, const void *x, const void *y) {
  int32_t a = ((const sort_record *)x)->index, b = ((const sort_record *)y)->index;
  return (a > b) - (a < b);
}

// A compare function is script code that may change the list while it
// is sorted: the records then hold counted copies of the elements, so
// that none is freed under the sort.
static sort_record *records_of(ixa_object *list, bool counted) {
  int32_t count = ixa_array_length(list);
  auto *records = (sort_record *)ixa_alloc(count * (int32_t)sizeof(sort_record));
  for (int32_t i = 0; i < count; i++) {
    records[i] = {};
    records[i].index = i;
    if (counted) ixa_variant_copy(&records[i].element, ixa_array_slot(list, i), IXA_COPY_SHARE);
    else records[i].element = *ixa_array_slot(list, i);
  }
  return records;
}

static void release_counted(sort_record *records, int32_t count) {
  for (int32_t i = 0; i < count; i++) variant_object_free(&records[i].element);
}

// Writes the element of a record into a slot: counted copies replace what
// the slot holds now; plain ones are the list's own elements in a new order.
static void write_back(ixa_object *list, int32_t slot, sort_record *r, bool counted) {
  if (counted) ixa_variant_move(ixa_array_slot(list, slot), &r->element);
  else *ixa_array_slot(list, slot) = r->element;
}

static void sort_records(sort_record *records, int32_t count, sort_compare_r_fn compare,
                         sort_context *context) {
  sort_insert_r(records, count, sizeof(sort_record), compare, context);
}

// The records taken in order (reversed when descending) for the first
// `sorted` of them, then the rest in order: their former indexes, or their
// elements written back into the list.
static void answer(ixa_object *list, ixa_native_call *call, sort_record *records, int32_t count,
                   int32_t sorted, int32_t options, bool counted) {
  ixa_object *indexes = options & kReturnIndexedArray ? ixa_array_new(count) : nullptr;
  if (!indexes && ixa_array_length(list) < count)
    ixa_array_resize(list, count, ixa_vector_element_type(list));
  for (int32_t i = 0; i < count; i++) {
    sort_record *r = &records[i < sorted && (options & kDescending) ? sorted - 1 - i : i];
    if (indexes) ixa_variant_set_integer(ixa_array_slot(indexes, i), r->index);
    else write_back(list, i, r, counted);
  }
  if (!indexes) return ixa_array_result_self(call, list);
  variant_object_free(call->result);
  ixa_array_set_value(call->result, indexes);
}

static void answer_duplicate(ixa_native_call *call) { ixa_variant_set_integer(call->result, 0); }

// Sorts with the compare function; with UNIQUESORT the options comparator
// first checks for duplicates. False when a duplicate refuses the sort;
// a failed compare function leaves its thrown value as the call's answer.
static bool sort_by_function(ixa_native_call *call, sort_record *records, int32_t count,
                             ixa_closure *function, sort_context *context) {
  if (context->options & kUniqueSort) {
    sort_records(records, count, by_options, context);
    if (context->duplicate) return false;
    sort_records(records, count, by_index, context);
  }
  ixa_array_callback compare;
  ixa_array_callback_prepare(&compare, function, nullptr, 2, call, kCallKindCompare);
  context->compare = &compare;
  sort_records(records, count, by_function, context);
  if (context->status) ixa_variant_move(call->result, &compare.result);
  ixa_array_callback_finish(&compare);
  return true;
}

// The list is left as it was when the compare function failed.
static int32_t sort_list(ixa_object *list, ixa_native_call *call, ixa_closure *function, int32_t options) {
  int32_t count = ixa_array_length(list);
  bool counted = function != nullptr;
  sort_record *records = records_of(list, counted);
  sort_context context = {};
  context.options = options;
  bool sorted = true;
  if (function) sorted = sort_by_function(call, records, count, function, &context);
  else sort_records(records, count, by_options, &context);
  if (!context.status) {
    if (!sorted || ((options & kUniqueSort) && context.duplicate)) answer_duplicate(call);
    else answer(list, call, records, count, count, options, counted);
  }
  if (counted) release_counted(records, count);
  ixa_free(records);
  return context.status;
}

static void report_parameters(const ixa_variant *a, const ixa_variant *b) {
  ixa_log_error(kModule, "Array.sort parameter error(%s, %s)", ixa_variant_get_debug_string(a),
                ixa_variant_get_debug_string(b));
}

int32_t ixa_array_sort(ixa_object *list, ixa_native_call *call) {
  ixa_variant *first = ixa_native_call_arg(call, 0);
  ixa_variant *second = ixa_native_call_arg(call, 1);
  if (!first) return sort_list(list, call, nullptr, 0);
  ixa_closure *function = ixa_array_function_of(first);
  bool number = ixa_variant_is_number(first);
  if (!second) {
    if (function || number) return sort_list(list, call, function, number ? ixa_variant_get_integer(first) : 0);
    ixa_report_arg_unknown_type(ixa_array_class_text(list), "sort", "compareFunction", first);
    return 0;
  }
  bool second_number = ixa_variant_is_number(second);
  if (!function || !second_number) report_parameters(first, second);
  if (number) return sort_list(list, call, nullptr, ixa_variant_get_integer(first));
  if (function) return sort_list(list, call, function, second_number ? ixa_variant_get_integer(second) : 0);
  return 0;
}

// The field names of sortOn as member name keys (texts owned).
typedef struct sort_fields {
  int32_t count;
  ixa_name_key *names;
  int32_t *options;
  int32_t options_value;
} sort_fields;

static ixa_name_key field_key(const ixa_variant *name) {
  ixa_name_key given = {ixa_variant_get_string_core(name, nullptr, 0, 1), 0, 0};
  ixa_name_key key = ixa_name_key_canonical(&given);
  if (key.id >= IXA_NAME_FIRST) {
    ixa_free(const_cast<char *>(given.text));
    key.text = nullptr;
  }
  return key;
}

static void fields_free(sort_fields *f) {
  for (int32_t i = 0; i < f->count; i++) ixa_free(const_cast<char *>(f->names[i].text));
  ixa_free(f->names);
  ixa_free(f->options);
}

// Field names and options from the arguments; false when the call ends
// here (no field name, or an empty name list).
static bool fields_of(ixa_native_call *call, sort_fields *f) {
  ixa_variant *names = ixa_native_call_arg(call, 0);
  ixa_object *name_list = ixa_array_of_value(names);
  *f = {};
  if (!names) return false;
  if (name_list && ixa_array_length(name_list) == 0) {
    ixa_log_error(kModule, "Array.sortOn() fieldName.length is 0");
    return false;
  }
  f->count = name_list ? ixa_array_length(name_list) : 1;
  f->names = (ixa_name_key *)ixa_alloc(f->count * (int32_t)sizeof(ixa_name_key));
  f->options = (int32_t *)ixa_alloc(f->count * (int32_t)sizeof(int32_t));
  for (int32_t i = 0; i < f->count; i++) f->names[i] = field_key(name_list ? ixa_array_slot(name_list, i) : names);
  ixa_variant *options = ixa_native_call_arg(call, 1);
  ixa_object *option_list = options ? ixa_array_of_value(options) : nullptr;
  if (option_list && ixa_array_length(option_list) != f->count) {
    ixa_log_error(kModule, "Array.sortOn() fieldName.length(%d) and options.length(%d) not match.",
                  f->count, ixa_array_length(option_list));
    option_list = nullptr;
    options = nullptr;
  }
  for (int32_t i = 0; i < f->count; i++)
    f->options[i] = option_list ? ixa_variant_get_integer(ixa_array_slot(option_list, i))
                    : options   ? ixa_variant_get_integer(options)
                                : 0;
  f->options_value = f->options[0];
  return true;
}

// Reads the keys of an object element; a non-object element keeps itself
// as its key and is marked.
static void read_keys(sort_record *r, const sort_fields *f) {
  auto *object = (ixa_object *)ixa_variant_get_object(&r->element);
  if (!object) {
    r->not_object = true;
    ixa_log_error(kModule, "Array.sortOn() index[%d] is not Object [%s].", r->index,
                  ixa_variant_get_debug_string(&r->element));
    return;
  }
  r->keys = (ixa_variant *)ixa_alloc(f->count * (int32_t)sizeof(ixa_variant));
  memset(r->keys, 0, (size_t)f->count * sizeof(ixa_variant));
  for (int32_t k = 0; k < f->count; k++) {
    if (ixa_object_read_value(object, &f->names[k], &r->keys[k], nullptr)) continue;
    const ixa_name_key *name = &f->names[k];
    ixa_log_error(kModule, "Array.sortOn() get key(%s) value error at index[%d]",
                  name->text ? name->text : ixa_builtin_name_get(name->id), r->index);
  }
}

// Objects first, the others after them, each in list order; answers the
// number of objects.
static int32_t partition_objects(sort_record *records, int32_t count) {
  auto *others = (sort_record *)ixa_alloc(count * (int32_t)sizeof(sort_record));
  int32_t objects = 0, rest = 0;
  for (int32_t i = 0; i < count; i++) {
    if (records[i].not_object) others[rest++] = records[i];
    else records[objects++] = records[i];
  }
  if (rest) memcpy(records + objects, others, (size_t)rest * sizeof(sort_record));
  ixa_free(others);
  return objects;
}

static void release_keys(sort_record *records, int32_t count, int32_t field_count) {
  for (int32_t i = 0; i < count; i++) {
    for (int32_t k = 0; records[i].keys && k < field_count; k++) variant_object_free(&records[i].keys[k]);
    ixa_free(records[i].keys);
  }
}

int32_t ixa_array_sort_on(ixa_object *list, ixa_native_call *call) {
  sort_fields fields;
  if (!fields_of(call, &fields)) return 0;
  int32_t count = ixa_array_length(list);
  sort_record *records = records_of(list, false);
  for (int32_t i = 0; i < count; i++) read_keys(&records[i], &fields);
  int32_t objects = partition_objects(records, count);
  sort_context context = {};
  context.options = fields.options_value;
  context.field_count = fields.count;
  context.field_options = fields.options;
  sort_records(records, objects, fields.count == 1 ? by_options : by_fields, &context);
  if ((fields.options_value & kUniqueSort) && context.duplicate) answer_duplicate(call);
  else answer(list, call, records, count, objects, fields.options_value, false);
  release_keys(records, count, fields.count);
  ixa_free(records);
  fields_free(&fields);
  return 0;
}
