// Events the player makes for its own event numbers: the event object of
// the number's class filled from the mouse, key and load state, and the
// pointer position in a target's coordinates.
#include <string.h>

#include "ixa-class-table.h"
#include "ixa-display.h"
#include "ixa-event.h"
#include "ixa-key.h"
#include "ixa-log.h"
#include "ixa-matrix44-ops.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-script.h"

static const char kModule[] = "ixa-event";

enum { kStage = 96, kInteractive = 8 };

static void set_number(ixa_object *o, const char *name, float value) {
  ixa_name_key key = ixa_builtin_name_key(name);
  ixa_object_set_float(o, &key, value);
}

// Display objects are held without a count: their play works live as long
// as their layer keeps them, not as long as an event does. So is the Stage,
// which lives as long as the player (a count would let an event free it).
static void set_reference(ixa_object *o, const char *name, ixa_object *value) {
  ixa_name_key key = ixa_builtin_name_key(name);
  if (ixa_type_is_display(value->type) || value->type == kStage) {
    ixa_object_set_weak_object(o, &key, value);
    return;
  }
  ixa_object_object_share(value, value->type);
  ixa_object_set_object(o, &key, value);
}

static void set_local_xy(ixa_object *event, float x, float y) {
  set_number(event, "localX", x);
  set_number(event, "localY", y);
}

void ixa_mouse_event_set_local_xy(ixa_object *event, ixa_object *object) {
  float stage[2];
  ixa_layer_mouse_on_stage(stage);
  if (!object || object->type == kStage) return set_local_xy(event, stage[0], stage[1]);
  if (!ixa_display_class_has_caps(object->type, kInteractive)) {
    // A target without a pointer of its own leaves the positions unset.
    ixa_log_error(kModule, "%s unknown object type(%s)", "ixa_mouse_event_set_local_xy",
                  ixa_context_debug_string(object));
    return;
  }
  int32_t mouse[4];
  ixa_layer_mouse_state(mouse);
  float world[16];
  ixa_play_work_full_world(world, (const ixa_play_work *)object, false);
  ixaPoint screen = {(float)mouse[0], (float)mouse[1]}, local;
  ixa_matrix44_inverse_transform_point_2d(&local, world, &screen);
  set_local_xy(event, local.x, local.y);
}

// The mouse fields every pointer event carries; buttonDown by `mask`.
static void fill_pointer(ixa_object *event, int32_t mask) {
  int32_t mouse[4];
  float stage[2];
  ixa_layer_mouse_state(mouse);
  ixa_layer_mouse_on_stage(stage);
  ixa_name_key key = ixa_builtin_name_key("delta");
  ixa_object_set_integer(event, &key, mouse[3]);
  set_number(event, "stageX", stage[0]);
  set_number(event, "stageY", stage[1]);
  ixa_object_key_set_integer(event, IXA_EVENT_MODIFIER_SLOT, ixa_key_modifiers());
  key = ixa_builtin_name_key("buttonDown");
  ixa_object_set_boolean(event, &key, (mouse[2] & mask) != 0);
}

// 12 and 34 are raised on the object released outside of or left, which is
// then the target; the others target the object under the pointer.
static ixa_object *pointer_target(ixa_object *object, int32_t number) {
  if (number == 12 || number == 34) return object;
  ixa_movie_work *m = ixa_layer_current();
  return m && m->focus_target ? &m->focus_target->header : nullptr;
}

static ixa_object *pointer_event(ixa_object *object, int32_t number, int32_t mask) {
  ixa_object *event = ixa_event_object_new(IXA_EVENT_CLASS_MOUSE);
  fill_pointer(event, mask);
  ixa_object *target = pointer_target(object, number);
  if (target) ixa_event_set_target(event, target);
  ixa_mouse_event_set_local_xy(event, target);
  return event;
}

static ixa_object *roll_event(ixa_object *object) {
  ixa_object *event = ixa_event_object_new(IXA_EVENT_CLASS_MOUSE);
  fill_pointer(event, 1);
  ixa_mouse_event_set_local_xy(event, object);
  return event;
}

