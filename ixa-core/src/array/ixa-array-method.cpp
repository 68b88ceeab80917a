// The script methods of Array and Vector: the method switch by name id
// with its argument counts and the fixed-Vector refusal, and the methods
// that change or read the elements.
#include "ixa-array-method.h"

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-variant-arith.h"

// Looks a method up in a table by name id, checks the call against its row and runs it on the
// list's slots. Methods that add elements grow the list first, move the old slots aside and then
// fill the gap; those that remove elements move the values out, close the gap and shrink last. A
// refused growth therefore leaves the elements as they were. The methods defined here return 0
// even after a reported argument, while -4 from the dispatch means the list has no such method.
static const char kModule[] = "ixa-array";

const char *ixa_array_class_text(const ixa_object *list) {
  return ixa_object_type_class_name(list->type);
}

void ixa_array_result_self(ixa_native_call *call, ixa_object *list) {
  ixa_variant self = {};
  ixa_array_set_value(&self, list);
  // An existing list is answered through a shared copy, unlike the newly made lists that
  // result_list hands over directly.
  ixa_variant_copy(call->result, &self, IXA_COPY_SHARE);
}

static void result_list(ixa_native_call *call, ixa_object *list) {
  variant_object_free(call->result);
  ixa_array_set_value(call->result, list);
}

static int32_t grow_by(ixa_object *list, int32_t count) {
  // Added in 64 bits, so a length near INT32_MAX cannot wrap round before the limit is checked.
  int64_t length = (int64_t)ixa_array_length(list) + count;
  if (!ixa_array_length_ok(length)) return -4;
  return ixa_array_resize(list, (int32_t)length, ixa_vector_element_type(list));
}

static ixa_variant *arg(ixa_native_call *call, int32_t i) { return ixa_native_call_arg(call, i); }

// An argument the stack lacks reads as undefined.
static ixa_variant *arg_or_none(ixa_native_call *call, int32_t i, ixa_variant *none) {
  ixa_variant *v = arg(call, i);
  return v ? v : none;
}

static int32_t integer_arg(ixa_native_call *call, int32_t i, int32_t fallback) {
  ixa_variant *v = arg(call, i);
  return v ? ixa_variant_get_integer(v) : fallback;
}

static int32_t push(ixa_object *list, ixa_native_call *call) {
  int32_t start = ixa_array_length(list);
  // When the list cannot grow, nothing is stored and call->result stays untouched.
  if (call->argc > 0 && grow_by(list, call->argc) != 0) return 0;
  ixa_variant none = {};
  for (int32_t i = 0; i < call->argc; i++) {
    ixa_array_store_slot(list, start + i, arg_or_none(call, i, &none), IXA_COPY_TRANSFER);
    // Coercion comes after the store because it converts the value in the list's own slot.
    ixa_vector_coerce(list, ixa_array_slot(list, start + i));
  }
  ixa_variant_set_integer(call->result, ixa_array_length(list));
  return 0;
}

static int32_t pop(ixa_object *list, ixa_native_call *call) {
  int32_t length = ixa_array_length(list);
  // Popping an empty list is reported, whereas shift on an empty list returns silently; both leave
  // the result untouched.
  if (length == 0) {
    ixa_report_execute_error(ixa_array_class_text(list), "pop");
    return 0;
  }
  ixa_variant_move(call->result, ixa_array_slot(list, length - 1));
  ixa_array_resize(list, length - 1, nullptr);
  return 0;
}

static int32_t shift(ixa_object *list, ixa_native_call *call) {
  int32_t length = ixa_array_length(list);
  if (length == 0) return 0;
  ixa_variant_move(call->result, ixa_array_slot(list, 0));
  // The arguments are from, to and count: in [a, b, c] the two slots from index 1 move to 0, and
  // the resize then cuts the length to 2.
  ixa_array_move_slots(list, 1, 0, length - 1);
  ixa_array_resize(list, length - 1, nullptr);
  return 0;
}

static int32_t unshift(ixa_object *list, ixa_native_call *call) {
  int32_t length = ixa_array_length(list);
  if (call->argc > 0 && grow_by(list, call->argc) == 0) {
    // For unshift(x, y) on [a, b] the list has grown to 4; a and b move to 2 and 3, which frees 0
    // and 1 for the new values. If growth was refused, the method only answers the old length.
    ixa_array_move_slots(list, 0, call->argc, length);
    ixa_variant none = {};
    for (int32_t i = 0; i < call->argc; i++) {
      ixa_array_store_slot(list, i, arg_or_none(call, i, &none), IXA_COPY_SHARE);
      ixa_vector_coerce(list, ixa_array_slot(list, i));
    }
  }
  ixa_variant_set_integer(call->result, ixa_array_length(list));
  return 0;
}

