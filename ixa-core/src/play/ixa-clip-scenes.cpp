// Scenes and frame labels of a movie clip: the members that read them, the
// steps between scenes, and the Scene and FrameLabel records.
#include "ixa-clip-scenes.h"

#include <string.h>

#include "ixa-array.h"
#include "ixa-clip-methods.h"
#include "ixa-data-lookup.h"
#include "ixa-heap.h"
#include "ixa-script-status.h"
#include "ixa-script.h"

// Answers a movie clip's scene and label members and builds the Scene and FrameLabel records that
// scripts get back. Calls are matched by member name; spans come from the play work and labels
// from the timeline, and each becomes a freshly allocated record wrapped in an object variant. A
// Scene keeps the timeline and data pointers, so its labels can be listed later without the clip.
// The scene steps build no record and end in ixa_clip_move_to. ixa_clip_scenes_init hands the
// variant code the release function of both record types.
static_assert(sizeof(ixa_frame_label) == 16, "frame labels are 16-byte records");
static_assert(sizeof(ixa_scene) == 32, "scenes are 32-byte records");

static const char kClass[] = "MovieClip";

// A record stays while others share it; 0 lets the heap take it back.
template <typename Record>
static int32_t release_shared(void *record) {
  auto *r = static_cast<Record *>(record);
  // The count covers the holders beyond the first, since a new record starts at 0. With a count of
  // 2, two releases answer -6 and the third answers 0.
  if (r->share_count > 0) {
    r->share_count--;
    return -6;
  }
  return 0;
}

void ixa_clip_scenes_init(void) {
  ixa_variant_set_class_release(IXA_TYPE_FRAME_LABEL, release_shared<ixa_frame_label>);
  ixa_variant_set_class_release(IXA_TYPE_SCENE, release_shared<ixa_scene>);
}

static uint16_t name_id_of(const char *name) { return name ? (uint16_t)ixa_script_name_id(name) : 0; }

static void set_record_result(ixa_variant *result, void *record, int32_t type) {
  // The old value is freed before tag and pointer are overwritten. The share count is left alone,
  // so the variant takes over the hold the creator had.
  variant_object_free(result);
  result->tag = IXA_TAG_OBJECT;
  result->sub = (int16_t)type;
  result->v.p = record;
}

// The frame is stored from 0 within the scene: label frame 12 in a scene starting at 10 is kept as
// 2, which the "frame" member answers as 3.
static ixa_frame_label *frame_label_new(const ixa_label *label, int32_t scene_start) {
  auto *l = static_cast<ixa_frame_label *>(ixa_alloc(sizeof(ixa_frame_label)));
  *l = {0, name_id_of(label->text), label->frame - scene_start, label->text};
  return l;
}

static ixa_scene *scene_new(const ixa_play_work *w, const ixa_scene_span *span) {
  auto *s = static_cast<ixa_scene *>(ixa_alloc(sizeof(ixa_scene)));
  const ixa_tags *t = ixa_play_work_timeline(w);
  *s = {0, name_id_of(span->name), (uint16_t)span->start, (uint16_t)span->length, t ? t->timeline : nullptr,
        w->data, span->name};
  return s;
}

static bool in_span(const ixa_label *l, int32_t start, int32_t length) {
  // The end is exclusive: start 10 and length 5 cover frames 10 to 14.
  return l->frame >= start && l->frame < start + length;
}

// An Array of new FrameLabels for the labels inside a span, in frame order,
// frames relative to the span's start.
static int32_t labels_array(ixa_variant *result, ixa_data *d, const uint8_t *timeline, int32_t start, int32_t length) {
  // Two passes with the same test: the first counts matches to size the array, the second fills
  // it. A null timeline gives an empty array, not a refusal.
  int32_t n = timeline ? ixa_label_count(timeline) : 0, count = 0;
  ixa_label l = {};
  for (int32_t i = 0; i < n; i++)
    if (ixa_get_label_at(&l, d, timeline, i) == 0 && in_span(&l, start, length)) count++;
  ixa_object *array = ixa_array_new(count);
  if (!array) return IXA_SCRIPT_ABANDONED;
  int32_t status = 0;
  for (int32_t i = 0, at = 0; i < n && status == 0; i++) {
    // Skipped labels do not advance `at`, so the array has no gaps.
    if (ixa_get_label_at(&l, d, timeline, i) != 0 || !in_span(&l, start, length)) continue;
    ixa_variant element = {};
    set_record_result(&element, frame_label_new(&l, start), IXA_TYPE_FRAME_LABEL);
    status = ixa_array_set_element(array, at++, &element);
    // The local variant is emptied every round, also when storing the element failed.
    variant_object_free(&element);
  }
  // The array goes to the result even after a failed element, so it has an owner; the status tells
  // the caller it is incomplete.
  set_record_result(result, array, array->type);
  return status;
}

