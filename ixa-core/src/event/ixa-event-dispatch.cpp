// Dispatch: an event to the listeners of one object, of a subtree or of an
// object and its display ancestors, and the player's events by number,
// called at once or queued as execution states. A list is held while it is
// walked, and its count is read again before every step, so listeners may
// add, remove or release what is being walked.
#include "ixa-abc-vm.h"
#include "ixa-error.h"
#include "ixa-event-listener.h"
#include "ixa-event.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-play-work.h"
#include "ixa-script-status.h"
#include "ixa-sprite.h"
#include "ixa-stage.h"
#include "ixa-str32.h"

static const char kModule[] = "ixa-event";

enum { kNoPosition = -1 };

static bool is_script_error(int32_t status) {
  return status == IXA_SCRIPT_THROWN || status == IXA_SCRIPT_ABANDONED ||
         (status >= IXA_SCRIPT_ERROR_FIRST && status <= IXA_SCRIPT_ERROR_LAST);
}

// `this` of a listener: the object its function is bound to, as a value
// that a state copying it holds with a count, display objects without.
static ixa_variant bound_receiver(const ixa_variant *listener) {
  ixa_object *bound = ((const ixa_closure *)listener->v.p)->receiver;
  ixa_variant v = {};
  ixa_variant_set_pointer(&v, bound, bound ? bound->type : 0);
  if (bound && !ixa_type_is_display(bound->type)) v.tag = IXA_TAG_OBJECT;
  return v;
}

// The argument list of a listener call: the event (one more reference), or
// nothing when no event could be made.
static void arguments_open(ixa_value_stack *stack, ixa_native_call *args, ixa_object *event) {
  ixa_value_stack_init(stack, 0);
  *args = {};
  args->stack = stack;
  args->in_order = 1;
  if (!event) return;
  ixa_value_stack_push(stack, 1);
  ixa_object_object_share(event, event->type);
  ixa_variant_set_pointer(ixa_value_stack_at(stack, 0), event, event->type);
  ixa_value_stack_at(stack, 0)->tag = IXA_TAG_OBJECT;
  args->argc = 1;
}

static void arguments_close(ixa_value_stack *stack) {
  ixa_value_stack_pop(stack, stack->count);
  ixa_value_stack_release(stack);
}

// The walk's own hold goes last; when the member went meanwhile, the list
// is freed here.
static void list_drop(ixaEventListenerList *list) {
  if (ixa_event_listener_list_release(list) == 0) ixa_free(list);
}

// One listener called at once. The function is held over the call, since
// a listener may remove itself.
static int32_t call_now(const ixa_event_listener_entry *entry, ixa_native_call *args, ixa_variant *answer) {
  ixa_variant function = {};
  ixa_variant_copy(&function, const_cast<ixa_variant *>(&entry->listener), IXA_COPY_SHARE);
  ixa_variant receiver = bound_receiver(&function);
  args->result = answer;
  int32_t status = ixa_object_call_function(function.v.p, &receiver, args, IXA_EXEC_KIND_EVENT);
  variant_object_free(&function);
  return status;
}

static bool active(const ixa_event_listener_entry *entry) { return entry->listener.tag != IXA_TAG_UNDEFINED; }

int32_t ixa_event_dispatch_at(ixa_object *target, ixa_variant *result, ixa_object *event) {
  ixa_name_key type_name = ixa_builtin_name_key("type");
  ixa_member *type = ixa_object_find_member(event, &type_name);
  if (!type) return 0;
  alignas(4) char buffer[64];
  ixa_name_key key = ixa_event_type_key(&type->value, buffer);
  ixaEventListenerList *list = ixa_event_listener_list_of(target, &key);
  if (!list) return 0;
  list->holds++;
  ixa_event_set_current_target(event, target);
  ixa_value_stack stack;
  ixa_native_call args;
  arguments_open(&stack, &args, event);
  int32_t status = 0;
  for (uint16_t i = 0; i < list->count && status == 0; i++) {
    if (!active(&list->entries[i])) continue;
    ixa_variant answer = {};
    int32_t called = call_now(&list->entries[i], &args, &answer);
    if (is_script_error(called)) {
      status = called;
      if (result) ixa_variant_move(result, &answer);
    }
    variant_object_free(&answer);
  }
  arguments_close(&stack);
  list_drop(list);
  return status;
}

static bool removed(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_DEAD) != 0; }

int32_t ixa_event_dispatch_to_tree(ixa_object *object, ixa_variant *result, ixa_object *event) {
  ixa_event_set_current_target(event, object);
  int32_t status = ixa_event_dispatch_at(object, result, event);
  if (!ixa_type_is_display(object->type)) return status;
  for (ixa_play_work *c = ((ixa_play_work *)object)->first_child; c; c = c->next_sibling)
    if (!removed(c)) ixa_event_dispatch_to_tree(&c->header, nullptr, event);
  return status;
}

