// The event classes of the newer dialect: constructors, members, string
// forms, type constants, and the events the player makes for its own event
// numbers.
#ifndef IXA_EVENT_H
#define IXA_EVENT_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"

enum {
  IXA_EVENT_CLASS_EVENT = 52,
  IXA_EVENT_CLASS_MOUSE = 53,
  IXA_EVENT_CLASS_KEYBOARD = 63,
  IXA_EVENT_CLASS_TIMER = 65,
  IXA_EVENT_CLASS_PROGRESS = 67,
  IXA_EVENT_CLASS_IO_ERROR = 68,
  // Internal slots of key and mouse events.
  IXA_EVENT_KEY_CODE_SLOT = 50,
  IXA_EVENT_MODIFIER_SLOT = 51,
  // The object an EventDispatcher was made for.
  IXA_EVENT_DISPATCHER_TARGET_SLOT = 83
};

// What the player hands with key events (6, 7) and ioError (30).
typedef struct ixa_event_key_data {
  uint8_t modifiers;
  uint8_t key_code;
} ixa_event_key_data;

typedef struct ixa_event_error_data {
  int32_t id;
  const char *text;
} ixa_event_error_data;

// new <event class>(...) of a class id into the call's result.
int32_t ixa_event_new_from_args(int32_t class_id, ixa_native_call *call);
int32_t ixa_event_get_member(ixa_object *event, ixa_native_call *call);
// The value to store is the call's result.
int32_t ixa_event_set_member(ixa_object *event, ixa_native_call *call);
int32_t ixa_event_method(ixa_object *event, ixa_native_call *call);
// Members of the class objects: the type constants a class declares, and
// Event.hasOwnProperty.
int32_t ixa_event_static_get(int32_t class_id, ixa_native_call *call);
int32_t ixa_event_static_method(int32_t class_id, ixa_native_call *call);

// A new event object of an event class with one reference.
ixa_object *ixa_event_object_new(int32_t class_id);
// The event the player sends for an event number on the object, with one
// reference, or null.
ixa_object *ixa_event_make_and_set_data(ixa_object *object, int32_t number, const void *data);
void ixa_mouse_event_set_local_xy(ixa_object *event, ixa_object *object);
// currentTarget (the object an EventDispatcher was made for, when it has
// one) and target of an event; display objects are held without a count.
void ixa_event_set_current_target(ixa_object *event, ixa_object *target);
void ixa_event_set_target(ixa_object *event, ixa_object *target);

#endif
