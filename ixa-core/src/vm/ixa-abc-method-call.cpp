// Method calls of the newer dialect: closures, the fields a call sets on
// its execution state, argument binding with optional defaults and the
// arguments or rest array, synchronous calls and queued calls.
#include <string.h>

#include "ixa-abc-method.h"
#include "ixa-abc-names.h"
#include "ixa-abc-vm.h"
#include "ixa-array.h"
#include "ixa-error.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Prepares an execution state from a closure and either runs it at once or leaves it queued. Both
// paths set the body data first and bind arguments second, because a count mismatch is reported
// from the method, block and name held in the state. A closure's method field has two meanings,
// chosen by its nested flag: the code block itself, or the execution state that defined the
// closure and leads to the block. States and closures share that defining state, so each holder
// takes and gives up its own share.
static const char kModule[] = "ixa-abc-method";

enum {
  kScriptObject = 157,
  kArgumentMismatch = -1063,
  kDefaultUndefined = 0,
  kDefaultString = 1,
  kDefaultInteger = 3,
  kDefaultDouble = 6,
  kDefaultFalse = 10,
  kDefaultTrue = 11,
  kDefaultNull = 12,
  kQueuedFlags = 7
};

// Without a defining state the closure points at the block; with one it points at that state and
// is flagged nested. The state is shared only once the closure exists, so a failed allocation
// leaves no extra share behind.
ixa_closure *ixa_abc_closure_new(int32_t method, const ixa_abc_block *block, ixa_object *owner,
                                 ixa_exec_state *defining) {
  if (!defining) return ixa_closure_new(method, owner, const_cast<ixa_abc_block *>(block), 0);
  ixa_closure *c = ixa_closure_new(method, owner, defining, IXA_CLOSURE_NESTED);
  if (c) ixa_object_object_share(&defining->header, defining->header.type);
  return c;
}

// The flag must be tested before the field is cast, since reading an execution state as a block
// would give garbage.
const ixa_abc_block *ixa_abc_closure_block(const ixa_closure *c) {
  if (c->flags & IXA_CLOSURE_NESTED) return ((const ixa_exec_state *)c->method)->abc.block;
  return (const ixa_abc_block *)c->method;
}

int32_t ixa_abc_closure_release(void *closure) {
  ixa_closure_release((ixa_closure *)closure);
  return 1;
}

// No share is added, so the variant takes over the caller's hold on the closure.
void ixa_abc_closure_to_variant(ixa_variant *v, ixa_closure *closure) {
  variant_object_free(v);
  v->tag = IXA_TAG_OBJECT;
  v->sub = IXA_TYPE_FUNCTION;
  v->v.p = closure;
}

static ixa_play_work *current_root(void) {
  ixa_movie_work *layer = ixa_layer_current();
  return layer ? layer->roots : nullptr;
}

static bool is_object_value(const ixa_variant *v) {
  return v && (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT);
}

// A script object receiver selects the current root before the closure is looked at, so a closure
// without a receiver is no error in that case. Otherwise a display object that the closure belongs
// to becomes the owner, and anything else falls back to the root. The result is null when there is
// no current layer.
static ixa_play_work *owner_of(const ixa_variant *receiver, const ixa_closure *closure, int32_t kind) {
  if (is_object_value(receiver) && receiver->sub == kScriptObject) return current_root();
  if (!closure->receiver) {
    ixa_log_error(kModule, "ixa_set_abc_method_body_data manager is NULL %d[%s]", kind,
                  receiver ? ixa_variant_get_debug_string(receiver) : "null");
    return current_root();
  }
  if (ixa_type_is_display(closure->receiver->type)) return (ixa_play_work *)closure->receiver;
  return current_root();
}

// Can be called on a state that was set up before: the old this value and defining state are
// released first. The receiver must therefore not point at the state's own this value, which is
// freed before the copy.
void ixa_set_abc_method_body_data(ixa_exec_state *state, const ixa_variant *receiver,
                                  const ixa_closure *closure, int32_t position, int32_t kind) {
  const ixa_abc_block *block = ixa_abc_closure_block(closure);
  state->flags |= IXA_EXEC_AS3;
  state->abc.method = closure->method_number;
  state->abc.block = block;
  state->data = block ? block->data : nullptr;
  state->abc.position = position;
  state->kind = (uint8_t)kind;
  variant_object_free(&state->this_value);
  if (receiver) ixa_variant_copy(&state->this_value, const_cast<ixa_variant *>(receiver), IXA_COPY_SHARE);
  state->owner = owner_of(receiver, closure, kind);
  if (state->abc.defining) ixa_object_delete(&state->abc.defining->header);
  state->abc.defining = nullptr;
  if (closure->flags & IXA_CLOSURE_NESTED) {
    state->abc.defining = (ixa_exec_state *)closure->method;
    // The state takes its own share of the defining state, so it does not rely on the closure
    // staying alive.
    ixa_object_object_share(&state->abc.defining->header, state->abc.defining->header.type);
  }
}