// Up the ancestors to the first removed one, or past the top of a tree on
// the stage to the layer's Stage object when it has one.
int32_t ixa_event_dispatch_bubbling(ixa_object *object, ixa_variant *result, ixa_object *event) {
  ixa_event_set_current_target(event, object);
  int32_t status = ixa_event_dispatch_at(object, result, event);
  if (!ixa_type_is_display(object->type)) return status;
  ixa_play_work *top = (ixa_play_work *)object;
  for (ixa_play_work *p = top->parent; p; top = p, p = p->parent) {
    if (removed(p)) return status;
    ixa_event_dispatch_at(&p->header, nullptr, event);
  }
  if (ixa_object *stage = ixa_event_stage_above(top)) ixa_event_dispatch_at(stage, nullptr, event);
  return status;
}

ixa_object *ixa_event_stage_above(ixa_play_work *top) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m || !m->stage || !ixa_play_work_on_stage(top)) return nullptr;
  return &m->stage->header;
}

typedef int32_t (*dispatch_walk)(ixa_object *object, ixa_variant *result, ixa_object *event);

static int32_t dispatch_new(ixa_object *object, ixa_variant *result, int32_t number, const void *data,
                            dispatch_walk walk, bool targeted) {
  ixa_object *event = ixa_event_make_and_set_data(object, number, data);
  if (!event) return -18;
  if (targeted) ixa_event_set_target(event, object);
  int32_t status = walk(object, result, event);
  ixa_object_delete(event);
  return status;
}

int32_t ixa_event_dispatch_new_to_object(ixa_object *object, ixa_variant *result, int32_t number,
                                         const void *data) {
  return dispatch_new(object, result, number, data, ixa_event_dispatch_at, false);
}

int32_t ixa_event_dispatch_new_to_tree(ixa_object *object, ixa_variant *result, int32_t number,
                                       const void *data) {
  return dispatch_new(object, result, number, data, ixa_event_dispatch_to_tree, false);
}

int32_t ixa_event_dispatch_new_bubbling(ixa_object *object, ixa_variant *result, int32_t number,
                                        const void *data) {
  return dispatch_new(object, result, number, data, ixa_event_dispatch_bubbling, true);
}

void ixa_event_call_listener(const ixa_event_listener_entry *entry, ixa_native_call *args, int32_t row,
                             uint16_t type_id) {
  if (!ixa_exec_current_queue()) {
    ixa_log_error(kModule, "%s no layer to queue a %s listener on", "ixa_event_call_listener",
                  ixa_builtin_name_get(type_id));
    return;
  }
  ixa_exec_state *state = ixa_exec_state_push(row);
  const auto *closure = (const ixa_closure *)entry->listener.v.p;
  ixa_variant receiver = bound_receiver(&entry->listener);
  ixa_set_abc_method_body_data(state, &receiver, closure, kNoPosition, IXA_EXEC_KIND_EVENT);
  state->event_name = type_id;
  state->flags |= IXA_EXEC_EVENT_NAME;
  int32_t status = ixa_abc_method_bind_arguments(state, closure, args);
  if (!is_script_error(status)) return;
  ixa_variant nothing = {};
  ixa_error_report(status, &nothing);
  ixa_exec_state_pop(state, row);
}

// The list of an event number's type on the object, or null (an unknown
// number is logged under the caller's name).
static ixaEventListenerList *list_of_number(ixa_object *object, int32_t number, const char *caller,
                                            uint16_t *type_id) {
  if (number < 0 || number >= IXA_EV_COUNT) {
    ixa_log_error(kModule, "%s unknown event type[%d]", caller, number);
    return nullptr;
  }
  *type_id = ixa_event_name_id(number);
  if (!*type_id) return nullptr;
  ixa_name_key key = {nullptr, *type_id, 0};
  return ixa_event_listener_list_of(object, &key);
}

// Every listener of the number's type gets the event the player makes for
// it: queued at `row`, or called at once.
static int32_t raise(ixa_object *object, int32_t number, const void *data, bool queued, int32_t row,
                     const char *caller) {
  uint16_t type_id = 0;
  ixaEventListenerList *list = list_of_number(object, number, caller, &type_id);
  if (!list) return -4;
  list->holds++;
  ixa_object *event = ixa_event_make_and_set_data(object, number, data);
  ixa_value_stack stack;
  ixa_native_call args;
  arguments_open(&stack, &args, event);
  if (event) ixa_object_delete(event);
  for (uint16_t i = 0; i < list->count; i++) {
    if (!active(&list->entries[i])) continue;
    if (queued) {
      ixa_event_call_listener(&list->entries[i], &args, row, type_id);
      continue;
    }
    ixa_variant answer = {};
    call_now(&list->entries[i], &args, &answer);
    variant_object_free(&answer);
  }
  arguments_close(&stack);
  list_drop(list);
  return 0;
}

int32_t ixa_object_set_abc_property_event(ixa_object *object, int32_t number, int32_t row, const void *data) {
  return raise(object, number, data, true, row, "ixa_object_set_abc_property_event");
}

int32_t ixa_object_execute_abc_property_event(ixa_object *object, int32_t number, const void *data) {
  return raise(object, number, data, false, 0, "ixa_object_execute_abc_property_event");
}
