// Play-work events: the listener bits of event names, the event numbers
// shared with the script class library, the input gate of the layer and
// the walks that queue frame and render events on the layer's queue.
#ifndef IXA_PLAY_EVENTS_H
#define IXA_PLAY_EVENTS_H

#include <stdint.h>

#include "ixa-play-work.h"

enum {
  IXA_EVENT_MOUSE = 0x2,
  IXA_EVENT_MOUSE_MOVE = 0x4,
  IXA_EVENT_MOUSE_BUTTON = 0x8,
  IXA_EVENT_KEY = 0x20,
  IXA_EVENT_SOUND = 0x40,
  IXA_EVENT_RENDER = 0x80,
  IXA_EVENT_WHEEL = 0x100
};

// Event numbers.
enum {
  IXA_EV_ADDED_TO_STAGE = 0,
  IXA_EV_ENTER_FRAME = 1,
  IXA_EV_REMOVED_FROM_STAGE = 2,
  IXA_EV_MOUSE_MOVE = 3,
  IXA_EV_KEY_DOWN = 6,
  IXA_EV_KEY_UP = 7,
  IXA_EV_CLICK = 10,
  IXA_EV_FRAME_CONSTRUCTED = 32,
  IXA_EV_ADDED = 35,
  IXA_EV_REMOVED = 36,
  IXA_EV_EXIT_FRAME = 37,
  IXA_EV_RENDER = 38,
  IXA_EV_COUNT = 49
};

// Queue classes (rows of the layer's queue) of the player's own events.
enum {
  IXA_EV_CLASS_ENTER_FRAME = 6,
  IXA_EV_CLASS_FRAME_CONSTRUCTED = 7,
  IXA_EV_CLASS_DISPLAY_LIST = 7,
  IXA_EV_CLASS_EXIT_FRAME = 8,
  IXA_EV_CLASS_RENDER = 12
};

// Listener bits a member of this name gives an object of this type.
uint16_t ixa_event_listener_bits(uint16_t name_id, int32_t object_type);
// The built-in name an event number dispatches to (0: none).
uint16_t ixa_event_name_id(int32_t number);
bool ixa_event_enabled(int32_t number);
bool ixa_play_work_dispatch(ixa_play_work *w, int32_t number, int32_t queue_class);
void ixa_object_add_listener_bits(ixa_object *o, uint16_t bits);
void ixa_object_update_listener_bits(ixa_object *o);
// A play work joining a tree raises the frame and advance events it and
// its subtree wait for into its new ancestors.
void ixa_play_work_raise_joined(ixa_play_work *w);
void ixa_play_work_frame_events(ixa_play_work *w, uint16_t bits);
void ixa_play_work_render_events(ixa_play_work *w);
// The pointer and key walks: mouse and key listeners get their events,
// buttons their pointer handling.
void ixa_play_work_check_mouse_event(ixa_play_work *w);
void ixa_play_work_check_key_event(ixa_play_work *w);
// Carries out the unload requests pending in the subtree (play flag 0x100):
// the display list is cleared and the character dropped.
void ixa_play_work_check_unload(ixa_play_work *w);
// "removedFromStage" over a subtree, children first.
void ixa_play_work_removed_from_stage(ixa_play_work *w);
// The hit area of a play work with one (play flag 0x80000): the clip its
// path names, cached; null when the path names none.
ixa_play_work *ixa_play_work_get_hit_area(ixa_play_work *w);
// Resolves again every cached hit area in the trees from `first` that
// refers to a removed play work, before removed play works are freed.
void ixa_play_work_hit_area_refresh(ixa_play_work *first);
// Queues the load handlers of the clip actions a place tag gave the play work.
void ixa_play_work_queue_load_actions(ixa_play_work *w);

// Queues the listener calls of an event number on the object at a queue
// row; -4 for an unknown number, a number without a name or an object
// without listeners of it.
int32_t ixa_object_set_abc_property_event(ixa_object *o, int32_t number, int32_t row,
                                          const void *data);

#endif
