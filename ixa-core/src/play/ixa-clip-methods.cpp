// Movie-clip timeline methods: stop, play, the gotos by frame number or
// label, and the single frame steps.
#include <math.h>
#include <stdlib.h>

#include "ixa-clip-methods.h"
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

// Index before offset and range checks; false when the value names none.
static bool raw_frame(ixa_play_work *w, const ixa_variant *value, bool label_only, int32_t *frame) {
  if (ixa_variant_is_number(value) && !label_only) {
    double d = ixa_variant_get_dv(value);
    if (!(fabs(d - trunc(d)) < 1e-7) || !(fabs(d) < 2147483647.0)) return false;
    *frame = (int32_t)trunc(d) - 1;
    return true;
  }
  if (!is_text(value)) return false;
  const char *text = ixa_variant_get_text(value);
  if (!label_only && text && ixa_text_numeric_type(text) == IXA_TAG_INTEGER) {
    *frame = (int32_t)strtol(text, nullptr, 10) - 1;
    return true;
  }
  *frame = label_frame(w, text);
  return *frame >= 0;
}

int32_t ixa_clip_frame_of(ixa_play_work *w, const ixa_variant *value, int32_t offset, bool label_only,
                          const char *member, int32_t *frame) {
  if (!ixa_play_work_timeline(w)) {
    ixa_report_execute_error(kClass, member);
    return IXA_CLIP_NO_TIMELINE;
  }
  int32_t n = ixa_play_work_frame_count(w), f = 0;
  if (!raw_frame(w, value, label_only, &f)) {
    ixa_report_arg_error(kClass, member, "frame", value);
    if (!newer(w)) return IXA_CLIP_BAD_FRAME;
    f = 0;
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

static void set_playing(ixa_play_work *w, bool play) {
  if (play) ixa_play_work_play(w);
  else ixa_play_work_stop(w);
}

void ixa_clip_move_to(ixa_play_work *w, int32_t frame, bool play) {
  // The newer dialect sets the play state first so the new frame's
  // scripts see it; the older one moves first.
  if (newer(w)) set_playing(w, play);
  ixa_play_work_goto_frame(w, frame);
  if (!newer(w)) set_playing(w, play);
}

int32_t ixa_clip_goto(ixa_play_work *w, const ixa_variant *value, int32_t offset, bool play,
                      const char *member) {
  int32_t frame = 0;
  int32_t status = ixa_clip_frame_of(w, value, offset, false, member, &frame);
  if (status < 0) return status;
  ixa_clip_move_to(w, frame, play);
  return 0;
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

static int32_t goto_method(ixa_play_work *w, ixa_native_call *call, bool play) {
  check_argc(call, 1, newer(w) ? 2 : 1);
  ixa_variant *frame = ixa_native_call_arg(call, 0);
  if (!frame) return 0;
  return ixa_clip_goto(w, frame, 0, play, ixa_native_call_member(call));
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
  }
  return -4;
}
