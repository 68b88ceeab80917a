// Base-class method switches of the display classes, asked in the order the
// native method rows chain: Sprite, DisplayObjectContainer, DisplayObject,
// EventDispatcher.
#include "ixa-display-methods.h"

#include "ixa-bounds-methods.h"
#include "ixa-drag.h"
#include "ixa-event-listener.h"
#include "ixa-hit.h"
#include "ixa-point-methods.h"
#include "ixa-sprite.h"

// Resolves an inherited call by trying method switches in turn until one returns something other
// than -4. The class id decides where the chain is entered, and any other status, an error
// included, ends the search.
enum { kMovieClip = 126, kSprite = 127, kLoader = 131 };

static bool is_sprite(int32_t class_id) { return class_id == kMovieClip || class_id == kSprite; }

static bool is_container(int32_t class_id) {
  return is_sprite(class_id) || class_id == IXA_TYPE_CONTAINER || class_id == kLoader;
}

static int32_t display_object_methods(ixa_play_work *w, ixa_native_call *call) {
  int32_t status = ixa_play_work_bounds_method(w, call);
  if (status == -4) status = ixa_play_work_point_method(w, call);
  if (status == -4) status = ixa_play_work_hit_method(w, call);
  // Listener methods come last, so their -4 becomes the final answer.
  if (status == -4) status = ixa_event_dispatcher_method(&w->header, call);
  return status;
}

int32_t ixa_display_call_inherited(ixa_play_work *w, int32_t class_id, ixa_native_call *call) {
  // Starting at -4 lets skipped stages fall through: a loader passes over dragging but still
  // reaches the child list.
  int32_t status = -4;
  if (is_sprite(class_id)) status = ixa_play_work_drag_method(w, call);
  if (status == -4 && is_container(class_id)) status = ixa_container_method(w, call);
  return status == -4 ? display_object_methods(w, call) : status;
}
