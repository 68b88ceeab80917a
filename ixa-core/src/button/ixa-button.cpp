// A button's frame: its status from the pointer, the condition actions of
// the status change queued on its parent, and the state records shown as
// its children.
#include <string.h>

#include "ixa-button.h"
#include "ixa-exec-state.h"
#include "ixa-key.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-place.h"
#include "ixa-script.h"
#include "ixa-sound.h"

// Advances a button by one frame: ixa_button_update compares the status, press and pointer-over
// state remembered from the last frame with the current ones. The transition selects the condition
// actions to queue and the sound to start, and after that the children are brought in line with
// the new display state. What is remembered is packed into one integer in IXA_BUTTON_STATE_SLOT.
// Status 0 is a button not yet updated, 1 idle, 2 a press held off the button, 3 the pointer over
// it and 4 a press begun on it.
static const char kModule[] = "ixa-button";

enum { kValid = 0x1, kOverBit = 0x2, kPressedBit = 0x4, kStatusShift = 8, kConditionBits = 10, kKeyBit = 9 };

// `s` and `o` are the last frame's status and pointer-over state, `n` and `over` the new ones. No
// pointer case accepts status 0, so a button's first frame fires none of them. Bit 8 has no case
// and never holds, which is why its event name may be null.
bool ixa_button_condition_holds(int32_t bit, int32_t s, int32_t n, bool o, bool over, uint8_t key) {
  switch (bit) {
    case 0: return (s == 1 || s == 2) && n == 3;
    case 1: return s == 3 && (n == 1 || n == 2);
    case 2: return (s == 1 || s == 3) && n == 4;
    // A release also counts as on the button when the pointer has just left but was over it last
    // frame; case 6 takes the releases where it was already outside.
    case 3: return s == 4 && (n == 3 || (n == 1 && o));
    case 4: return s == 4 && n == 4 && o && !over;
    case 5: return s == 4 && n == 4 && !o && over;
    case 6: return s == 4 && n == 1 && !o;
    case 7: return (s == 1 || s == 2) && n == 4;
    case kKeyBit: return ixa_button_key_condition(key);
  }
  return false;
}

static const char *const kEventNames[kConditionBits] = {
    "onRollOver", "onRollOut", "onPress", "onRelease", "onDragOut", "onDragOver", "onReleaseOutside", "onDragOver",
    nullptr, "onKeyPress"};

// Each condition record fires at most once: for its lowest bit that holds.
static void fire_conditions(ixa_play_work *button, const ixa_button_data *d, int32_t s, int32_t n, bool o, bool over) {
  for (int32_t i = 0; i < d->conditions; i++) {
    uint16_t bits;
    uint8_t key;
    const uint8_t *actions;
    int32_t size;
    if (!ixa_button_data_condition(d, i, &bits, &key, &actions, &size)) continue;
    for (int32_t bit = 0; bit < kConditionBits; bit++) {
      // The record's bit is tested first because evaluating a key condition also marks the key as
      // used. A move from status 1 to 4 meets bits 2 and 7, so a record with both is queued once,
      // as onPress.
      if (!(bits & (1u << bit)) || !ixa_button_condition_holds(bit, s, n, o, over, key)) continue;
      ixa_play_work *owner = button->parent ? button->parent : button;
      if (ixa_exec_state *state = ixa_layer_queue_block(owner, actions, size, button->data, IXA_EXEC_KIND_BUTTON)) {
        state->event_name = (uint16_t)ixa_script_name_id(kEventNames[bit]);
        state->flags |= IXA_EXEC_EVENT_NAME;
      }
      break;
    }
  }
}

// Entry 0 sounds on leaving (roll out, release outside), 1 on rolling
// over, 2 on pressing, 3 on releasing over the button.
int32_t ixa_button_sound_entry(int32_t s, int32_t n, bool o) {
  enum { kRollOver = 0, kRollOut = 1, kPress = 2, kRelease = 3, kReleaseOutside = 6 };
  // The fixed `over` and key arguments have no effect, since none of the bits asked for below
  // reads them.
  auto holds = [&](int32_t bit) { return ixa_button_condition_holds(bit, s, n, o, false, 0); };
  if (holds(kRollOut) || holds(kReleaseOutside)) return 0;
  if (holds(kRollOver)) return 1;
  if (holds(kPress)) return 2;
  if (holds(kRelease)) return 3;
  return -1;
}

static void play_sound(ixa_play_work *button, const ixa_button_data *d, int32_t s, int32_t n, bool o) {
  int32_t entry = ixa_button_sound_entry(s, n, o);
  uint16_t sound;
  const uint8_t *info;
  // `sound` has a value only after ixa_button_data_sound returns true, so the call must stay
  // behind both tests.
  if (entry >= 0 && ixa_button_data_sound(d, entry, &sound, &info)) ixa_sound_play_character(sound, button->data);
}

static bool identity_cxform(const float *cx) {
  static const float kIdentity[8] = {1, 1, 1, 1, 0, 0, 0, 0};
  // The comparison is by bytes, so a negative zero counts as a real colour transform.
  return memcmp(cx, kIdentity, sizeof kIdentity) == 0;
}

