// Member stores of the newer dialect: elements of lists, the class's
// handler, the generic member model; the setproperty, initproperty and
// setsuper opcodes over it.
#include "ixa-abc-member.h"
#include "ixa-abc-native.h"
#include "ixa-abc-ops.h"
#include "ixa-array.h"
#include "ixa-log.h"
#include "ixa-mouse.h"
#include "ixa-number.h"
#include "ixa-play-work.h"

// Stores a value into a member for three opcodes that differ only in their super and init flags.
// ixa_abc_setproperty resolves the name, takes value and receiver off the stack, and either stores
// into a list by index or builds a native call that is passed on by the receiver's kind. Status -4
// means the store failed; it becomes 0 at the end so that the script runs on, while other statuses
// go to ixa_abc_member_status.
static const char kModule[] = "ixa-abc";

enum { kMouse = 306, kIxalib3 = 347 };

static const char *debug(const ixa_variant *v) { return ixa_variant_get_debug_string(v); }

// Returning -4 lets the caller treat an unknown receiver like any other failed store.
static int32_t unknown_work(const ixa_variant *value, const ixa_native_call *call) {
  ixa_log_error(kModule, "unknown work type(%s) to ABC setproperty[%#x:%s]", debug(value), call->name_id,
                ixa_native_call_member(call));
  return -4;
}

static int32_t store_members(ixa_object *o, ixa_native_call *call) {
  // In a store call->result holds the value to be written, not room for an answer.
  ixa_property_request r = {ixa_abc_call_key(call), 0, call->result, nullptr};
  return ixa_object_abc_setproperty(o, &r);
}

static int32_t store_display(const ixa_variant *value, ixa_native_call *call) {
  ixa_property_request r = {ixa_abc_call_key(call), 0, call->result, nullptr};
  // Any failure of the display store is folded into -4, so other codes do not get out.
  return ixa_play_work_set_member((ixa_play_work *)value->v.p, value->sub, &r) == 0 ? 0 : -4;
}

static int32_t store_record(const ixa_variant *value, ixa_native_call *call) {
  int32_t id = value->sub;
  int32_t status = ixa_abc_native_set(id, value->v.p, call);
  // The native handler goes first. Only its -4 leads on to the generic members, and only for
  // classes in the object work set; success or another status is final.
  if (status != -4 || !ixa_abc_object_work_set(id)) return status;
  return store_members((ixa_object *)value->v.p, call);
}

static int32_t store_on_class(const ixa_variant *value, ixa_native_call *call) {
  switch (value->sub) {
    case kIxalib3:
      return ixa_ixalib3_set(call);
    case kMouse:
      return ixa_mouse_static_set(call);
    // These classes refuse the store without the unknown work message.
    case 318: case 322: case 352:
      return -4;
  }
  return unknown_work(value, call);
}

static int32_t store_on_object(const ixa_variant *value, ixa_native_call *call) {
  int32_t id = value->sub;
  // Class values come before the null test because their handler is chosen by sub alone.
  if (id >= IXA_CLASS_OBJECT && id <= IXA_CLASS_GLOBAL) return store_on_class(value, call);
  // Everything below uses v.p, so null has to be dealt with here.
  if (!value->v.p) return ixa_abc_null_reference(id, call);
  if (ixa_type_is_display(id)) return store_display(value, call);
  if (id == IXA_TYPE_SCRIPT) return ixa_abc_script_set_trait((ixa_object *)value->v.p, call);
  if (ixa_abc_native_class_known(id) || ixa_abc_object_work_set(id)) return store_record(value, call);
  return unknown_work(value, call);
}

