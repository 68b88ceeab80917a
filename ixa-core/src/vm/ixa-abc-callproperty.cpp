// Member calls of the newer dialect: by the receiver's type and class id
// to the class's method switch, a script function stored as a member, the
// static methods of built-in classes or the global functions; the
// callproperty, callproplex, callpropvoid and callsuper opcodes over it.
#include "ixa-abc-member.h"
#include "ixa-abc-names.h"
#include "ixa-abc-native.h"
#include "ixa-abc-ops.h"
#include "ixa-bytearray.h"
#include "ixa-clip-methods.h"
#include "ixa-date.h"
#include "ixa-display-methods.h"
#include "ixa-emanager.h"
#include "ixa-error.h"
#include "ixa-event.h"
#include "ixa-geom.h"
#include "ixa-ixalib.h"
#include "ixa-library-call.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-motion.h"
#include "ixa-mouse.h"
#include "ixa-number.h"
#include "ixa-play-work.h"
#include "ixa-proxy.h"
#include "ixa-script-status.h"
#include "ixa-shared-object.h"
#include "ixa-string-class.h"
#include "ixa-text-field.h"
#include "ixa-tween.h"
#include "ixa-voror.h"
#include "ixa-xmlctrl.h"
#include "kzm-printf.h"

// Dispatches a member call in two stages: ixa_abc_callproperty resolves the name and finds the
// receiver on the operand stack, then ixa_abc_callproperty_on picks a handler by the receiver's
// tag and after that by its sub id. The handlers share one ixa_native_call, which carries the
// name, the arguments still on the stack and the result slot. A handler answers -4 for a member it
// does not have, which lets the next candidate try; another status ends the search. The stack is
// popped only after the handler has returned, and the result then takes the receiver's place or is
// dropped.
static const char kModule[] = "ixa-abc";

enum { kNotFunction = -1006, kFunctionCall = 0 };

static const char *debug(const ixa_variant *v) { return ixa_variant_get_debug_string(v); }

static bool is_closure(const ixa_variant *v) {
  return ixa_abc_is_object_value(v) && v->sub == IXA_TYPE_FUNCTION && v->v.p;
}

// A script function stored as a member of the receiver runs with it as
// `this`; another stored value is not a function.
static int32_t call_member_function(ixa_object *o, const ixa_variant *receiver, ixa_native_call *call) {
  ixa_variant function = {};
  ixa_property_request r = {ixa_abc_call_key(call), 0, nullptr, &function};
  if (ixa_object_abc_getproperty(o, &r) != 0) return -4;
  int32_t status;
  if (is_closure(&function)) {
    try {
      status = ixa_abc_invoke_method((const ixa_closure *)function.v.p, const_cast<ixa_variant *>(receiver), nullptr,
                                     call->stack, call->argc, kFunctionCall, call->result);
    } catch (const ixa_abandoned &) {
      // The throw skips the free at the end of the function, so the fetched function value is
      // released here before the abandon goes on.
      variant_object_free(&function);
      throw;
    }
  } else {
    ixa_name_key key = ixa_abc_call_key(call);
    ixa_error_text_not_function(&function, &key);
    // This differs from -4 on purpose of the search: a member that exists but holds, say, a number
    // ends the call here, and generic_call is not tried for it.
    status = kNotFunction;
  }
  variant_object_free(&function);
  return status;
}

static int32_t call_display(const ixa_variant *value, ixa_native_call *call) {
  auto *w = (ixa_play_work *)value->v.p;
  int32_t status = -4;
  if (value->sub == IXA_TYPE_MOVIECLIP) status = ixa_clip_call_method(w, call);
  else if (value->sub == 128) status = ixa_text_call_method(w, call);
  else if (value->sub == IXA_TYPE_LOADER) status = ixa_loader_method(w, call);
  // A class without a handler above still has the initial -4 and goes straight to the inherited
  // methods. Native methods are tried before a script function stored under the same name.
  if (status == -4) status = ixa_display_call_inherited(w, value->sub, call);
  return status == -4 ? call_member_function(&w->header, value, call) : status;
}

static int32_t call_record(const ixa_variant *value, ixa_native_call *call) {
  int32_t id = value->sub;
  auto *o = (ixa_object *)value->v.p;
  // The casts behind ixa_abc_native_call rely on the id, so for ids up to IXA_LAST_OBJECT_WORK the
  // object's own type must agree with it. Higher ids are not compared, and their type field is not
  // read.
  if (id <= IXA_LAST_OBJECT_WORK && o->type != id) {
    ixa_log_error(kModule, "ABC callproperty[%s] at [%p:%s] work error.", ixa_native_call_member(call), value->v.p,
                  debug(value));
    return -4;
  }
  int32_t status = ixa_abc_native_call(id, value->v.p, call);
  // Stored members are looked up only for classes with an object work entry and for the proxy; for
  // the rest the native answer is final, even when it is -4.
  if (status != -4 || (!ixa_abc_object_work_get(id) && id != IXA_TYPE_PROXY)) return status;
  status = call_member_function(o, value, call);
  // Forwarding by the proxy comes last. A stored member that is not a function gives -1006, not
  // -4, and so also keeps the call from being forwarded.
  return status == -4 && id == IXA_TYPE_PROXY ? ixa_proxy_call(o, call) : status;
}

