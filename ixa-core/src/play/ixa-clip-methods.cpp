// Movie-clip timeline methods: stop, play, the gotos by frame number or
// label, and the single frame steps.
#include <math.h>
#include <stdlib.h>

#include "ixa-clip-methods.h"
#include "ixa-clip-scenes.h"
#include "ixa-abc-script.h"
#include "ixa-data-lookup.h"

static const char kClass[] = "MovieClip";

static bool newer(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_NEWER) != 0; }

static bool is_text(const ixa_variant *v) {
  return v->tag == IXA_TAG_STRING || v->tag == IXA_TAG_CONST_STRING;
}

// Frame index of a label in the clip's timeline, or a negative status.
static int32_t label_frame(ixa_play_work *w, const char *label) {
  const ixa_tags *t = ixa_play_work_timeline(w);
  return t && label ? ixa_get_labeled_frame_no(w->data, t->timeline, label) : -4;
}

// A frame number counted from 1 in a scene, as an index; far-off numbers
// stay far off without overflowing the range checks.
static int32_t from_one(int64_t number, int32_t scene_start) {
  int64_t index = number - 1 + scene_start;
  return (int32_t)(index < -(INT32_MAX / 2) ? -(INT32_MAX / 2) : index > INT32_MAX / 2 ? INT32_MAX / 2 : index);
}

// Index before offset and range checks; false when the value names none,
// with the frame a newer clip uses instead. Numbers count from the start of
// the scene; labels name their own frame.
static bool raw_frame(ixa_play_work *w, const ixa_variant *value, bool label_only, int32_t scene_start,
                      int32_t *frame) {
  *frame = scene_start;
  if (ixa_variant_is_number(value) && !label_only) {
    double d = ixa_variant_get_dv(value);
    if (!(fabs(d - trunc(d)) < 1e-7) || !(fabs(d) < 2147483647.0)) return false;
    *frame = from_one((int64_t)trunc(d), scene_start);
    return true;
  }
  if (!is_text(value)) return false;
  const char *text = ixa_variant_get_text(value);
  if (!label_only && text && ixa_text_numeric_type(text) == IXA_TAG_INTEGER) {
    *frame = from_one(strtoll(text, nullptr, 10), scene_start);
    return true;
  }
  int32_t labelled = label_frame(w, text);
  *frame = labelled >= 0 ? labelled : 0;
  return labelled >= 0;
}

static int32_t frame_in_scene(ixa_play_work *w, const ixa_variant *value, int32_t offset, bool label_only,
                              int32_t scene_start, const char *member, int32_t *frame) {
  if (!ixa_play_work_timeline(w)) {
    ixa_report_execute_error(kClass, member);
    return IXA_CLIP_NO_TIMELINE;
  }
  int32_t n = ixa_play_work_frame_count(w), f = 0;
  if (!raw_frame(w, value, label_only, scene_start, &f)) {
    ixa_report_arg_error(kClass, member, "frame", value);
    if (!newer(w)) return IXA_CLIP_BAD_FRAME;
  }
  if (f >= n - offset) {
    ixa_report_arg_error(kClass, member, "frame", value);
    if (!newer(w) && f < 0) return IXA_CLIP_BAD_FRAME;
  }
  f += offset;
  if (f > n - 1) f = n - 1;
  *frame = f < 0 ? 0 : f;
  return 0;
}

int32_t ixa_clip_frame_of(ixa_play_work *w, const ixa_variant *value, int32_t offset, bool label_only,
                          const char *member, int32_t *frame) {
  return frame_in_scene(w, value, offset, label_only, 0, member, frame);
}

static void set_playing(ixa_play_work *w, bool play) {
  if (play) ixa_play_work_play(w);
  else ixa_play_work_stop(w);
}

void ixa_clip_move_to(ixa_play_work *w, int32_t frame, bool play) {
  // A newer clip running its own frame scripts moves once they end: they
  // go on in the frame they were started for.
  if (newer(w) && (w->header.object_flags & IXA_OBJ_IN_TICK) && frame != w->frame)
    return ixa_play_work_defer_goto(w, frame, play);
  // The newer dialect sets the play state first so the new frame's
  // scripts see it; the older one moves first.
  if (newer(w)) set_playing(w, play);
  ixa_play_work_goto_frame(w, frame);
  if (!newer(w)) set_playing(w, play);
}

static int32_t goto_in_scene(ixa_play_work *w, const ixa_variant *value, int32_t offset, int32_t scene_start,
                             bool play, const char *member) {
  int32_t frame = 0;
  int32_t status = frame_in_scene(w, value, offset, false, scene_start, member, &frame);
  if (status < 0) return status;
  ixa_clip_move_to(w, frame, play);
  return 0;
}