// Start and count of a splice, clamped to the elements; true when either
// had to be clamped.
static bool splice_range(ixa_native_call *call, int32_t length, int32_t *start, int32_t *count) {
  bool clamped = false;
  *start = integer_arg(call, 0, 0);
  // A negative start counts from the end: with length 5, -2 becomes 3, while -7 becomes -2 and is
  // then clamped to 0.
  if (*start < 0) *start += length;
  if (*start < 0) *start = 0, clamped = true;
  if (*start > length) *start = length, clamped = true;
  // Without a count, everything from start to the end is removed.
  if (call->argc < 2) {
    *count = length - *start;
    return clamped;
  }
  *count = integer_arg(call, 1, 0);
  if (*count < 0) *count = 0, clamped = true;
  // start already lies in 0..length here, so the remaining count cannot be negative.
  if (*count > length - *start) *count = length - *start, clamped = true;
  return clamped;
}

static int32_t splice(ixa_object *list, ixa_native_call *call) {
  if (call->argc <= 0) {
    variant_object_free(call->result);
    return 0;
  }
  int32_t length = ixa_array_length(list), start, count;
  if (splice_range(call, length, &start, &count))
    ixa_log_error(kModule, "Array.slice() parameter error(startIndex=%d deleteCount=%d)",
                  integer_arg(call, 0, 0), call->argc < 2 ? count : integer_arg(call, 1, 0));
  int32_t items = call->argc > 2 ? call->argc - 2 : 0;
  // Only the net growth is added, and before any slot moves, because the tail needs the room.
  // Removing 2 and inserting 3 grows the list by 1.
  if (items > count && grow_by(list, items - count) != 0) return 0;
  ixa_object *deleted = ixa_array_new_like(list, count);
  // The removed values must leave the list before the tail move and the new items reuse their
  // slots.
  for (int32_t i = 0; i < count; i++)
    ixa_variant_move(ixa_array_slot(deleted, i), ixa_array_slot(list, start + i));
  // With length 5, splice(1, 2, x, y, z) has a tail of 5 - 1 - 2 = 2, moved from index 3 to 4, and
  // fills 1 to 3. splice(1, 3, x) moves a tail of 1 from 4 to 2 and then shrinks the list to 5 - 3
  // + 1 = 3.
  int32_t tail = length - start - count;
  ixa_array_move_slots(list, start + count, start + items, tail);
  if (items < count) ixa_array_resize(list, length - count + items, nullptr);
  ixa_variant none = {};
  for (int32_t i = 0; i < items; i++)
    ixa_array_store_slot(list, start + i, arg_or_none(call, 2 + i, &none), IXA_COPY_SHARE);
  result_list(call, deleted);
  return 0;
}

// A slice bound: negative counts from the end; limited to 0..length.
static int32_t bound(int32_t value, int32_t length) {
  // With length 5, -2 becomes 3, -9 becomes 0 and 8 becomes 5.
  if (value < 0) value += length;
  return value < 0 ? 0 : value > length ? length : value;
}

static int32_t slice(ixa_object *list, ixa_native_call *call) {
  int32_t length = ixa_array_length(list);
  int32_t start = bound(integer_arg(call, 0, 0), length);
  int32_t end = bound(integer_arg(call, 1, length), length);
  // Bounds that meet or cross, as in slice(3, 1), give an empty list.
  int32_t count = end > start ? end - start : 0;
  ixa_object *copy = ixa_array_new(count);
  for (int32_t i = 0; i < count; i++)
    ixa_array_store_slot(copy, i, ixa_array_slot(list, start + i), IXA_COPY_SHARE);
  result_list(call, copy);
  return 0;
}

// The list whose elements an item of concat contributes: an Array on an
// Array, a Vector on a Vector.
static ixa_object *spread_of(const ixa_object *list, const ixa_variant *item) {
  return list->type == IXA_TYPE_VECTOR ? ixa_vector_of_value(item) : ixa_array_of_value(item);
}

