// Which play works receive events and in what order: listener bits of
// event names gathered up the tree, the input gate, and the frame and
// render walks that queue the events of a tick.
#include "ixa-play-events.h"

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-script.h"

// Turns listener names into event bits and uses them to decide which play works get events queued.
// Adding listeners to a display object raises its frame, exit-frame and advance bits into its
// ancestors; the frame walk then descends only where subtree bits are set, and rebuilds them on
// the way back. Events pass the input gate in ixa_play_work_dispatch before they reach the script
// queue. The unload walk and the cached hit areas work on the same tree and skip or replace play
// works marked dead.
enum {
  kHitAreaPathKey = 23,
  kHitAreaKey = 42,
  kFirstListenerName = 2688,
  kLastListenerName = 2719,
  kMouseLeave = 2727,
  kStageType = 96,
  kFrameBits = IXA_EVENT_FRAME | IXA_EVENT_EXIT_FRAME,
  kRaisedBits = IXA_EVENT_FRAME | IXA_EVENT_EXIT_FRAME | IXA_EVENT_ADVANCE
};

// By name id from "click" to "render".
static const uint16_t kListenerBits[kLastListenerName - kFirstListenerName + 1] = {
    0x0A, 0x10, 0,    0x0A, 0x06, 0x0A, 0x0A, 0x0A, 0x102, 0x0A, 0x0A, 0x20, 0x20, 0,     0,     0x40,
    0,    0,    0,    0,    0,    0,    0,    0x10, 0x0A,  0,    0,    0,    0,    0,     0x200, 0x80};

uint16_t ixa_event_listener_bits(uint16_t name_id, int32_t object_type) {
  // The table is indexed from the first name: id 2696 is entry 8 and gives 0x102, mouse and wheel.
  if (name_id >= kFirstListenerName && name_id <= kLastListenerName)
    return kListenerBits[name_id - kFirstListenerName];
  return name_id == kMouseLeave && object_type == kStageType ? IXA_EVENT_MOUSE : 0;
}

static const char *const kEventNames[IXA_EV_COUNT] = {
    "addedToStage", "enterFrame", "removedFromStage", "mouseMove", "mouseDown", "mouseUp", "keyDown",
    "keyUp", nullptr, nullptr, "click", nullptr, "releaseOutside", "rollOver", "rollOut", nullptr, nullptr,
    nullptr, nullptr, "soundComplete", "mouseWheel", nullptr, nullptr, nullptr, "progress", nullptr, "timer",
    "complete", "init", "open", "ioError", "timerComplete", "frameConstructed", "mouseOver", "mouseOut",
    "added", "removed", "exitFrame", "render", "mouseLeave", "context3DCreate", "unload", "doubleClick",
    "middleClick", "middleMouseDown", "middleMouseUp", "rightClick", "rightMouseDown", "rightMouseUp"};

uint16_t ixa_event_name_id(int32_t number) {
  // Numbers out of range and the null entries, such as 8, have no name and give 0.
  if (number < 0 || number >= IXA_EV_COUNT || !kEventNames[number]) return 0;
  return (uint16_t)ixa_script_name_id(kEventNames[number]);
}

static bool in_list(int32_t number, const int8_t *list) {
  for (; *list >= 0; list++)
    if (*list == number) return true;
  return false;
}

bool ixa_event_enabled(int32_t number) {
  static const int8_t kMouse[] = {3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 33, 34, 42, -1};
  static const int8_t kKeys[] = {6, 7, 17, -1};
  uint32_t gate = 0;
  if (in_list(number, kMouse)) gate = IXA_RENDER_MOUSE;
  else if (in_list(number, kKeys)) gate = IXA_RENDER_KEYS;
  else return true;
  // Without a current layer, mouse and key events are off; all other numbers have already passed.
  ixa_movie_work *m = ixa_layer_current();
  return m && (m->render_flags & gate);
}

static bool newer(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_NEWER) != 0; }