static int32_t scenes_array(ixa_play_work *w, ixa_variant *result) {
  int32_t count = ixa_play_work_scene_count(w);
  ixa_object *array = ixa_array_new(count);
  if (!array) return IXA_SCRIPT_ABANDONED;
  int32_t status = 0;
  for (int32_t i = 0; i < count && status == 0; i++) {
    ixa_scene_span span;
    ixa_play_work_scene_at(w, i, &span);
    ixa_variant element = {};
    set_record_result(&element, scene_new(w, &span), IXA_TYPE_SCENE);
    status = ixa_array_set_element(array, i, &element);
    variant_object_free(&element);
  }
  set_record_result(result, array, array->type);
  return status;
}

static void set_label_text(ixa_variant *result, int32_t status, const ixa_label *l) {
  // A failed lookup and a label without text both read as null.
  if (status == 0 && l->text) ixa_variant_set_text(result, l->text);
  else ixa_variant_set_null(result);
}

// Goes to the start of the scene `by` away (clamped to the scenes) and plays.
static int32_t step_scene(ixa_play_work *w, ixa_native_call *call, int32_t by) {
  if (call->argc != 0) ixa_report_method_argc_of(kClass, call);
  if (!ixa_play_work_timeline(w)) {
    ixa_report_execute_error(kClass, ixa_native_call_member(call));
    return IXA_CLIP_NO_TIMELINE;
  }
  ixa_scene_span current, target;
  ixa_play_work_current_scene(w, &current);
  // The index is not checked here: prevScene in scene 0 asks for -1 and relies on the callee to
  // bring it into range.
  ixa_play_work_scene_at(w, current.index + by, &target);
  ixa_clip_move_to(w, target.start, true);
  return 0;
}

int32_t ixa_clip_scene_member(ixa_play_work *w, ixa_native_call *call) {
  // The steps come first because they refuse a clip without a timeline, while the members read
  // below still answer for one: null labels or an empty label array.
  if (ixa_native_call_named(call, "nextScene")) return step_scene(w, call, 1);
  if (ixa_native_call_named(call, "prevScene")) return step_scene(w, call, -1);
  const ixa_tags *t = ixa_play_work_timeline(w);
  const uint8_t *timeline = t ? t->timeline : nullptr;
  ixa_label l = {};
  if (ixa_native_call_named(call, "currentLabel")) {
    set_label_text(call->result, timeline ? ixa_get_label_at_or_before(w->data, timeline, w->frame, &l) : -4, &l);
    return 0;
  }
  if (ixa_native_call_named(call, "currentFrameLabel")) {
    set_label_text(call->result, timeline ? ixa_get_label_of_frame(w->data, timeline, w->frame, &l) : -4, &l);
    return 0;
  }
  ixa_scene_span span;
  ixa_play_work_current_scene(w, &span);
  if (ixa_native_call_named(call, "currentScene")) {
    set_record_result(call->result, scene_new(w, &span), IXA_TYPE_SCENE);
    return 0;
  }
  if (ixa_native_call_named(call, "currentLabels")) return labels_array(call->result, w->data, timeline, span.start, span.length);
  if (ixa_native_call_named(call, "scenes")) return scenes_array(w, call->result);
  return -4;
}

int32_t ixa_scene_member(ixa_scene *s, ixa_native_call *call) {
  if (!s) return -4;
  if (ixa_native_call_named(call, "name")) {
    ixa_variant_set_text(call->result, s->name ? s->name : "");
  } else if (ixa_native_call_named(call, "numFrames")) {
    ixa_variant_set_integer(call->result, s->frames);
  } else if (ixa_native_call_named(call, "labels")) {
    // The record's start is an absolute frame, so the labels are filtered again from the whole
    // timeline.
    return labels_array(call->result, s->data, s->timeline, s->start, s->frames);
  } else {
    return -4;
  }
  return 0;
}

int32_t ixa_frame_label_member(ixa_frame_label *l, ixa_native_call *call) {
  if (!l) return -4;
  if (ixa_native_call_named(call, "name")) ixa_variant_set_text(call->result, l->name ? l->name : "");
  else if (ixa_native_call_named(call, "frame")) ixa_variant_set_integer(call->result, l->frame + 1);
  else return -4;
  return 0;
}