const char *ixa_abc_method_description(const ixa_abc_block *, int32_t method, char *buffer,
                                       int32_t size) {
  std_snprintf(buffer, size, "function#%d", method);
  return buffer;
}

// Prefers the name text given by the caller, then a built-in name by id, and last the function
// number. The last form is written into the buffer, so the result must not outlive it.
static const char *call_description(const ixa_exec_state *state, char *buffer, int32_t size) {
  if (state->abc.name_text) return state->abc.name_text;
  const char *text = state->abc.name_id ? ixa_builtin_name_get(state->abc.name_id) : nullptr;
  return text ? text : ixa_abc_method_description(state->abc.block, state->abc.method, buffer, size);
}

static void set_default(const ixa_abc_block *block, ixa_variant *v, int32_t kind, int32_t index) {
  switch (kind) {
    // Leaves the parameter as bind zeroed it. A string index that cannot be resolved has the same
    // effect.
    case kDefaultUndefined: return;
    case kDefaultString: {
      ixa_name_ref name;
      if (ixa_abc_get_string(block, index, &name)) ixa_variant_set_name_ref(v, &name);
      return;
    }
    case kDefaultInteger: return ixa_variant_set_integer(v, ixa_abc_pool_integer(block, index));
    case kDefaultDouble: return ixa_variant_set_double(v, ixa_abc_pool_double(block, index));
    case kDefaultFalse: return ixa_variant_set_boolean(v, 0);
    case kDefaultTrue: return ixa_variant_set_boolean(v, 1);
    case kDefaultNull: return ixa_variant_set_null(v);
  }
  ixa_abandon(kModule, "unknown option kind(%d) to set default value.", kind);
}

// Defaults belong to the last parameters. With 4 parameters and 2 options, first is 2; a call with
// 3 arguments fills only parameter 3, from the second kind and the second two-byte pool index.
static void fill_defaults(const ixa_abc_block *block, const uint8_t *info, ixa_variant *argv,
                          int32_t params, int32_t given) {
  const uint8_t *values, *kinds;
  int32_t options = ixa_abc_method_options(block, info, &values, &kinds);
  int32_t first = params - options;
  for (int32_t p = given > first ? given : first; p < params; p++) {
    if (p - first < 0) continue;
    set_default(block, &argv[p], kinds[p - first], (int32_t)ixa_abc_u16(values + 2 * (p - first)));
  }
}

// The arguments or rest array: the last `count` arguments, with the
// method as its hidden "callee".
static int32_t build_arguments(ixa_exec_state *state, const ixa_closure *closure,
                               const ixa_native_call *call, int32_t from) {
  // For a rest array `from` is the parameter count: 5 arguments to a method with 2 parameters give
  // 3 elements, and 1 argument gives an empty array instead of a negative size.
  int32_t count = (call ? call->argc : 0) - from;
  if (count < 0) count = 0;
  ixa_object *array = ixa_array_new(count);
  if (!array) {
    ixa_log_error(kModule, "%s arguments array of %d not made", "ixa_abc_method_bind_arguments", count);
    return IXA_SCRIPT_ABANDONED;
  }
  for (int32_t i = 0; i < count; i++) ixa_array_set_element(array, i, ixa_native_call_arg(call, from + i));
  ixa_array_set_callee(array, const_cast<ixa_closure *>(closure));
  variant_object_free(&state->abc.arguments);
  state->abc.arguments.tag = IXA_TAG_OBJECT;
  state->abc.arguments.sub = array->type;
  // The state takes over the new array without adding a share.
  state->abc.arguments.v.p = array;
  return 0;
}

static void release_arguments(ixa_abc_call *abc) {
  for (int32_t i = 0; i < abc->argc; i++) variant_object_free(&abc->argv[i]);
  ixa_free(abc->argv);
  abc->argv = nullptr;
  abc->argc = 0;
}