int32_t ixa_clip_goto(ixa_play_work *w, const ixa_variant *value, int32_t offset, bool play,
                      const char *member) {
  return goto_in_scene(w, value, offset, 0, play, member);
}

static void check_argc(const ixa_native_call *call, int32_t low, int32_t high) {
  if (call->argc < low || call->argc > high) ixa_report_method_argc_of(kClass, call);
}

static int32_t step(ixa_play_work *w, const ixa_native_call *call, int32_t by) {
  const char *member = ixa_native_call_member(call);
  if (!ixa_play_work_timeline(w)) {
    ixa_report_execute_error(kClass, member);
    return IXA_CLIP_NO_TIMELINE;
  }
  if (newer(w)) ixa_play_work_stop(w);
  int32_t target = w->frame + by;
  if (target < 0 || target >= ixa_play_work_frame_count(w)) {
    ixa_report_execute_error(kClass, member);
    ixa_play_work_stop(w);
    return 0;
  }
  ixa_clip_move_to(w, target, false);
  return 0;
}

// First frame of the scene a newer clip's goto counts in: the named one,
// else the current one. The older dialect has no scene argument.
static int32_t goto_scene_start(ixa_play_work *w, const ixa_native_call *call) {
  if (!newer(w)) return 0;
  const ixa_variant *name = ixa_native_call_arg(call, 1);
  if (!name) return ixa_play_work_scene_start(w, w->frame);
  int32_t index = 0, start = 0, length = 0;
  const char *text = is_text(name) ? ixa_variant_get_text(name) : nullptr;
  if (ixa_play_work_find_scene(w, text, &index, &start, &length) == 0) return start;
  ixa_report_arg_error(kClass, ixa_native_call_member(call), "scene", name);
  return 0;
}

static int32_t goto_method(ixa_play_work *w, ixa_native_call *call, bool play) {
  check_argc(call, 1, newer(w) ? 2 : 1);
  ixa_variant *value = ixa_native_call_arg(call, 0);
  if (!value) return 0;
  return goto_in_scene(w, value, 0, goto_scene_start(w, call), play, ixa_native_call_member(call));
}

// Script depths count from the lowest depth scripts can place at.
static const int32_t kScriptDepthBase = 16384;

static int32_t instance_at_depth(ixa_play_work *w, ixa_native_call *call) {
  check_argc(call, 1, 1);
  const ixa_variant *value = ixa_native_call_arg(call, 0);
  double depth = value && value->tag != IXA_TAG_UNDEFINED ? ixa_variant_get_dv(value) : 0;
  if (!value || value->tag == IXA_TAG_UNDEFINED || depth != trunc(depth) || !isfinite(depth)) {
    ixa_report_arg_error(kClass, ixa_native_call_member(call), "depth", value);
    if (!isfinite(depth)) depth = 0;
  }
  ixa_play_work *child = nullptr;
  if (fabs(depth) < 2147483647.0 - kScriptDepthBase)
    child = ixa_play_work_find_child(w, (int32_t)trunc(depth) + kScriptDepthBase);
  if (child && !(child->play_flags & IXA_PLAY_DEAD)) ixa_variant_set_pointer(call->result, child, child->header.type);
  else ixa_value_clear(call->result);
  return 0;
}

int32_t ixa_clip_call_method(ixa_play_work *w, ixa_native_call *call) {
  switch (call->name_id) {
    case IXA_METHOD_STOP:
    case IXA_METHOD_PLAY:
      check_argc(call, 0, 0);
      set_playing(w, call->name_id == IXA_METHOD_PLAY);
      return 0;
    case IXA_METHOD_GOTO_AND_PLAY: return goto_method(w, call, true);
    case IXA_METHOD_GOTO_AND_STOP: return goto_method(w, call, false);
    case IXA_METHOD_PREV_FRAME: check_argc(call, 0, 0); return step(w, call, -1);
    case IXA_METHOD_NEXT_FRAME: check_argc(call, 0, 0); return step(w, call, 1);
    case IXA_METHOD_ADD_FRAME_SCRIPT: return ixa_abc_add_frame_script(w, call);
    case IXA_METHOD_GET_INSTANCE_AT_DEPTH: return instance_at_depth(w, call);
    case IXA_METHOD_NEXT_SCENE:
    case IXA_METHOD_PREV_SCENE: return ixa_clip_scene_member(w, call);
  }
  return -4;
}