static int32_t concat(ixa_object *list, ixa_native_call *call) {
  int32_t length = ixa_array_length(list);
  // The first pass only counts, in 64 bits, so the result can be made at its final size. If the
  // total is over the limit, the method ends with the result untouched.
  int64_t total = length;
  for (int32_t i = 0; i < call->argc; i++) {
    ixa_object *spread = spread_of(list, arg(call, i));
    total += spread ? ixa_array_length(spread) : 1;
  }
  if (!ixa_array_length_ok(total)) return 0;
  ixa_object *result = ixa_array_new_like(list, (int32_t)total);
  for (int32_t i = 0; i < length; i++)
    ixa_array_store_slot(result, i, ixa_array_slot(list, i), IXA_COPY_SHARE);
  int32_t at = length;
  for (int32_t i = 0; i < call->argc; i++) {
    ixa_variant none = {};
    ixa_variant *item = arg_or_none(call, i, &none);
    ixa_object *spread = spread_of(list, item);
    for (int32_t k = 0; spread && k < ixa_array_length(spread); k++)
      ixa_array_store_slot(result, at++, ixa_array_slot(spread, k), IXA_COPY_SHARE);
    if (spread) continue;
    if (list->type == IXA_TYPE_VECTOR)
      ixa_report_member_arg_class("Vector", "concat", "args", "Vector", item);
    else ixa_array_store_slot(result, at, item, IXA_COPY_SHARE);
    // An item that is reported on a Vector still uses up the slot counted for it, which keeps the
    // later items in step with total.
    at++;
  }
  result_list(call, result);
  return 0;
}

static int32_t join(ixa_object *list, ixa_native_call *call) {
  ixa_variant *separator = arg(call, 0);
  // A missing separator, or one that yields no text, falls back to a comma. The text belongs to
  // this method and is freed once the join is done.
  char *text = separator ? ixa_variant_get_string_core(separator, nullptr, 0, 1) : nullptr;
  ixa_variant_set_string(call->result, ixa_array_join(list, text ? text : ","));
  ixa_free(text);
  return 0;
}

static int32_t to_string(ixa_object *list, ixa_native_call *call) {
  ixa_variant_set_string(call->result, ixa_array_to_string(list));
  return 0;
}

static int32_t to_locale_string(ixa_object *list, ixa_native_call *call) {
  ixa_variant_set_string(call->result, ixa_array_to_locale_string(list));
  return 0;
}

// Searches [from, to] in the direction of step for a strictly equal
// element (after coercion to a Vector's element type); -1 when none.
static int32_t search(ixa_object *list, ixa_native_call *call, int32_t from, int32_t to, int32_t step) {
  // The search value is copied because coercion changes it in place, and the caller's argument
  // must keep its own type.
  ixa_variant wanted = {};
  if (ixa_variant *value = arg(call, 0)) ixa_variant_copy(&wanted, value, IXA_COPY_SHARE);
  ixa_vector_coerce(list, &wanted);
  int32_t found = -1;
  // The end test is to + step, one past the last index in either direction: from 4 down to 0 it
  // stops at -1. The callers must pass a from that reaches to by steps, or the loop would run past
  // the slots.
  for (int32_t i = from; found < 0 && i != to + step; i += step)
    if (ixa_variant_strict_equals(ixa_array_slot(list, i), &wanted)) found = i;
  variant_object_free(&wanted);
  return found;
}

// A fromIndex outside the elements searches nothing (forward) or starts
// at the last element (backward); negative ones search nothing.
static int32_t index_of(ixa_object *list, ixa_native_call *call) {
  int32_t length = ixa_array_length(list);
  int32_t from = integer_arg(call, 1, 0);
  int32_t found = from >= 0 && from < length ? search(list, call, from, length - 1, 1) : -1;
  ixa_variant_set_integer(call->result, found);
  return 0;
}

static int32_t last_index_of(ixa_object *list, ixa_native_call *call) {
  int32_t length = ixa_array_length(list);
  // The default is the last element. On an empty list that makes from -1, and no search is
  // started.
  int32_t from = integer_arg(call, 1, length - 1);
  if (from >= length) from = length - 1;
  ixa_variant_set_integer(call->result, from >= 0 ? search(list, call, from, 0, -1) : -1);
  return 0;
}

static int32_t reverse(ixa_object *list, ixa_native_call *call) {
  for (int32_t i = 0, j = ixa_array_length(list) - 1; i < j; i++, j--) {
    // Whole values trade places, so nothing needs to be shared or freed. With an odd length the
    // middle element stays put.
    ixa_variant t = *ixa_array_slot(list, i);
    *ixa_array_slot(list, i) = *ixa_array_slot(list, j);
    *ixa_array_slot(list, j) = t;
  }
  ixa_array_result_self(call, list);
  return 0;
}