bool ixa_play_work_dispatch(ixa_play_work *w, int32_t number, int32_t queue_class) {
  if (!ixa_event_enabled(number)) return false;
  // For an older clip true means only that the gate is open, as nothing is queued; for a newer one
  // it means the event was queued.
  if (!newer(w)) return true;
  return ixa_object_set_abc_property_event(&w->header, number, queue_class, nullptr) == 0;
}

void ixa_object_add_listener_bits(ixa_object *o, uint16_t bits) {
  if (bits & IXA_EVENT_MOUSE) ixa_layer_set_state(IXA_LAYER_MOUSE_TARGETS);
  if (bits & IXA_EVENT_KEY) ixa_layer_set_state(IXA_LAYER_KEY_TARGETS);
  // Bits are only added here; ixa_object_update_listener_bits is the way to drop them.
  o->listener_bits |= bits;
  if (ixa_type_is_display(o->type) && (bits & kRaisedBits))
    ixa_play_work_raise_events((ixa_play_work *)o, (uint16_t)(bits & kRaisedBits));
}

void ixa_object_update_listener_bits(ixa_object *o) {
  // Rebuilt from all event members because names share bits: ids 2688 and 2691 both give 0x0A, so
  // removing one listener must not clear the bits of the other. Bits raised into ancestors stay
  // until the frame walk drops them.
  uint16_t bits = 0;
  for (int32_t i = 0; i < o->member_count; i++)
    if (o->members[i].kind == IXA_KIND_EVENT) bits |= ixa_event_listener_bits(o->members[i].name_id, o->type);
  o->listener_bits = 0;
  ixa_object_add_listener_bits(o, bits);
}

static uint16_t own_bits(const ixa_play_work *w) { return w->self_events | w->header.listener_bits; }

void ixa_play_work_raise_joined(ixa_play_work *w) {
  uint16_t bits = (uint16_t)((own_bits(w) | w->subtree_events) & kRaisedBits);
  if (bits) ixa_play_work_raise_events(w, bits);
}
static bool live(const ixa_play_work *w) { return !(w->play_flags & IXA_PLAY_DEAD); }

// Descendants first, so a child's events are queued before its parent's;
// subtree bits drop where no listeners remain below.
void ixa_play_work_frame_events(ixa_play_work *w, uint16_t bits) {
  if (w->subtree_events & kFrameBits) {
    // Cleared first, then gathered again from each live child after its own walk, so a listener
    // removed deeper down stops costing visits.
    w->subtree_events &= (uint16_t)~kFrameBits;
    for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
      if (!live(c) || !((own_bits(c) | c->subtree_events) & kFrameBits)) continue;
      ixa_play_work_frame_events(c, own_bits(c));
      w->subtree_events |= (uint16_t)((own_bits(c) | c->subtree_events) & kFrameBits);
    }
  }
  // `bits` decides the play work's own events, so the caller chooses them for the root. An older
  // clip queues nothing itself, but its descendants have been walked.
  if (!(bits & kFrameBits) || !newer(w)) return;
  if (bits & IXA_EVENT_FRAME) {
    ixa_play_work_dispatch(w, IXA_EV_ENTER_FRAME, IXA_EV_CLASS_ENTER_FRAME);
    ixa_play_work_dispatch(w, IXA_EV_FRAME_CONSTRUCTED, IXA_EV_CLASS_FRAME_CONSTRUCTED);
  }
  if (bits & IXA_EVENT_EXIT_FRAME) ixa_play_work_dispatch(w, IXA_EV_EXIT_FRAME, IXA_EV_CLASS_EXIT_FRAME);
}

void ixa_play_work_render_events(ixa_play_work *w) {
  // A dead play work cuts off its whole subtree. Here parents are queued before children, unlike
  // in the frame walk.
  if (!live(w)) return;
  if (own_bits(w) & IXA_EVENT_RENDER) ixa_play_work_dispatch(w, IXA_EV_RENDER, IXA_EV_CLASS_RENDER);
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) ixa_play_work_render_events(c);
}