static int32_t call_on_object(const ixa_variant *value, const ixa_abc_block *block, ixa_native_call *call,
                              int32_t multiname, int32_t name_index) {
  int32_t id = value->sub;
  if (id == IXA_CLASS_GLOBAL) return ixa_abc_call_global(call, block, multiname, name_index);
  // Class values are sorted out before the null test because they can carry a null pointer, as the
  // untyped Vector class made by ixa_abc_applytype does.
  if (id >= IXA_CLASS_OBJECT && id <= IXA_CLASS_LAST_VALUE) return ixa_abc_call_static(id, call);
  if (!value->v.p) {
    ixa_log_error(kModule, "ABC callproperty[%s] object is NULL.", ixa_native_call_member(call));
    // A null receiver counts as handled: the result stays empty, generic_call is not asked and the
    // script goes on. An undefined receiver goes to ixa_abc_null_reference instead.
    return 0;
  }
  if (ixa_type_is_display(id)) return call_display(value, call);
  if (id == IXA_TYPE_SCRIPT) return ixa_abc_script_call_trait((ixa_object *)value->v.p, call);
  if (id == IXA_TYPE_FUNCTION) return ixa_abc_function_method(value, call);
  if (ixa_abc_native_class_known(id) || ixa_abc_object_work_get(id)) return call_record(value, call);
  return -4;
}

static int32_t call_on_value(const ixa_variant *value, const ixa_abc_block *block, ixa_native_call *call,
                             int32_t multiname, int32_t name_index) {
  switch (value->tag) {
    case IXA_TAG_UNDEFINED:
      return ixa_abc_null_reference(0, call);
    case IXA_TAG_CLASS_BASE:
      return ixa_abc_call_global(call, block, multiname, name_index);
    case IXA_TAG_POINTER: case IXA_TAG_OBJECT:
      return call_on_object(value, block, call, multiname, name_index);
    case IXA_TAG_BUILTIN_METHOD: case IXA_TAG_BUILTIN_CLOSURE:
      return ixa_abc_function_method(value, call);
  }
  if (ixa_abc_is_string_value(value)) {
    // A string value without text is called as the empty string, so the method never gets a null
    // pointer.
    const char *text = ixa_variant_get_text(value);
    return ixa_string_method(text ? text : "", call);
  }
  if (ixa_abc_is_number_value(value)) return ixa_number_call(value, call);
  return -4;
}

// What every value answers when its class did not.
static bool generic_call(const ixa_variant *value, ixa_native_call *call) {
  if (ixa_native_call_named(call, "toString") || ixa_native_call_named(call, "toLocaleString")) {
    // The conversion runs on the copy in the result, so the receiver itself keeps its type.
    ixa_variant_copy(call->result, const_cast<ixa_variant *>(value), IXA_COPY_SHARE);
    ixa_abc_to_string(call->result);
    return true;
  }
  if (ixa_native_call_named(call, "valueOf")) {
    ixa_variant_value_of(value, call->result);
    return true;
  }
  return false;
}

int32_t ixa_abc_callproperty_on(const ixa_variant *value, const ixa_abc_block *block, ixa_native_call *call,
                                int32_t multiname, int32_t name_index, bool) {
  // Handlers may return 0 without writing a result, as the null receiver case does, so the slot
  // has to be empty before they run.
  variant_object_free(call->result);
  int32_t status = call_on_value(value, block, call, multiname, name_index);
  if (status != -4) return status;
  if (generic_call(value, call)) return 0;
  char what[128];
  std_snprintf(what, sizeof what, "callproperty[%s]", ixa_native_call_member(call));
  ixa_report_unknown_call_at(what, call->argc, debug(value));
  return -4;
}

// Class numbers in the range from IXA_CLASS_OBJECT to IXA_CLASS_LAST_VALUE; call_on_object passes
// the sub id of a class value here unchanged.
enum {
  kSharedObject = 173, kPoint = 176, kString = 178, kEvent = 188, kMatrix3D = 190, kVector3D = 196, kDate = 276,
  kAnimatorBase = 296, kMouse = 306, kExternalInterface = 318, kSecurity = 327, kZezev3 = 343, kAsdlib3 = 344,
  kXmlController3 = 345, kEManager3 = 346, kIxalib3 = 347, kVoraziv3 = 350, kMath = 351
};

static bool physics_class(int32_t number) {
  return number == 245 || number == 247 || number == 249 || number == 253 || number == 353 || number == 354;
}

// Policy files have no meaning for a player whose content comes only from
// the host, so the request is taken and nothing is fetched.
static int32_t security_static(ixa_native_call *call) {
  return ixa_native_call_named(call, "loadPolicyFile") ? 0 : -4;
}