int32_t ixa_abc_setproperty_on(const ixa_variant *value, ixa_native_call *call, bool init, bool attribute) {
  // The flags are added, not assigned, so IXA_CALL_SUPER set by the caller survives.
  call->name_flags |= (uint8_t)((init ? IXA_CALL_INIT : 0) | (attribute ? IXA_CALL_ATTRIBUTE : 0));
  int32_t status;
  // Undefined and numbers have no members to store to and count as a null reference with class 0.
  if (value->tag == IXA_TAG_UNDEFINED || ixa_abc_is_number_value(value)) status = ixa_abc_null_reference(0, call);
  else if (ixa_abc_is_object_value(value)) status = store_on_object(value, call);
  else status = unknown_work(value, call);
  // Only a real object has its failed store reported here.
  if (status == -4 && ixa_abc_is_object_value(value) && value->v.p)
    ixa_report_member_error(ixa_variant_type_name(value->tag, value->sub), ixa_native_call_member(call),
                            call->name_id, false);
  return status;
}

static int32_t store_element(const ixa_variant *object, int32_t index, ixa_variant *v) {
  auto *list = (ixa_object *)object->v.p;
  // Any list that is not a Vector is handled as an Array.
  return list->type == IXA_TYPE_VECTOR ? ixa_vector_set_element(list, index, v) : ixa_array_set_element(list, index, v);
}

// A class base value stands for the running method's receiver when that is
// an object.
static const ixa_variant *receiver_of(ixa_abc_frame *f, const ixa_variant *object) {
  if (object->tag != IXA_TAG_CLASS_BASE || !f->receiver) return object;
  // With a null or non-object receiver the class base value itself stays the target.
  return ixa_abc_is_object_value(f->receiver) && f->receiver->v.p ? f->receiver : object;
}

int32_t ixa_abc_setproperty(ixa_abc_frame *f, int32_t multiname, int32_t super_flag, bool init) {
  ixa_abc_name name;
  ixa_abc_name_resolve(f, multiname, 1, &name);
  // The value is on top, then the name's run-time parts, then the object. With one part they are
  // at depths 0, 1 and 2, and three values are popped at the end.
  ixa_variant *object = ixa_abc_top(f, name.parts + 1);
  if (!object) return ixa_abc_name_release(&name), 0;
  ixa_variant value = {};
  // The value now belongs to this function, which must free it after the store on either path.
  ixa_variant_move(&value, ixa_value_stack_at(&f->operands, 0));
  // An unusable name is only logged; the store is still tried.
  if (name.unusable) {
    char where[128];
    ixa_abc_method_description(f->block, f->state ? f->state->abc.method : 0, where, sizeof where);
    ixa_log_error(kModule, "ActionSetMember member is [%s] in [%s]", ixa_abc_name_text(&name), where);
  }
  const ixa_variant *target = receiver_of(f, object);
  int32_t status, index;
  // An element index takes the short way into the list, with no native call and no init or super
  // flags.
  if (ixa_abc_element_index(&name, target, &index)) {
    status = store_element(target, index, &value);
    if (status == -4) status = 0;  // reported by the list
  } else {
    ixa_native_call call;
    ixa_abc_name_call(&name, f, &value, &call);
    if (super_flag) {
      call.name_flags |= IXA_CALL_SUPER;
      ixa_abc_get_class_from_method_id(target, f->block, f->state ? f->state->abc.method : 0);
    }
    status = ixa_abc_setproperty_on(target, &call, init, name.attribute);
    if (status == -4) status = 0;  // reported as a failed store
  }
  variant_object_free(&value);
  // The target may point into the operand stack, so the pop has to wait until the store is done.
  ixa_abc_pop(f, name.parts + 2);
  ixa_abc_name_release(&name);
  return status;
}

void ixa_abcop_setproperty(ixa_abc_frame *f) {
  int32_t multiname = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_member_status(f, ixa_abc_setproperty(f, multiname, 0, false));
}

void ixa_abcop_initproperty(ixa_abc_frame *f) {
  int32_t multiname = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_member_status(f, ixa_abc_setproperty(f, multiname, 0, true));
}

void ixa_abcop_setsuper(ixa_abc_frame *f) {
  int32_t multiname = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_member_status(f, ixa_abc_setproperty(f, multiname, 1, false));
}
