// The pointer as scripts of the newer dialect see it: the mouse state word
// each listening display object keeps, the mouse events its changes send,
// and the Mouse and MouseCursor classes.
#ifndef IXA_MOUSE_H
#define IXA_MOUSE_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"

enum {
  // Change flags of an update: the object listens to mouseMove or to
  // mouseWheel.
  IXA_MOUSE_CHANGE_MOVE = 0x4,
  IXA_MOUSE_CHANGE_WHEEL = 0x100,
  // The object's key slots: its mouse state word, and the layer time of
  // its last click while double clicks are on.
  IXA_MOUSE_STATE_SLOT = 18,
  IXA_MOUSE_CLICK_SLOT = 82
};

// One pointer update of a display object (or the Stage): `word` is its
// stored mouse state word, updated in place; the events its changes give
// are queued on the object. Nothing is sent on the first update.
void ixa_mouse_update_object(ixa_object *o, uint16_t changes, uint32_t *word);
// Queues an event number on the object at row `kind` when the layer lets
// it through; true when queued.
bool ixa_mouse_dispatch(ixa_object *o, int32_t number, int32_t kind);

// The Mouse class's static methods and static store, and the MouseCursor
// constants: 0, or -4 for another name.
int32_t ixa_mouse_static(ixa_native_call *call);
int32_t ixa_mouse_static_set(ixa_native_call *call);
int32_t ixa_mouse_cursor_get(ixa_native_call *call);

#endif
