// The host calls a function a layer's scripts registered, by name, with
// the "IN" children of its node as arguments and the result as "OUT".
#include <string.h>

#include "ixa-abc-vm.h"
#include "ixa-external.h"
#include "ixa-layer.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-str32.h"

// A host call is resolved to a registered script function by exact name, run with its layer
// selected as the current one, and answered through the host's own node. Arguments are read from
// the node onto a value stack before the call, and the result is written back after it. The layer
// that was current before is selected again on each path that changed it.
static const char kModule[] = "ixa-actionc";
static const char kExport[] = "ixa_call_function";
enum { kFunctionAs2 = 45, kNameSize = 64 };

static const ixa_external_callback *find(const ixa_movie_work *m, const char *name) {
  const ixa_external_callbacks *table = m->external_callbacks;
  // A layer that never registered anything has no table, which counts as not found. If a name
  // occurs twice, the earlier entry wins.
  for (int32_t i = 0; table && i < table->count; i++)
    if (strcmp(table->entries[i].name, name) == 0) return &table->entries[i];
  return nullptr;
}

// The "IN" children of the node, first first, on the stack; their count.
static int32_t push_arguments(property_node io_node, ixa_value_stack *stack, const ixa_external_where *where) {
  property_node in = io_node ? property_search(nullptr, io_node, "IN") : nullptr;
  int32_t count = in ? property_node_has(in, PROP_HAS_SAME_NAME) : 0;
  if (count <= 0) return 0;
  // All slots are pushed at once and then filled by index from 0, so the stack must be empty on
  // entry.
  ixa_value_stack_push(stack, count);
  for (int32_t i = 0; i < count && in; i++, in = property_node_traversal(in, PROP_TRAVERSE_NEXT_SAME))
    ixa_external_read_node(in, &stack->items[i], where);
  return count;
}

static void write_result(property_node io_node, const ixa_variant *result, const ixa_external_where *where) {
  // An undefined result writes no "OUT" node, so the host can tell it from a null one.
  if (!io_node || result->tag == IXA_TAG_UNDEFINED) return;
  char text[256] = {};
  if (ixa_external_is_text(result)) ixa_variant_get_string_core(result, text, sizeof text, 0);
  if (!ixa_external_write_node(nullptr, io_node, "OUT", result, text, where))
    ixa_log_error(kModule, "%s function[%s] result can not be written", where->owner, where->member);
}

// The entry's values are copied first: the function may register more
// callbacks and move the table.
static void run(const ixa_external_callback *e, const char *name, property_node io_node) {
  // `e` must not be used once the call has started. `name` is the caller's own buffer, so it stays
  // valid even if the table moves.
  const ixa_external_where where = {kExport, name};
  ixa_variant closure = {}, receiver = {};
  ixa_variant_copy(&closure, const_cast<ixa_variant *>(&e->closure), IXA_COPY_SHARE);
  ixa_variant_copy(&receiver, const_cast<ixa_variant *>(&e->this_value), IXA_COPY_SHARE);
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 0);
  int32_t argc = push_arguments(io_node, &stack, &where);
  ixa_variant result = {};
  ixa_native_call call = ixa_native_call_over_stack(nullptr, &stack, argc, &result);
  call.name = name;
  call.name_id = 1;
  call.mode = IXA_CALL_MODE_HOST;
  bool bound = receiver.tag != IXA_TAG_UNDEFINED;
  ixa_object_call_function(closure.v.p, bound ? &receiver : nullptr, &call, IXA_CALL_KIND_EXTERNAL_CALLBACK);
  variant_object_free(&closure);
  variant_object_free(&receiver);
  ixa_value_stack_pop(&stack, stack.count);
  ixa_value_stack_release(&stack);
  // The result is written before it is released, since its text and value are read from it.
  write_result(io_node, &result, &where);
  variant_object_free(&result);
}

static int32_t class_id(const ixa_variant *v) {
  // Values that carry no class give -1, which ends in the unknown type message.
  return v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER ? v->sub : -1;
}

extern "C" int32_t ixa_call_function(int32_t layer_id, const char *function_name, void *io_node) {
  ixa_movie_work *m = ixa_layer_lookup(layer_id, kExport);
  if (!m) return IXA_E_ARG;
  // From here on, every return must select `saved` again.
  ixa_movie_work *saved = ixa_layer_select(m);
  const ixa_external_callback *e = function_name ? find(m, function_name) : nullptr;
  if (!e) {
    ixa_log_error(kModule, "%s function[%s] is not entry.", kExport, function_name ? function_name : "");
    ixa_layer_select(saved);
    return IXA_E_ID;
  }
  // The lookup has already used the host's full text; this fixed-size copy only names the call and
  // the log lines.
  alignas(4) char name[kNameSize];
  ixa_str32_from_text(name, function_name, sizeof name);
  int32_t kind = class_id(&e->closure);
  if (kind == kFunctionAs2)
    ixa_log_error(kModule, "%s function[%s] can not execute at AS2", kExport, name);
  else if (kind == IXA_TYPE_FUNCTION && e->closure.v.p)
    run(e, name, (property_node)io_node);
  else
    ixa_log_error(kModule, "%s function[%s] unknown type[%s]", kExport, name,
                  ixa_variant_get_debug_string(&e->closure));
  ixa_layer_select(saved);
  // IXA_OK means the name was registered: it is also returned when the function was refused and
  // only logged.
  return IXA_OK;
}