// An index of insertAt or removeAt outside the elements (negative ones
// too) is reported; false then.
static bool index_in_range(ixa_object *list, ixa_native_call *call, const char *method, int32_t *index) {
  *index = integer_arg(call, 0, -1);
  if (*index >= 0 && *index < ixa_array_length(list)) return true;
  ixa_report_arg_error(ixa_array_class_text(list), method, "index", arg(call, 0));
  return false;
}

static int32_t insert_at(ixa_object *list, ixa_native_call *call) {
  int32_t length = ixa_array_length(list), index;
  // After the report the value is still inserted, at the end: insertAt(-1, x) on [a, b] gives [a,
  // b, x]. An index equal to the length is reported as well.
  if (!index_in_range(list, call, "insertAt", &index)) index = length;
  if (grow_by(list, 1) != 0) return 0;
  ixa_array_move_slots(list, index, index + 1, length - index);
  ixa_variant none = {};
  ixa_array_store_slot(list, index, arg_or_none(call, 1, &none), IXA_COPY_TRANSFER);
  return 0;
}

static int32_t remove_at(ixa_object *list, ixa_native_call *call) {
  int32_t length = ixa_array_length(list), index;
  if (!index_in_range(list, call, "removeAt", &index)) return 0;
  ixa_variant_move(call->result, ixa_array_slot(list, index));
  // Closes the gap: removing index 1 of 4 moves 4 - 1 - 1 = 2 slots from 2 to 1, after which the
  // last slot is dropped.
  ixa_array_move_slots(list, index + 1, index, length - index - 1);
  ixa_array_resize(list, length - 1, nullptr);
  return 0;
}

// kAny is the largest int32_t, so no argument count can exceed it.
enum { kAny = 0x7FFFFFFF, kChangesLength = 0x1, kArrayOnly = 0x2 };

typedef struct method_row {
  uint16_t name_id;
  uint8_t flags;
  int32_t min_args;
  int32_t max_args;
  ixa_list_method run;
} method_row;

// Each name id may appear once, since the lookup stops at the first row that matches.
static const method_row kMethods[] = {
    {1235, kChangesLength, 0, kAny, push},
    {1236, kChangesLength, 0, 0, pop},
    {1243, kChangesLength, 0, 0, shift},
    {1244, kChangesLength, 0, kAny, unshift},
    {1238, kChangesLength, 0, kAny, splice},
    {1237, 0, 0, 2, slice},
    {1192, kChangesLength, 0, kAny, concat},
    {1272, 0, 0, 1, join},
    {1152, 0, 0, 0, to_string},
    {2375, 0, 0, 0, to_locale_string},
    {1187, 0, 1, 2, index_of},
    {1188, 0, 1, 2, last_index_of},
    {1239, 0, 0, 0, reverse},
    {1240, 0, 0, 2, ixa_array_sort},
    {1277, kArrayOnly, 1, 2, ixa_array_sort_on},
    {2499, kChangesLength, 2, 2, insert_at},
    {2500, kChangesLength, 1, 1, remove_at},
    {2389, 0, 1, 2, ixa_array_for_each},
    {2390, 0, 1, 2, ixa_array_filter},
    {2391, 0, 1, 2, ixa_array_every},
    {2392, 0, 1, 2, ixa_array_some},
    {2393, 0, 1, 2, ixa_array_map},
};

static const method_row *find_method(const ixa_object *list, uint16_t name_id) {
  for (const method_row &row : kMethods)
    if (row.name_id == name_id)
      return (row.flags & kArrayOnly) && list->type != IXA_TYPE_ARRAY ? nullptr : &row;
  return nullptr;
}

static int32_t run_method(ixa_object *list, ixa_native_call *call) {
  const method_row *row = find_method(list, call->name_id);
  if (!row) return -4;
  // A wrong argument count is reported but does not stop the call, so the methods must cope with
  // missing arguments themselves, as arg_or_none and integer_arg do.
  if (call->argc < row->min_args || call->argc > row->max_args)
    ixa_report_method_argc_of(ixa_context_debug_string(list), call);
  // Checked here, ahead of the method, so that a fixed Vector is refused before any of its slots
  // move. The refusal counts as handled and returns 0.
  if ((row->flags & kChangesLength) && ixa_vector_is_fixed(list)) {
    ixa_vector_report_fixed("execute", ixa_native_call_member(call));
    return 0;
  }
  return row->run(list, call);
}

int32_t ixa_array_method(ixa_object *array, ixa_native_call *call) {
  return array->type == IXA_TYPE_ARRAY ? run_method(array, call) : -4;
}

int32_t ixa_vector_method(ixa_object *vector, ixa_native_call *call) {
  return vector->type == IXA_TYPE_VECTOR ? run_method(vector, call) : -4;
}
