// The pointer and key walks of a tick: play works with mouse or key
// listeners hand their events to the script runtime; buttons run their
// pointer handling; the walk goes down through the children that can hold
// listeners.
#include "ixa-button.h"
#include "ixa-key.h"
#include "ixa-log.h"
#include "ixa-mouse.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"

static const char kModule[] = "ixa-play";

static bool newer(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_NEWER) != 0; }
// Whether this frame's pointer has yet to reach the mouse listeners.
static bool pointer_fresh(void) {
  ixa_movie_work *m = ixa_layer_current();
  return m && (m->state & IXA_LAYER_POINTER_FRESH);
}
static uint16_t own_bits(const ixa_play_work *w) { return w->self_events | w->header.listener_bits; }

enum child_walk { kSkip, kRecurse, kButton };

// How a walk treats a child: by its source tag, else by its type.
static child_walk walk_of(const ixa_play_work *c, const char *operation) {
  if (const ixa_tag *tag = c->src_tag) {
    uint32_t code = ixa_tag_code(tag);
    switch (code) {
      case IXA_TAG_DEFINE_SPRITE: return kRecurse;
      case IXA_TAG_DEFINE_BUTTON: return kButton;
      case IXA_TAG_DEFINE_EDIT_TEXT: return newer(c) ? kRecurse : kSkip;
      case IXA_TAG_DEFINE_TEXT:
      case IXA_TAG_DEFINE_MORPH_SHAPE:
      case IXA_TAG_DEFINE_BITS:
      case IXA_TAG_DEFINE_SHAPE:
      case IXA_TAG_DEFINE_VIDEO: return kSkip;
    }
    ixa_log_error(kModule, "%s unknown tag(id=%d group=%d(%s)).", operation, (int)ixa_tag_get_character_id(tag),
                  (int)code, ixa_tag_get_name(code));
    return kSkip;
  }
  switch (c->header.type) {
    case IXA_TYPE_BUTTON: return kButton;
    case IXA_TYPE_TEXT_FIELD: return newer(c) ? kRecurse : kSkip;
    case IXA_TYPE_MOVIECLIP:
    case 127:
    case 131:
    case IXA_TYPE_SHAPE:
    case IXA_TYPE_BITMAP: return kRecurse;
  }
  ixa_play_work_unknown_owner(operation, c);
  return kRecurse;
}

// The play work's mouse listeners hear this frame's pointer.
static void mouse_listeners(ixa_play_work *w) {
  uint16_t bits = own_bits(w);
  if (!(bits & IXA_EVENT_MOUSE)) return;
  uint32_t word = (uint32_t)ixa_object_key_get_integer(&w->header, IXA_MOUSE_STATE_SLOT, nullptr);
  if (newer(w) && pointer_fresh()) ixa_mouse_update_object(&w->header, bits, &word);
  ixa_object_key_set_integer(&w->header, IXA_MOUSE_STATE_SLOT, (int32_t)word);
}

void ixa_play_work_check_mouse_event(ixa_play_work *w) {
  mouse_listeners(w);
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    if (c->play_flags & IXA_PLAY_DEAD) continue;
    child_walk walk = walk_of(c, "ixa_play_work_check_mouse_event");
    if (walk == kRecurse) {
      ixa_play_work_check_mouse_event(c);
    } else if (walk == kButton) {
      ixa_button_update(c, c->src_tag);
      // A button's own listeners (a SimpleButton's click) hear it too.
      mouse_listeners(c);
    }
  }
}

void ixa_play_work_check_key_event(ixa_play_work *w) {
  if ((own_bits(w) & IXA_EVENT_KEY) && newer(w)) ixa_key_dispatch_events(&w->header);
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
    if (!(c->play_flags & IXA_PLAY_DEAD) && walk_of(c, "ixa_play_work_check_key_event") == kRecurse)
      ixa_play_work_check_key_event(c);
}
