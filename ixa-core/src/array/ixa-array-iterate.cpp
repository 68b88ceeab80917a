// The iteration methods of lists: forEach, every, some, map and filter
// call a script function for each element.
#include "ixa-array-callback.h"
#include "ixa-array-method.h"

// Puts five iteration methods through one loop that passes element, index and list to the callback
// and differs only in how it uses the answer. The loop refills the first two arguments for each
// element and leaves either normally, setting the method's result, or through end_failed when a
// call returns a nonzero status.
enum { kCallKindCall = 6, kArgCount = 3 };

typedef enum iteration { kForEach, kEvery, kSome, kMap, kFilter } iteration;

// Indexed by the iteration values, so both lists must keep the same order.
static const char *const kMethodNames[] = {"forEach", "every", "some", "map", "filter"};

// Calls the function on element i; its status, the answer in c->result.
static int32_t call_on(ixa_array_callback *c, ixa_object *list, int32_t i) {
  ixa_variant *element = ixa_array_callback_arg(c, 0);
  // The length is read again for each call because the callback may shorten the list; an index
  // past the new end then passes an emptied argument.
  if (i < ixa_array_length(list)) ixa_variant_copy(element, ixa_array_slot(list, i), IXA_COPY_SHARE);
  else variant_object_free(element);
  ixa_variant_set_integer(ixa_array_callback_arg(c, 1), i);
  return ixa_array_callback_run(c);
}

// A failed call ends the method with the function's status and its thrown
// value as the answer; nothing made so far is kept.
static int32_t end_failed(ixa_array_callback *c, ixa_object *made, ixa_native_call *call, int32_t status) {
  // The thrown value has to be moved out first, because finish frees c->result.
  ixa_variant_move(call->result, &c->result);
  ixa_array_callback_finish(c);
  if (made) ixa_object_delete(made);
  return status;
}

static int32_t iterate(ixa_object *list, ixa_native_call *call, iteration kind) {
  ixa_variant *callback = ixa_native_call_arg(call, 0);
  ixa_closure *function = ixa_array_function_of(callback);
  if (!function) {
    ixa_report_member_arg_class(ixa_array_class_text(list), kMethodNames[kind], "callback",
                                "Function", callback);
    return 0;
  }
  // Taken once, so elements the callback appends are not visited: three elements give at most
  // three calls.
  int32_t count = ixa_array_length(list);
  ixa_object *made = kind == kMap ? ixa_array_new(count) : kind == kFilter ? ixa_array_new(0) : nullptr;
  // On an empty list every answers true and some answers false.
  bool answer = kind == kEvery;
  ixa_array_callback c;
  ixa_array_callback_prepare(&c, function, ixa_native_call_arg(call, 1), kArgCount, call, kCallKindCall);
  ixa_variant_set_pointer(ixa_array_callback_arg(&c, 2), list, list->type);
  for (int32_t i = 0; i < count; i++) {
    int32_t status = call_on(&c, list, i);
    if (status) return end_failed(&c, made, call, status);
    bool truth = ixa_variant_get_boolean(&c.result);
    if (kind == kEvery && !truth) {
      answer = false;
      break;
    }
    if (kind == kSome && truth) {
      answer = true;
      break;
    }
    if (kind == kMap) ixa_array_store_slot(made, i, &c.result, IXA_COPY_TRANSFER);
    // The kept element comes from the argument slot, so changes the callback makes to the list's
    // slot do not matter.
    if (kind == kFilter && truth)
      ixa_array_set_element(made, ixa_array_length(made), ixa_array_callback_arg(&c, 0));
  }
  ixa_array_callback_finish(&c);
  if (made) {
    variant_object_free(call->result);
    ixa_array_set_value(call->result, made);
  } else if (kind != kForEach) {
    ixa_variant_set_boolean(call->result, answer);
  }
  return 0;
}

int32_t ixa_array_for_each(ixa_object *list, ixa_native_call *call) { return iterate(list, call, kForEach); }
int32_t ixa_array_every(ixa_object *list, ixa_native_call *call) { return iterate(list, call, kEvery); }
int32_t ixa_array_some(ixa_object *list, ixa_native_call *call) { return iterate(list, call, kSome); }
int32_t ixa_array_map(ixa_object *list, ixa_native_call *call) { return iterate(list, call, kMap); }
int32_t ixa_array_filter(ixa_object *list, ixa_native_call *call) { return iterate(list, call, kFilter); }
