// SimpleButton objects of the newer dialect: made by script with the
// objects to show for up, over and down and the object to hit-test, which
// the button shows as its one child as its status changes. Timeline
// buttons answer the same state members with new objects showing their
// records' characters.
#include "ixa-button.h"
#include "ixa-display.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-render-state.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-sprite.h"

static const char kModule[] = "ixa-button";
static const char kClass[] = "SimpleButton";
static const char *const kStateNames[] = {"upState", "overState", "downState", "hitTestState"};

enum { kStates = 4, kNothingShown = 0 };

bool ixa_button_is_script_made(ixa_play_work *button) {
  return ixa_object_find_key(&button->header, IXA_BUTTON_SHOWN_SLOT) != nullptr;
}

// 0 to 3 for upState ... hitTestState, else -1.
static int32_t state_index(const ixa_name_key *name) {
  int32_t id = name->id;
  if (id < IXA_NAME_FIRST && name->text) id = ixa_script_name_id(name->text);
  return id >= IXA_NAME_UP_STATE && id <= IXA_NAME_HIT_TEST_STATE ? id - IXA_NAME_UP_STATE : -1;
}

static ixa_play_work *display_object_of(const ixa_variant *v) {
  bool object = v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
  return object && ixa_type_is_display(v->sub) ? static_cast<ixa_play_work *>(ixa_variant_get_object(v)) : nullptr;
}

