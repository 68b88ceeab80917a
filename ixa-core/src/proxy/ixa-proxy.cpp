// Proxy objects forward what their own members do not settle to the
// methods a script subclass gives them, with the member's name first.
#include "ixa-proxy.h"

#include <vector>

#include "ixa-abc-vm.h"
#include "ixa-error.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Reads and writes try the object's own members first, while a call goes straight to the script
// method. All three end in one routine, which looks the method up by name on the object, builds a
// temporary argument stack and hands back the status of the call. A method that cannot be found
// becomes a pending script error and a negative status.
enum {
  kNoGetProperty = 2088,
  kNoSetProperty = 2089,
  kNoCallProperty = 2090,
  kMessageSize = 128,
  kFunctionCall = 0
};

ixa_object *ixa_proxy_create(void) {
  ixa_object *o = ixa_object_new(IXA_TYPE_PROXY);
  if (o) o->object_flags &= (uint16_t)~IXA_OBJ_DYNAMIC;
  return o;
}

static ixa_name_key key_of(const ixa_native_call *access) { return ixa_name_key{access->name, access->name_id, 0}; }

// The status is the negated message number, so 2088 gives -2088. Any old value in the result is
// released, so the caller cannot take it for an answer.
static int32_t missing(const char *method, int32_t id, ixa_variant *result) {
  char text[kMessageSize];
  std_snprintf(text, sizeof text,
               "Error #%d: The Proxy class does not implement %s. It must be overridden by a subclass.", id, method);
  ixa_error_set_pending(text);
  if (result) variant_object_free(result);
  return -id;
}

// Also requires a non-null pointer, which lets the caller use it without a further test.
static bool is_function(const ixa_variant *v) {
  return (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && v->sub == IXA_TYPE_FUNCTION && v->v.p;
}

// The member's name as the first argument.
static void push_name(ixa_value_stack *stack, const ixa_native_call *access) {
  ixa_value_stack_push(stack, 1);
  ixa_variant *name = ixa_value_stack_at(stack, 0);
  if (access->name_id >= IXA_NAME_FIRST && !access->name) ixa_variant_set_const_string(name, access->name_id);
  else ixa_variant_set_text(name, ixa_native_call_member(access));
}

// Runs the proxy's method `method` with the name and the values of `extra`
// (copied in order); its answer into `result`. -id when it is missing, 0
// without effect when it is not a function.
static int32_t forward(ixa_object *proxy, const char *method, int32_t id, const ixa_native_call *access,
                       const ixa_variant *const *extra, int32_t extra_count, ixa_variant *result) {
  ixa_name_key key = ixa_builtin_name_key(method);
  ixa_variant function = {};
  if (!ixa_object_read_value(proxy, &key, &function, nullptr)) return missing(method, id, result);
  int32_t status = 0;
  if (is_function(&function)) {
    ixa_value_stack args;
    ixa_value_stack_init(&args, 0);
    push_name(&args, access);
    for (int32_t i = 0; i < extra_count; i++) {
      // Index 0 is the slot just pushed, so the values follow the name in order: a write ends with
      // a count of 2, name then value.
      ixa_value_stack_push(&args, 1);
      ixa_variant_copy(ixa_value_stack_at(&args, 0), const_cast<ixa_variant *>(extra[i]), IXA_COPY_SHARE);
    }
    ixa_variant self = {};
    ixa_variant_set_pointer(&self, proxy, IXA_TYPE_PROXY);
    ixa_native_call call = ixa_native_call_over_stack(nullptr, &args, args.count, result);
    // Cleared only after the arguments have been copied.
    variant_object_free(result);
    status = ixa_object_call_function(function.v.p, &self, &call, kFunctionCall);
    ixa_value_stack_release(&args);
  }
  // The method's value is held until the call has returned.
  variant_object_free(&function);
  return status;
}

int32_t ixa_proxy_get(ixa_object *proxy, ixa_native_call *access) {
  ixa_property_request r = {key_of(access), 0, nullptr, access->result};
  if (ixa_object_read_member(proxy, &r) == 0) return 0;
  // Tested after the own members, so the flag still lets those be read.
  if (access->name_flags & IXA_PROXY_NOT_FORWARDED) return -4;
  return forward(proxy, "getProperty", kNoGetProperty, access, nullptr, 0, access->result);
}

int32_t ixa_proxy_set(ixa_object *proxy, ixa_native_call *access) {
  ixa_name_key key = key_of(access);
  // Only a member that already exists is written directly; a new name goes to the script method.
  if (ixa_object_find_member(proxy, &key)) {
    ixa_property_request r = {key, 0, access->result, nullptr};
    return ixa_object_abc_setproperty(proxy, &r);
  }
  // Takes the method's return value, which is dropped, because the access's result holds the value
  // being written.
  ixa_variant answer = {};
  const ixa_variant *value = access->result;
  int32_t status = forward(proxy, "setProperty", kNoSetProperty, access, &value, 1, &answer);
  variant_object_free(&answer);
  return status;
}

int32_t ixa_proxy_call(ixa_object *proxy, ixa_native_call *call) {
  std::vector<const ixa_variant *> args;
  // The list borrows pointers from the call. A null argument is left out, and later ones move up a
  // place.
  for (int32_t i = 0; i < call->argc; i++)
    if (const ixa_variant *a = ixa_native_call_arg(call, i)) args.push_back(a);
  return forward(proxy, "callProperty", kNoCallProperty, call, args.data(), (int32_t)args.size(), call->result);
}
