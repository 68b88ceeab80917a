// Event listeners of the newer dialect: the listener lists script objects
// keep per event type, the EventDispatcher methods over them, and the
// dispatch of events to one object, a subtree or an object and its
// ancestors, by script or by the player's event numbers.
#ifndef IXA_EVENT_LISTENER_H
#define IXA_EVENT_LISTENER_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"

enum {
  // The internal record type of a listener list (member kind 2 values).
  IXA_TYPE_LISTENER_LIST = 10,
  IXA_TYPE_EVENT_DISPATCHER = 58,
  IXA_LISTENER_STEP = 16,
  // Internal slot set by the loader once its content has loaded.
  IXA_EVENT_LOADED_SLOT = 71
};

// One registration: the function (counted), the object it is bound to
// (counted, uncounted for display objects, or undefined when holding it
// would keep the dispatcher alive) and the capture flag. A free entry has
// an undefined listener.
typedef struct ixa_event_listener_entry {
  ixa_variant listener;
  ixa_variant receiver;
  uint8_t capture;
} ixa_event_listener_entry;

// The listeners of one event type on one object. `holds` counts holders
// beyond the owning member (a dispatch walking it); it comes first so
// that the generic share of record type 10 counts it.
typedef struct ixaEventListenerList {
  int16_t holds;
  uint16_t count;
  uint16_t capacity;
  ixa_event_listener_entry *entries;
} ixaEventListenerList;

// The name key of an event type value: a constant string's id, else its
// text (at most 63 bytes) in the 64-byte, 4-aligned buffer.
ixa_name_key ixa_event_type_key(const ixa_variant *type, char *buffer);

// The listener list of a type on an object, or null.
ixaEventListenerList *ixa_event_listener_list_of(ixa_object *object, const ixa_name_key *type);
// Registers a function for a type (once per function and capture flag).
int32_t ixa_event_listener_add(ixa_object *object, const ixa_name_key *type, const ixa_variant *listener,
                               bool capture);
// Matches entries of a type by listener (any when null) and capture flag,
// clearing them when `remove` is set; the member goes once no other entry
// is left. 0 when something matched, else -4.
int32_t ixa_event_listener_remove(ixa_object *object, const ixa_name_key *type, const ixa_variant *listener,
                                  bool capture, bool remove);
// The release of a list (record type 10): -6 while a dispatch still holds
// it, else 0 with every entry released (the caller frees the record).
int32_t ixa_event_listener_list_release(void *list);
// The listener-list step of the reach test: whether a receiver leads on.
bool ixa_event_listener_list_reaches(ixa_reach_state *state, const ixaEventListenerList *list);
// Entries of the object and its subtree lose receivers that are display
// ancestors of the object (so an unloaded movie keeps no parent alive).
void ixa_event_drop_ancestor_receivers(ixa_object *object);

// EventDispatcher: its methods by name id (-4 for other names) and its
// constructor into the call's result.
int32_t ixa_event_dispatcher_method(ixa_object *object, ixa_native_call *call);
int32_t ixa_event_dispatcher_new(ixa_native_call *call);

// Dispatch of an event object; statuses are 0, or a script error status
// (-17, -2999..-1000, or -19 for a script given up) with the thrown value
// in `result` when one is given.
int32_t ixa_event_dispatch_at(ixa_object *target, ixa_variant *result, ixa_object *event);
int32_t ixa_event_dispatch_to_tree(ixa_object *object, ixa_variant *result, ixa_object *event);
int32_t ixa_event_dispatch_bubbling(ixa_object *object, ixa_variant *result, ixa_object *event);
// The layer's Stage object when the top of a display tree is on the stage
// and the Stage was made, else null.
ixa_object *ixa_event_stage_above(struct ixa_play_work *top);

// The same for an event the player makes for its event number (-18 when
// none could be made).
int32_t ixa_event_dispatch_new_to_object(ixa_object *object, ixa_variant *result, int32_t number,
                                         const void *data);
int32_t ixa_event_dispatch_new_to_tree(ixa_object *object, ixa_variant *result, int32_t number,
                                       const void *data);
int32_t ixa_event_dispatch_new_bubbling(ixa_object *object, ixa_variant *result, int32_t number,
                                        const void *data);

// Queues one call of a listener with the record's arguments at a queue
// row; a call that cannot start is reported as uncaught and dropped.
void ixa_event_call_listener(const ixa_event_listener_entry *entry, ixa_native_call *args, int32_t row,
                             uint16_t type_id);
// Calls every listener of the event number on the object at once, statuses
// not examined; -4 as ixa_object_set_abc_property_event.
int32_t ixa_object_execute_abc_property_event(ixa_object *object, int32_t number, const void *data);

#endif