void ixa_play_work_check_unload(ixa_play_work *w) {
  if (w->play_flags & IXA_PLAY_UNLOAD_REQUESTED) {
    ixa_play_work_remove_all_children(w);
    ixa_play_work_free_members(w);
    // Clears flags 0x1000000, 0x4000, 0x400 and 0x100, the last being the unload request, so it is
    // carried out once.
    w->play_flags &= 0xFEFFBAFFu;
    w->src_tag = nullptr;
  } else {
    for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
      if (live(c) && ((c->self_events | c->subtree_events) & IXA_EVENT_UNLOAD)) ixa_play_work_check_unload(c);
  }
  // Dropped on both paths, since the requests below have been handled by now.
  w->self_events &= (uint16_t)~IXA_EVENT_UNLOAD;
  w->subtree_events &= (uint16_t)~IXA_EVENT_UNLOAD;
}

void ixa_play_work_removed_from_stage(ixa_play_work *w) {
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) ixa_play_work_removed_from_stage(c);
  ixa_play_work_dispatch(w, IXA_EV_REMOVED_FROM_STAGE, IXA_EV_CLASS_DISPLAY_LIST);
}

// The cached hit area: a clip or sprite (key 42 holds no share of it).
static ixa_play_work *cached_hit_area(ixa_play_work *w, ixa_member **slot) {
  *slot = ixa_object_find_key(&w->header, kHitAreaKey);
  const ixa_variant *v = *slot ? &(*slot)->value : nullptr;
  if (!v || v->tag != IXA_TAG_POINTER || !v->v.p) return nullptr;
  return v->sub == IXA_TYPE_MOVIECLIP || v->sub == 127 ? (ixa_play_work *)v->v.p : nullptr;
}

ixa_play_work *ixa_play_work_get_hit_area(ixa_play_work *w) {
  if (!(w->play_flags & IXA_PLAY_HIT_AREA)) return nullptr;
  ixa_member *slot;
  bool vanished = false;
  if (ixa_play_work *area = cached_hit_area(w, &slot)) {
    if (live(area)) return area;
    // The dead pointer goes before the path is resolved; if the path names nothing, no stale area
    // stays cached.
    ixa_variant_set_null(&slot->value);
    vanished = true;
  }
  ixa_member *path = ixa_object_find_key(&w->header, kHitAreaPathKey);
  alignas(4) char buffer[256];
  char *text = path ? ixa_variant_get_string_core(&path->value, buffer, (int32_t)sizeof buffer, 0) : nullptr;
  ixa_play_work *found = text ? ixa_play_work_resolve_path(w, w, text, 0x1) : nullptr;
  if (found) {
    ixa_member *m = ixa_object_add_key(&w->header, kHitAreaKey, true);
    // Without a slot the area is still returned, just not cached, and the next call resolves the
    // path again.
    if (m) {
      variant_object_free(&m->value);
      ixa_variant_set_pointer(&m->value, found, found->header.type);
    }
  } else if (vanished) {
    ixa_log_error("ixa-play", "hitArea [%s] is vanished %d %x", text ? text : "", (int)w->frame,
                  (unsigned)(w->play_flags & IXA_PLAY_DEAD));
  }
  // The text may lie in the local buffer or on the heap; only the latter is freed, and only after
  // the log call has used it.
  if (text && text != buffer) ixa_free(text);
  return found;
}

void ixa_play_work_hit_area_refresh(ixa_play_work *first) {
  for (ixa_play_work *w = first; w; w = w->next_sibling) {
    ixa_member *slot;
    ixa_play_work *area = cached_hit_area(w, &slot);
    // Liveness is read from the cached play work itself, so this walk has to run while removed
    // ones still exist.
    if (area && !live(area)) {
      // A play work that no longer has a hit area only loses the cached pointer; otherwise the
      // getter resolves the path anew.
      if (w->play_flags & IXA_PLAY_HIT_AREA) ixa_play_work_get_hit_area(w);
      else ixa_variant_set_null(&slot->value);
    }
    ixa_play_work_hit_area_refresh(w->first_child);
  }
}