int32_t ixa_abc_call_static(int32_t number, ixa_native_call *call) {
  // These names are turned away before the switch, so no class handler sees them and generic_call
  // answers for the class value itself.
  if (ixa_native_call_named(call, "toString") || ixa_native_call_named(call, "valueOf") ||
      ixa_native_call_named(call, "toLocaleString"))
    return -4;
  switch (number) {
    case kPoint: return ixa_geom_point_call_static(call);
    case kString: return ixa_string_static(call);
    // Subtracting IXA_CLASS_OFFSET turns the class number into the type id of its instances.
    case kEvent: return ixa_event_static_method(number - IXA_CLASS_OFFSET, call);
    case kMatrix3D: return ixa_geom_matrix3d_call_static(call);
    case kVector3D: return ixa_geom_vector3d_call_static(call);
    case kDate: return ixa_date_static(call);
    case kExternalInterface: return ixa_external_interface_static(call);
    case kAsdlib3: return ixa_asdlib_static(call);
    case kXmlController3: return ixa_xmlctrl_call(call);
    case kEManager3: return ixa_emanager_call(call);
    case kMath: return ixa_math_call(call);
    case kMouse: return ixa_mouse_static(call);
    case kAnimatorBase: return ixa_animator_static(call);
    case kSharedObject: return ixa_shared_object_call_static(call);
    case kSecurity: return security_static(call);
    case kZezev3: return ixa_voror_call(call);
    case kIxalib3: return ixa_ixalib_call(call);
    case kVoraziv3: return ixa_tween_static(call);
  }
  // Static calls on these classes succeed with an empty result, so neither the log line below nor
  // the unknown-call report is reached.
  if (physics_class(number)) return 0;
  ixa_log_error(kModule, "unknown owner type(%s) to callproperty[%s:%#x]", ixa_class_text(number),
                ixa_native_call_member(call), call->name_id);
  return -4;
}

int32_t ixa_abc_callproperty(ixa_abc_frame *f, int32_t multiname, int32_t argc, int32_t flags) {
  ixa_abc_name name;
  ixa_abc_name_resolve(f, multiname, argc, &name);
  // The receiver lies below the run-time name parts, and these lie below the arguments. With two
  // arguments and one name part, entries 0 and 1 are arguments, 2 is the name and 3 is the
  // receiver; popping 3 then leaves the receiver on top.
  ixa_variant *receiver = ixa_abc_top(f, argc + name.parts);
  if (!receiver) return ixa_abc_name_release(&name), 0;
  ixa_variant result = {};
  ixa_native_call call;
  ixa_abc_name_call(&name, f, &result, &call);
  call.argc = argc;
  if (flags & IXA_ABC_SUPER_CALL) {
    call.name_flags |= IXA_CALL_SUPER;
    ixa_abc_get_class_from_method_id(receiver, f->block, f->state ? f->state->abc.method : 0);
  }
  int32_t index = ixa_abc_multiname_name_index(f->block, multiname);
  int32_t status;
  try {
    status = ixa_abc_callproperty_on(receiver, f->block, &call, multiname, index, flags & IXA_ABC_KEEP_RESULT);
  } catch (const ixa_abandoned &) {
    // The result and the name are owned by this call, so both are released before the abandon
    // continues to unwind.
    variant_object_free(&result);
    ixa_abc_name_release(&name);
    throw;
  }
  ixa_abc_pop(f, argc + name.parts);
  // A thrown status keeps the result on the stack even for the void opcodes; otherwise a void call
  // also pops the receiver's slot, leaving nothing behind.
  if ((flags & IXA_ABC_KEEP_RESULT) || status == IXA_SCRIPT_THROWN)
    ixa_variant_move(ixa_value_stack_at(&f->operands, 0), &result);
  else
    ixa_abc_pop(f, 1);
  variant_object_free(&result);
  ixa_abc_name_release(&name);
  // An unknown method has already been reported, so -4 becomes 0 and the script continues with the
  // empty result.
  return status == -4 ? 0 : status;
}

// The flags of callproperty (46), callsuper (45), callproplex (51),
// callsupervoid (52) and callpropvoid (53).
static int32_t call_flags(int32_t op) {
  switch (op) {
    case 45: return IXA_ABC_KEEP_RESULT | IXA_ABC_SUPER_CALL;
    case 52: return IXA_ABC_SUPER_CALL;
    case 53: return 0;
  }
  // Opcodes 46 and 51 both end up here, so callproplex runs exactly like callproperty.
  return IXA_ABC_KEEP_RESULT;
}

void ixa_abcop_callproperty(ixa_abc_frame *f) {
  // The pc already stands behind the opcode byte, so the opcode must be fetched before the operand
  // reads move it further.
  int32_t op = f->pc[-1];
  int32_t multiname = ixa_abc_read_u30(f);
  int32_t argc = ixa_abc_read_u30(f);
  if (f->done) return;
  ixa_abc_member_status(f, ixa_abc_callproperty(f, multiname, argc, call_flags(op)));
}