static ixa_object *key_event(ixa_object *object, int32_t number, const void *data) {
  if (!data) {
    ixa_log_error(kModule, "%s.%s event at %s can not get key data.", "KeyboardEvent",
                  number == IXA_EV_KEY_DOWN ? "KEY_DOWN" : "KEY_UP",
                  ixa_context_debug_string(object));
    return nullptr;
  }
  const auto *key = (const ixa_event_key_data *)data;
  ixa_object *event = ixa_event_object_new(IXA_EVENT_CLASS_KEYBOARD);
  ixa_object_key_set_integer(event, IXA_EVENT_KEY_CODE_SLOT, key->key_code);
  ixa_object_key_set_integer(event, IXA_EVENT_MODIFIER_SLOT, key->modifiers);
  return event;
}

static void copy_integer(ixa_object *event, ixa_object *object, const char *name) {
  ixa_name_key key = ixa_builtin_name_key(name);
  int32_t status = 0;
  bool present = object && ixa_object_find_member(object, &key);
  int32_t value = present ? ixa_object_get_integer(object, &key, &status) : 0;
  ixa_object_set_integer(event, &key, status == 0 ? value : 0);
}

static ixa_object *progress_event(ixa_object *object) {
  ixa_object *event = ixa_event_object_new(IXA_EVENT_CLASS_PROGRESS);
  copy_integer(event, object, "bytesLoaded");
  copy_integer(event, object, "bytesTotal");
  return event;
}

static ixa_object *io_error_event(const void *data) {
  ixa_object *event = ixa_event_object_new(IXA_EVENT_CLASS_IO_ERROR);
  if (!data) return event;
  const auto *error = (const ixa_event_error_data *)data;
  ixa_name_key key = ixa_builtin_name_key("text");
  ixa_object_set_string_copy(event, &key, error->text ? error->text : "");
  key = ixa_builtin_name_key("errorID");
  ixa_object_set_integer(event, &key, error->id);
  return event;
}

static int32_t pointer_mask(int32_t number) {
  switch (number) {
    case 3:
    case 4:
    case 5:
    case 10:
    case 12:
    case 20:
    case 33:
    case 34:
    case 42: return 1;
    case 43:
    case 44:
    case 45: return 2;
    case 46:
    case 47:
    case 48: return 4;
    default: return 0;
  }
}

static ixa_object *event_of_number(ixa_object *object, int32_t number, const void *data) {
  if (int32_t mask = pointer_mask(number)) return pointer_event(object, number, mask);
  switch (number) {
    case 13:
    case 14: return roll_event(object);
    case IXA_EV_KEY_DOWN:
    case IXA_EV_KEY_UP: return key_event(object, number, data);
    case 24: return progress_event(object);
    case 26:
    case 31: return ixa_event_object_new(IXA_EVENT_CLASS_TIMER);
    case 30: return io_error_event(data);
    default: return ixa_event_object_new(IXA_EVENT_CLASS_EVENT);
  }
}

// The object an EventDispatcher was made for stands in for the dispatcher.
void ixa_event_set_current_target(ixa_object *event, ixa_object *target) {
  ixa_object *made_for = ixa_object_key_get_object(target, IXA_EVENT_DISPATCHER_TARGET_SLOT, -1);
  set_reference(event, "currentTarget", made_for ? made_for : target);
}

void ixa_event_set_target(ixa_object *event, ixa_object *target) { set_reference(event, "target", target); }

ixa_object *ixa_event_make_and_set_data(ixa_object *object, int32_t number, const void *data) {
  if (number < 0 || number >= IXA_EV_COUNT) {
    ixa_log_error(kModule, "%s unknown event type[%d]", "ixa_event_make_and_set_data", number);
    return nullptr;
  }
  uint16_t type = ixa_event_name_id(number);
  if (!type) return nullptr;
  ixa_object *event = event_of_number(object, number, data);
  if (!event) return nullptr;
  if (object) ixa_event_set_current_target(event, object);
  ixa_name_key key = ixa_builtin_name_key("type"), value = {nullptr, type, 0};
  ixa_object_set_const_string(event, &key, &value);
  return event;
}