// The count is checked before the old arguments are released, so a mismatch leaves the state's
// earlier arguments in place. A method without info has no parameters and refuses any argument.
int32_t ixa_abc_method_bind_arguments(ixa_exec_state *state, const ixa_closure *closure,
                                      const ixa_native_call *call) {
  const ixa_abc_block *block = ixa_abc_closure_block(closure);
  const uint8_t *info = block ? ixa_abc_method_info(block, closure->method_number) : nullptr;
  int32_t params = info ? ixa_abc_method_param_count(block, info) : 0;
  int32_t flags = info ? info[1] : 0;
  const uint8_t *values, *kinds;
  int32_t options = info ? ixa_abc_method_options(block, info, &values, &kinds) : 0;
  int32_t given = call ? call->argc : 0;
  bool rest = flags & IXA_ABC_METHOD_NEEDS_REST;
  // With 3 parameters and 1 option, 2 or 3 arguments pass and 1 or 4 fail; a rest method has no
  // upper limit. The message gives the smallest accepted count, here 2, even when too many were
  // passed.
  if ((!rest && params < given) || given < params - options) {
    char buffer[64], text[256];
    std_snprintf(text, sizeof text, "Error #%d: Argument count mismatch on %s. Expected %d, got %d.", 1063,
             call_description(state, buffer, sizeof buffer), params - options, given);
    ixa_error_set_pending(text);
    return kArgumentMismatch;
  }
  release_arguments(&state->abc);
  if (params > 0) {
    state->abc.argv = (ixa_variant *)ixa_alloc(params * (int32_t)sizeof(ixa_variant));
    // Parameters that get neither an argument nor a default keep this zeroed value, and the copies
    // below need a defined target.
    memset(state->abc.argv, 0, params * sizeof(ixa_variant));
    state->abc.argc = params;
  }
  for (int32_t i = 0; i < params && i < given; i++)
    ixa_variant_copy(&state->abc.argv[i], ixa_native_call_arg(call, i), IXA_COPY_SHARE);
  if (info) fill_defaults(block, info, state->abc.argv, params, given);
  // The rest array starts after the named parameters, the arguments array at 0. If both flags are
  // set, the rest form is built.
  if (flags & (IXA_ABC_METHOD_NEEDS_ARGUMENTS | IXA_ABC_METHOD_NEEDS_REST))
    return build_arguments(state, closure, call, rest ? params : 0);
  return 0;
}

// Runs the method with no arguments and drops its result, so callers see only the status. A method
// with required parameters fails in binding with -1063 and is not run.
int32_t ixa_abc_method_call(const ixa_variant *receiver, const ixa_closure *closure,
                            void *class_object, int32_t position, int32_t kind,
                            const ixa_name_ref *name) {
  ixa_exec_state *state = ixa_function_object_new();
  if (!state) {
    ixa_log_error(kModule, "%s no state for method %d", "ixa_abc_method_call", closure->method_number);
    return IXA_SCRIPT_ABANDONED;
  }
  ixa_set_abc_method_body_data(state, receiver, closure, position, kind);
  state->abc.class_object = class_object;
  if (name) {
    // Only the pointer is stored, so the text has to last as long as the state uses it.
    state->abc.name_text = name->text;
    state->abc.name_id = name->id;
  }
  ixa_variant result = {};
  int32_t status = ixa_abc_method_bind_arguments(state, closure, nullptr);
  if (status == 0) status = ixa_exec_state_run(&result, receiver, state);
  variant_object_free(&result);
  // Gives up this function's hold on both the success and failure paths; a nested closure made
  // during the run holds its own share of the state.
  ixa_object_delete(&state->header);
  return status;
}

// Returns without running the method, or gives null if no state could be pushed. The low three
// bits are set whatever the priority, so 8 is passed on as 15.
ixa_exec_state *ixa_abc_method_queue(ixa_play_work *work, const ixa_closure *closure, int32_t position,
                                     int32_t kind, int32_t priority) {
  ixa_exec_state *state = ixa_exec_state_push(priority | kQueuedFlags);
  if (!state) return nullptr;
  ixa_variant receiver = {};
  ixa_variant_set_pointer(&receiver, work, IXA_TYPE_MOVIECLIP);
  ixa_set_abc_method_body_data(state, &receiver, closure, position, kind);
  // A frame script is stale once its clip left the frame it was queued on.
  if (work) state->frame = (uint16_t)ixa_exec_owner()->current_frame(work);
  ixa_abc_method_bind_arguments(state, closure, nullptr);
  return state;
}
