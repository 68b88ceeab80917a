// Mouse events of display objects: every update compares what the object
// saw at the last one (pointer over it, buttons, each button's phase) with
// the layer's pointer now, and queues the events the difference makes.
#include "ixa-mouse.h"

#include "ixa-button.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-stage.h"

enum {
  kStage = 96,
  kButtonRow = 7,   // button and motion events
  kPointerRow = 9,  // over, out, roll and click events
  kValid = 0x1,
  kOver = 0x2,
  kButtonShift = 2,
  kPhaseShift = 8,
  kUnknown = 0,
  kUpOut = 1,
  kDownOut = 2,
  kUpOver = 3,
  kDownOver = 4,
  kLeft = 0,
  kButtons = 3,
  kEvMouseDown = 4,
  kEvMouseUp = 5,
  kEvReleaseOutside = 12,
  kEvRollOver = 13,
  kEvRollOut = 14,
  kEvMouseWheel = 20,
  kEvMouseOver = 33,
  kEvMouseOut = 34,
  kEvMouseLeave = 39,
  kEvDoubleClick = 42,
  kEvMiddleClick = 43,
  kEvRightClick = 46
};

static const float kDoubleClickSeconds = 0.3f;

// Per button: its down and up events (left, middle, right).
static const int8_t kDownEvent[kButtons] = {kEvMouseDown, 44, 47};
static const int8_t kUpEvent[kButtons] = {kEvMouseUp, 45, 48};

bool ixa_mouse_dispatch(ixa_object *o, int32_t number, int32_t kind) {
  if (!ixa_event_enabled(number)) return false;
  return ixa_object_set_abc_property_event(o, number, kind, nullptr) == 0;
}

// What one update sees.
typedef struct mouse_view {
  ixa_movie_work *m;
  ixa_object *o;
  bool stage;
  bool over, was_over;            // the object's own over state
  bool entered_any, left_any;     // for the Stage: something under the pointer now / before
  bool target_changed;
  uint32_t old_word, buttons;
  int32_t old_phase[kButtons], new_phase[kButtons];
} mouse_view;

static int32_t phase_of(uint32_t word, int32_t button) { return (int32_t)(word >> (kPhaseShift + 4 * button)) & 0xF; }
static bool down_in(uint32_t word, int32_t button) { return (word >> (kButtonShift + button)) & 1; }

// The object is the one under the pointer or one of its ancestors.
static bool under_pointer(const ixa_object *o, const ixa_play_work *target) {
  for (const ixa_play_work *p = target; p; p = p->parent)
    if (&p->header == o) return true;
  return false;
}

static void look(mouse_view *v, ixa_movie_work *m, ixa_object *o, uint32_t word) {
  *v = {};
  v->m = m, v->o = o, v->old_word = word;
  v->stage = o->type == kStage;
  v->target_changed = m->focus_target != m->previous_focus_target;
  if (v->stage) {
    float at[2];
    v->over = ixa_layer_mouse_on_stage(at);
    v->was_over = v->left_any = m->previous_focus_target != nullptr;
    v->entered_any = m->focus_target != nullptr;
  } else {
    v->over = under_pointer(o, m->focus_target);
    v->was_over = (word & kOver) != 0;
    v->left_any = v->was_over;
    v->entered_any = v->over;
  }
  v->buttons = (uint32_t)m->mouse[2] & 7u;
  for (int32_t b = 0; b < kButtons; b++) {
    v->old_phase[b] = phase_of(word, b);
    v->new_phase[b] = ixa_button_next_status(v->old_phase[b], (v->buttons >> b) & 1, v->over);
  }
}

static void send(const mouse_view *v, int32_t number, int32_t row) { ixa_mouse_dispatch(v->o, number, row); }

static void button_edges(const mouse_view *v) {
  if (!v->over) return;
  for (int32_t b = 0; b < kButtons; b++) {
    bool before = down_in(v->old_word, b), now = (v->buttons >> b) & 1;
    if (!before && now) send(v, kDownEvent[b], kButtonRow);
    if (before && !now) send(v, kUpEvent[b], kButtonRow);
  }
}

static void leaving_and_entering(const mouse_view *v) {
  if (v->left_any) {
    if (v->target_changed) send(v, kEvMouseOut, kPointerRow);
    if (!v->stage && !v->over) send(v, kEvRollOut, kPointerRow);
  }
  if (v->entered_any) {
    if (!v->stage && !v->was_over) send(v, kEvRollOver, kPointerRow);
    if (v->target_changed) send(v, kEvMouseOver, kPointerRow);
  }
}