// A fresh child at the record's depth showing the record's character.
static void show_record(ixa_play_work *button, const ixa_button_record *r) {
  ixa_play_work *child = ixa_play_work_add_child_by_depth(button, r->depth);
  if (!child) return;
  child->src_tag = button->data ? ixa_data_find_character(&button->data->index, r->character) : nullptr;
  if (!child->src_tag) {
    // The data names a character it lacks: reported, the record shows nothing.
    ixa_log_error(kModule, "can not get src tag id=%d.", (int)r->character);
    // The child was added before its character was looked up, so each failure has to take it out
    // again.
    ixa_play_work_remove(child);
    return;
  }
  if (ixa_place_known_blend(r->blend)) {
    child->blend_mode = r->blend;
  } else {
    ixa_log_error(kModule, "%s unknown blend(%#x)", "ixa_button_update", (unsigned)r->blend);
    child->blend_mode = 0;
  }
  if (ixa_play_work_eval_src_tag(child) != 0) {
    ixa_play_work_remove(child);
    return;
  }
  const float *m = r->matrix;
  bool identity = m[0] == 1 && m[1] == 0 && m[4] == 0 && m[5] == 1 && m[12] == 0 && m[13] == 0;
  ixa_play_work_set_matrix_from_place(child, m, identity);
  if (!identity_cxform(r->cxform)) {
    memcpy(child->cxform, r->cxform, sizeof child->cxform);
    child->display_flags |= IXA_DISPLAY_CXFORM;
  }
  if (r->filters) ixa_filter_list_analize(&child->filters, r->filters, r->filters_length);
  // Without this mark, the closing sweep in show_state would remove the new child at once.
  child->play_flags |= IXA_PLAY_KEPT;
}

// Children of the records meeting the shown state `d`; a record met by the
// old state `b` too keeps its child untouched.
static void show_state(ixa_play_work *button, const ixa_button_data *data, int32_t b, int32_t d) {
  for (ixa_play_work *c = button->first_child; c; c = c->next_sibling) c->play_flags &= ~(uint32_t)IXA_PLAY_KEPT;
  for (int32_t i = 0; i < data->records; i++) {
    ixa_button_record r;
    if (!ixa_button_data_record(data, i, &r) || !(r.flags & (uint32_t)d) || r.depth == IXA_BUTTON_NO_DEPTH) continue;
    ixa_play_work *child = ixa_play_work_find_child(button, r.depth);
    if (child && (child->play_flags & IXA_PLAY_DEAD)) child = nullptr;
    // A record shown for both up and over keeps its child as the pointer rolls on, instead of
    // starting a new one. On the first frame the old state is up although nothing is shown yet, so
    // a missing child must lead to show_record.
    if (child && (r.flags & (uint32_t)b)) child->play_flags |= IXA_PLAY_KEPT;
    else show_record(button, &r);
  }
  for (ixa_play_work *c = button->first_child, *next; c; c = next) {
    // The link is read first because removing the child may change it.
    next = c->next_sibling;
    if (!(c->play_flags & (IXA_PLAY_KEPT | IXA_PLAY_DEAD))) ixa_play_work_remove(c);
  }
}

int32_t ixa_button_update(ixa_play_work *button, const ixa_tag *definition) {
  ixa_movie_work *m = ixa_layer_current();
  int32_t found = 0;
  uint32_t word = (uint32_t)ixa_object_key_get_integer(&button->header, IXA_BUTTON_STATE_SLOT, &found);
  // A nonzero `found` is taken to mean that no word is stored yet, so the button starts from
  // status 0, not pressed and not over.
  bool first = found != 0;
  if (first) word = 0;
  int32_t s = (int32_t)(word >> kStatusShift);
  bool o = (word & kOverBit) != 0, was_pressed = (word & kPressedBit) != 0;
  bool pressed = m && (m->mouse[2] & 1), over = m && m->focus_target == button;
  int32_t b = ixa_button_display_state(s, was_pressed, o);
  int32_t n = ixa_button_next_status(s, pressed, over);
  int32_t d = ixa_button_display_state(n, pressed, over);
  ixa_button_data data;
  bool has_data = ixa_button_data_open(&data, definition);
  // With the mouse disabled nothing fires and the children stay as they are, but the new status is
  // still stored below, so that transition does not fire later.
  if (button->play_flags & IXA_PLAY_MOUSE_ENABLED) {
    if (has_data) {
      fire_conditions(button, &data, s, n, o, over);
      play_sound(button, &data, s, n, o);
    }
    if (ixa_button_is_script_made(button)) ixa_button_show_script_state(button, n);
    else if (has_data) show_state(button, &data, b, d);
  }
  // Status 4 with the pointer over and pressed packs to 0x400 + 0x2 + 0x4 + 0x1 = 0x407.
  word = (uint32_t)n << kStatusShift | (over ? kOverBit : 0) | (pressed ? kPressedBit : 0) | kValid;
  ixa_object_key_set_integer(&button->header, IXA_BUTTON_STATE_SLOT, (int32_t)word);
  return 0;
}

bool ixa_button_key_condition(int32_t key) {
  // The key is marked only once it has passed these tests, and a key already marked fails them, so
  // one that stays marked cannot satisfy a second condition.
  if (key < 1 || !ixa_key_is_down(key) || ixa_key_is_used(key)) return false;
  ixa_key_mark_used(key);
  return true;
}
