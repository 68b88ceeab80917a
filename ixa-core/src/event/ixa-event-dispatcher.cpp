// EventDispatcher: the listener methods every dispatcher answers by name
// id, and the constructor with the object a dispatcher stands for.
#include "ixa-class-table.h"
#include "ixa-event-listener.h"
#include "ixa-event.h"
#include "ixa-play-work.h"
#include "ixa-script.h"

// Routes a script call by its name to one of five listener operations, and constructs dispatcher
// objects. The router checks arguments and leaves the lists to the listener functions; for adding,
// removing and querying, the type argument first becomes a name key in a local buffer. Missing
// arguments read as undefined, and a wrong count is reported without stopping the call. The router
// answers -4 for a name it does not handle, and nothing is kept here between calls.
static const char kArgcName[] = "eventDispatcher";

static const int32_t kEventClassNumber = (int32_t)IXA_EVENT_CLASS_EVENT + (int32_t)IXA_CLASS_OFFSET;

// The type and null tests matter because the listener code casts this pointer to a closure without
// checking it again.
static bool is_function(const ixa_variant *v) {
  return v && (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && v->sub == IXA_TYPE_FUNCTION && v->v.p;
}

static bool is_type_name(const ixa_variant *v) { return v && v->tag == IXA_TAG_CONST_STRING; }

static ixa_object *event_of(const ixa_variant *v) {
  if (!v || (v->tag != IXA_TAG_POINTER && v->tag != IXA_TAG_OBJECT) || !v->v.p) return nullptr;
  auto *o = (ixa_object *)v->v.p;
  return ixa_built_in_class_is_a(kEventClassNumber, o->class_index) ? o : nullptr;
}

// Reports only; callers carry on with whatever arguments there are.
static void check_argc(const ixa_native_call *call, int32_t fewest, int32_t most) {
  if (call->argc < fewest || call->argc > most) ixa_report_method_argc_of(kArgcName, call);
}

// Never returns null, so callers can test the tag at once; the shared undefined value is const and
// must stay unwritten.
static const ixa_variant *arg(const ixa_native_call *call, int32_t i) {
  static const ixa_variant undefined = {};
  const ixa_variant *v = ixa_native_call_arg(call, i);
  return v ? v : &undefined;
}

static void report_arg_class(ixa_object *object, const ixa_native_call *call, const char *argument,
                             const char *expected, const ixa_variant *value) {
  ixa_report_member_arg_class(ixa_class_text(object->class_index), ixa_native_call_member(call), argument,
                              expected, value);
}

// The capture, priority and weak-reference arguments are accepted unread.
static int32_t add_listener(ixa_object *object, ixa_native_call *call) {
  check_argc(call, 2, 5);
  const ixa_variant *listener = arg(call, 1);
  if (!is_function(listener)) {
    report_arg_class(object, call, "listener", "Function", listener);
    return 0;
  }
  // The key may point into this buffer, so the buffer has to live until the add call returns.
  alignas(4) char buffer[64];
  ixa_name_key type = ixa_event_type_key(arg(call, 0), buffer);
  // Capture is passed as false here, on removal and in queries, so a listener added with capture
  // set is still found by a removal without it.
  ixa_event_listener_add(object, &type, listener, false);
  return 0;
}

// Types made at run time (non-constant strings) remove nothing.
static int32_t remove_listener(ixa_object *object, ixa_native_call *call) {
  check_argc(call, 2, 3);
  const ixa_variant *type = arg(call, 0), *listener = arg(call, 1);
  // Unlike adding, a removal with a missing or unsuitable argument does nothing and reports
  // nothing.
  if (!is_type_name(type) || !is_function(listener)) return 0;
  alignas(4) char buffer[64];
  ixa_name_key key = ixa_event_type_key(type, buffer);
  ixa_event_listener_remove(object, &key, listener, false, true);
  return 0;
}

static int32_t dispatch_event(ixa_object *object, ixa_native_call *call) {
  check_argc(call, 1, 1);
  // Set before the dispatch, which overwrites the result only when a listener ends in a script
  // error.
  ixa_variant_set_boolean(call->result, 1);
  const ixa_variant *value = arg(call, 0);
  ixa_object *event = event_of(value);
  if (!event) {
    report_arg_class(object, call, "event", "Event", value);
    return -18;
  }
  return ixa_event_dispatch_at(object, call->result, event);
}

// Asks the removal function with no listener and removal off: any live entry then counts as a
// match, and 0 means one was found.
static bool has_listener(ixa_object *object, const ixa_variant *type) {
  if (!is_type_name(type)) return false;
  alignas(4) char buffer[64];
  ixa_name_key key = ixa_event_type_key(type, buffer);
  return ixa_event_listener_remove(object, &key, nullptr, false, false) == 0;
}

// Up the display ancestors; above the top of a tree on the stage the
// Stage answers for itself.
static bool will_trigger(ixa_object *object, const ixa_variant *type) {
  // The object itself is asked first, then one parent per pass; an object that is not a display
  // object ends the climb after its own check.
  for (ixa_object *o = object; !has_listener(o, type);) {
    if (!ixa_type_is_display(o->type)) return false;
    ixa_play_work *parent = ((ixa_play_work *)o)->parent;
    if (!parent) {
      ixa_object *stage = ixa_event_stage_above((ixa_play_work *)o);
      return stage && has_listener(stage, type);
    }
    o = &parent->header;
  }
  return true;
}

int32_t ixa_event_dispatcher_method(ixa_object *object, ixa_native_call *call) {
  if (ixa_native_call_named(call, "addEventListener")) return add_listener(object, call);
  if (ixa_native_call_named(call, "removeEventListener")) return remove_listener(object, call);
  if (ixa_native_call_named(call, "dispatchEvent")) return dispatch_event(object, call);
  if (ixa_native_call_named(call, "hasEventListener")) {
    check_argc(call, 1, 1);
    ixa_variant_set_boolean(call->result, has_listener(object, arg(call, 0)));
    return 0;
  }
  if (ixa_native_call_named(call, "willTrigger")) {
    check_argc(call, 1, 1);
    ixa_variant_set_boolean(call->result, will_trigger(object, arg(call, 0)));
    return 0;
  }
  return -4;
}

int32_t ixa_event_dispatcher_new(ixa_native_call *call) {
  static const char kName[] = "EventDispatcher";
  if (call->argc > 1) ixa_report_new_argc(kName, call->argc);
  ixa_object *dispatcher = ixa_object_new(IXA_TYPE_EVENT_DISPATCHER);
  if (!dispatcher) return -18;
  // The old result is released before its fields are overwritten with the new object.
  variant_object_free(call->result);
  call->result->tag = IXA_TAG_OBJECT;
  call->result->sub = dispatcher->type;
  call->result->v.p = dispatcher;
  if (call->argc < 1) return 0;
  const ixa_variant *target = arg(call, 0);
  auto *made_for = (ixa_object *)ixa_variant_get_object(target);
  if (!made_for) {
    ixa_report_construct_arg_class(kName, "target", "Object", target);
    // An unsuitable target is reported, yet the new dispatcher is still returned, without the
    // target slot.
    return 0;
  }
  // The slot gets a reference of its own, apart from the argument's.
  ixa_object_object_share(made_for, made_for->type);
  ixa_object_key_set_object(dispatcher, IXA_EVENT_DISPATCHER_TARGET_SLOT, made_for);
  return 0;
}