// The Stage keeps its flag in its own record, display objects as a member.
static bool double_click_flag(ixa_object *o) {
  if (o->type == IXA_TYPE_STAGE_OBJECT) return (((ixa_stage *)o)->flags_a & IXA_STAGE_DOUBLE_CLICK) != 0;
  ixa_name_key key = ixa_builtin_name_key("doubleClickEnabled");
  ixa_member *member = ixa_object_find_member(o, &key);
  return member && ixa_variant_get_boolean(&member->value);
}

// A left click: a second one within the double-click time on an object
// whose target takes double clicks is a double click.
static void left_click(const mouse_view *v) {
  ixa_object *flag_owner = v->m->focus_target ? &v->m->focus_target->header : (v->stage ? v->o : nullptr);
  bool doubles = flag_owner && double_click_flag(flag_owner);
  float now = v->m->elapsed;
  ixa_member *last = ixa_object_find_key(v->o, IXA_MOUSE_CLICK_SLOT);
  if (doubles && last && now - ixa_variant_get_fv(&last->value) < kDoubleClickSeconds) {
    send(v, kEvDoubleClick, kPointerRow);
    ixa_object_delete_key(v->o, IXA_MOUSE_CLICK_SLOT);
    return;
  }
  send(v, IXA_EV_CLICK, kPointerRow);
  if (!doubles) return;
  if (ixa_member *slot = ixa_object_add_key(v->o, IXA_MOUSE_CLICK_SLOT, true)) ixa_variant_set_float(&slot->value, now);
}

static void released_over(const mouse_view *v, int32_t b) {
  ixa_play_work *press = v->m->press_targets[b];
  if (v->m->focus_target != press) {
    if (b == kLeft && press) send(v, kEvReleaseOutside, kPointerRow);
    return;
  }
  if (b == kLeft) left_click(v);
  else send(v, b == 1 ? kEvMiddleClick : kEvRightClick, kPointerRow);
}

static void clicks(const mouse_view *v) {
  for (int32_t b = 0; b < kButtons; b++) {
    int32_t p = v->old_phase[b], n = v->new_phase[b];
    if (p != kDownOver && n == kDownOver) v->m->press_targets[b] = v->m->focus_target;
    if (p != kDownOver) continue;
    if (n == kUpOut && b == kLeft && !v->was_over) send(v, kEvReleaseOutside, kPointerRow);
    else if (n == kUpOver || (n == kUpOut && b == kLeft)) released_over(v, b);
  }
}

// The pointer left the stage area with the left button.
static void stage_left(const mouse_view *v) {
  int32_t p = v->old_phase[kLeft], n = v->new_phase[kLeft];
  if ((p != kUpOver && p != kDownOver) || (n != kUpOut && n != kDownOut)) return;
  if (down_in(v->old_word, kLeft) && !(v->buttons & 1)) send(v, kEvMouseUp, kButtonRow);
  send(v, kEvMouseLeave, kButtonRow);
}

static void motion(const mouse_view *v, uint16_t changes) {
  if (!(changes & (IXA_MOUSE_CHANGE_MOVE | IXA_MOUSE_CHANGE_WHEEL))) return;
  if (!v->over && !(v->stage && v->new_phase[kLeft] == kDownOver)) return;
  int32_t delta[5];
  ixa_layer_mouse_delta(delta);
  if ((changes & IXA_MOUSE_CHANGE_MOVE) && (delta[0] || delta[1])) send(v, IXA_EV_MOUSE_MOVE, kButtonRow);
  if ((changes & IXA_MOUSE_CHANGE_WHEEL) && delta[4]) send(v, kEvMouseWheel, kButtonRow);
}

static uint32_t word_of(const mouse_view *v) {
  uint32_t word = kValid | (v->over ? kOver : 0) | v->buttons << kButtonShift;
  for (int32_t b = 0; b < kButtons; b++) word |= (uint32_t)v->new_phase[b] << (kPhaseShift + 4 * b);
  return word;
}

void ixa_mouse_update_object(ixa_object *o, uint16_t changes, uint32_t *word) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  mouse_view v;
  look(&v, m, o, *word);
  if (*word & kValid) {
    button_edges(&v);
    leaving_and_entering(&v);
    clicks(&v);
    if (v.stage) stage_left(&v);
    motion(&v, changes);
  }
  *word = word_of(&v);
}