static bool is_null_or_undefined(const ixa_variant *v) {
  return v->tag == IXA_TAG_UNDEFINED || ((v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !v->v.p);
}

// Held by the button, or shown as its child, the button or its ancestor
// would contain itself and never be released.
static bool refused_as_state(const ixa_play_work *button, const ixa_play_work *w, int32_t index) {
  for (const ixa_play_work *p = button; p; p = p->parent) {
    if (p != w) continue;
    ixa_log_error(kModule, "%s %s is itself or its ancestor", kClass, kStateNames[index]);
    return true;
  }
  return false;
}

// The slot holds a reference: a state object waiting in the root list
// would otherwise be collected at the next advance.
static void store_state(ixa_play_work *button, int32_t index, ixa_play_work *w) {
  ixa_member *m = ixa_object_add_key(&button->header, (uint8_t)(IXA_BUTTON_UP_STATE_SLOT + index), true);
  if (!m) return;
  if (w && refused_as_state(button, w, index)) w = nullptr;
  if (w) ixa_play_work_share(w);
  variant_object_free(&m->value);
  if (!w) return ixa_variant_set_null(&m->value);
  ixa_variant_set_pointer(&m->value, w, w->header.type);
  m->value.tag = IXA_TAG_OBJECT;
}

static ixa_play_work *state_object(ixa_play_work *button, int32_t index) {
  ixa_member *m = ixa_object_find_key(&button->header, (uint8_t)(IXA_BUTTON_UP_STATE_SLOT + index));
  ixa_play_work *w = m ? display_object_of(&m->value) : nullptr;
  return w && !(w->play_flags & IXA_PLAY_DEAD) ? w : nullptr;
}

// A new object waits in the root list, which keeps one reference; the
// value holds the other. Once no value holds it, the next advance collects
// it unless it was added somewhere.
static void park_as_result(ixa_play_work *w, ixa_variant *result) {
  ixa_play_work_register_unparented(w);
  ixa_play_work_share(w);
  variant_object_free(result);
  ixa_variant_set_pointer(result, w, w->header.type);
  result->tag = IXA_TAG_OBJECT;
}

int32_t ixa_simple_button_new(ixa_native_call *call) {
  ixa_movie_work *m = ixa_layer_current();
  ixa_play_work *button = m ? ixa_play_work_alloc(m->data) : nullptr;
  if (!button) return -18;
  button->header.type = IXA_TYPE_BUTTON;
  button->header.class_index = IXA_CLASS_SIMPLE_BUTTON;
  button->play_flags |= IXA_PLAY_NEWER;
  ixa_play_work_update_clip_event_mask(button);
  button->instance = ixa_layer_next_instance();
  ixa_layer_set_state(IXA_LAYER_MOUSE_TARGETS);
  if (call->argc > kStates) ixa_report_new_argc(kClass, call->argc);
  for (int32_t i = 0; i < kStates; i++) {
    const ixa_variant *v = i < call->argc ? ixa_native_call_arg(call, i) : nullptr;
    ixa_play_work *w = v ? display_object_of(v) : nullptr;
    if (v && !w && !is_null_or_undefined(v)) ixa_report_arg_class("new SimpleButton", kStateNames[i], "DisplayObject", v);
    store_state(button, i, w);
  }
  ixa_object_key_set_integer(&button->header, IXA_BUTTON_SHOWN_SLOT, kNothingShown);
  park_as_result(button, call->result);
  return 0;
}

// A new object showing the first record's character that the state mask
// meets; null when no record does.
static ixa_play_work *timeline_state_object(ixa_play_work *button, uint32_t mask) {
  ixa_button_data data;
  if (!button->data || !ixa_button_data_open(&data, button->src_tag)) return nullptr;
  for (int32_t i = 0; i < data.records; i++) {
    ixa_button_record r;
    if (!ixa_button_data_record(&data, i, &r) || !(r.flags & mask)) continue;
    ixa_tag *tag = ixa_data_find_character(&button->data->index, r.character);
    if (!tag) continue;
    ixa_play_work *w = ixa_play_work_alloc(button->data);
    if (!w) return nullptr;
    w->play_flags |= button->play_flags & IXA_PLAY_NEWER;
    w->instance = ixa_layer_next_instance();
    w->src_tag = tag;
    ixa_play_work_eval_src_tag(w);
    return w;
  }
  return nullptr;
}

int32_t ixa_button_get_state_member(ixa_play_work *button, const ixa_name_key *name, ixa_variant *result) {
  if (button->header.type != IXA_TYPE_BUTTON) return -4;
  int32_t index = state_index(name);
  if (index < 0) return -4;
  if (!ixa_button_is_script_made(button)) {
    ixa_play_work *made = timeline_state_object(button, 1u << index);
    if (!made) return -4;
    park_as_result(made, result);
    return 0;
  }
  ixa_play_work *w = state_object(button, index);
  if (w) ixa_variant_set_pointer(result, w, w->header.type);
  else ixa_variant_set_null(result);
  return 0;
}

int32_t ixa_button_set_state_member(ixa_play_work *button, const ixa_name_key *name, const ixa_variant *value) {
  if (button->header.type != IXA_TYPE_BUTTON || !ixa_button_is_script_made(button)) return -4;
  int32_t index = state_index(name);
  if (index < 0) return -4;
  ixa_play_work *w = display_object_of(value);
  if (!w && !is_null_or_undefined(value)) ixa_report_data_class(1, kClass, kStateNames[index], "DisplayObject", value);
  store_state(button, index, w);
  return 0;
}


void ixa_button_show_script_state(ixa_play_work *button, int32_t status) {
  int32_t wanted = status == 3 ? 1 : status == 4 ? 2 : 0;
  int32_t shown = ixa_object_key_get_integer(&button->header, IXA_BUTTON_SHOWN_SLOT, nullptr) - IXA_NAME_UP_STATE;
  if (wanted == shown) return;
  ixa_play_work *w = state_object(button, wanted);
  if (w && refused_as_state(button, w, wanted)) w = nullptr;
  if (w || (shown >= 0 && shown < kStates && state_object(button, shown))) ixa_play_work_detach_children(button);
  if (w) {
    ixa_play_work_detach(w);
    ixa_play_work_set_child_last(button, w);
  }
  ixa_object_key_set_integer(&button->header, IXA_BUTTON_SHOWN_SLOT, IXA_NAME_UP_STATE + wanted);
}

ixa_play_work *ixa_button_script_hit_test(ixa_play_work *button, const float *point) {
  ixa_play_work *h = state_object(button, 3);
  if (!h) return nullptr;
  ixa_play_work *hit;
  if (ixa_play_work_on_stage(h)) {
    hit = ixa_check_on_point_play_work(h, point, nullptr, IXA_HIT_SELF_ONLY | IXA_HIT_FROM_WORLD, nullptr);
  } else {
    // Off the stage, the object is tested as if the button held it.
    float local[16];
    ixa_play_work_local_matrix(local, h);
    ixa_render_stack_push(&ixa_render.matrix);
    ixa_render_matrix_multiply(local);
    hit = ixa_check_on_point_play_work(h, point, nullptr, IXA_HIT_SELF_ONLY, nullptr);
    ixa_render_stack_pop(&ixa_render.matrix);
  }
  return hit ? button : nullptr;
}
