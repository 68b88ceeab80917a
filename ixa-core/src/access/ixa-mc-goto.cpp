// The host's timeline control of a clip: play, stop, go to a frame or a
// label, single steps, and the deep forms over the clip's subtree, each
// followed by the layer's script run and bookkeeping.
#include <stdarg.h>
#include <string.h>

#include "ixa-data-lookup.h"
#include "ixa-log.h"
#include "ixa-matrix-internal.h"
#include "ixa-mc-access.h"
#include "ixa-native-call.h"
#include "ixa-sys.h"

namespace {

struct goto_op {
  const char *name;
  bool deep;
  bool play;
};

bool newer(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_NEWER) != 0; }
bool dead(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_DEAD) != 0; }

void set_playing(ixa_play_work *w, const goto_op &op) {
  if (op.deep) op.play ? ixa_play_work_deep_play(w) : ixa_play_work_deep_stop(w);
  else op.play ? ixa_play_work_play(w) : ixa_play_work_stop(w);
}

void move_to(ixa_play_work *w, int32_t frame, const goto_op &op) {
  if (op.deep) ixa_play_work_goto_frame_sync(w, frame);
  else ixa_play_work_goto_frame(w, frame);
  set_playing(w, op);
}

int32_t goto_frame(ixa_play_work *w, int32_t frame, const goto_op &op) {
  int32_t count = ixa_play_work_frame_count(w);
  if (count < 1) count = 1;
  if ((uint32_t)frame >= (uint32_t)count) {
    ixa_log_error(IXA_MC_MODULE, "%s frame no error[%d/%d]", op.name, frame, count);
    frame = count - 1;
  }
  move_to(w, frame, op);
  return IXA_OK;
}

bool numeric(const char *label) {
  if (!*label) return false;
  for (const char *c = label; *c; c++)
    if (*c < '0' || *c > '9') return false;
  return true;
}

int32_t goto_label(ixa_play_work *w, const char *label, const goto_op &op) {
  if (ixa_action_null_arguments(op.name, 1, "label", (const void *)label)) return IXA_OK;
  if (numeric(label)) {
    ixa_log_error(IXA_MC_MODULE, "%s label is Numeric[%s].", op.name, label);
    return IXA_OK;
  }
  ixa_play_work *target = ixa_mc_dummy_child(w);
  if (!target) target = w;
  const ixa_tags *t = ixa_play_work_timeline(target);
  int32_t frame = t ? ixa_get_labeled_frame_no(target->data, t->timeline, label) : IXA_E_ID;
  if (frame < 0) {
    ixa_log_error(IXA_MC_MODULE, "%s MovieClip[%s] no label[%s]", op.name, ixa_mc_display_name(target), label);
    return frame;
  }
  move_to(target, frame, op);
  if (op.deep) return IXA_OK;
  // Wrapper clips follow the label's play state without moving.
  for (ixa_play_work *c = target->first_child; c; c = c->next_sibling)
    if (ixa_mc_dummy_child(c)) set_playing(c, op);
  return IXA_OK;
}

void frame_step(ixa_play_work *w, int32_t by) {
  if (newer(w)) ixa_play_work_stop(w);
  int32_t target = w->frame + by;
  if (target < 0 || target >= ixa_play_work_frame_count(w)) {
    const char *kind = ixa_object_type_class_name(w->header.type);
    ixa_report_execute_error(kind ? kind : "", by > 0 ? "nextFrame" : "prevFrame");
  } else {
    ixa_play_work_goto_frame(w, target);
  }
  if (!newer(w)) ixa_play_work_stop(w);
}

void deep_step(ixa_play_work *w, int32_t by) {
  for (ixa_play_work *c = w->first_child, *next; c; c = next) {
    next = c->next_sibling;
    if (!dead(c)) deep_step(c, by);
  }
  if (by > 0 && (w->play_flags & IXA_PLAY_NO_ADVANCE)) return;
  frame_step(w, by);
}

int32_t run(ixa_play_work *w, uint32_t op, va_list ap) {
  switch (op) {
    case IXA_MC_PLAY: ixa_play_work_play(w); return IXA_OK;
    case IXA_MC_STOP: ixa_play_work_stop(w); return IXA_OK;
    case IXA_MC_GOTO_PLAY: return goto_frame(w, va_arg(ap, int32_t), {"ixa_mc_goto_play", false, true});
    case IXA_MC_GOTO_PLAY_LABEL:
      return goto_label(w, va_arg(ap, const char *), {"ixa_mc_goto_play_label", false, true});
    case IXA_MC_GOTO_STOP: return goto_frame(w, va_arg(ap, int32_t), {"ixa_mc_goto_stop", false, false});
    case IXA_MC_GOTO_STOP_LABEL:
      return goto_label(w, va_arg(ap, const char *), {"ixa_mc_goto_stop_label", false, false});
    case IXA_MC_NEXT_FRAME: frame_step(w, 1); return IXA_OK;
    case IXA_MC_PREV_FRAME: frame_step(w, -1); return IXA_OK;
    case IXA_MC_DEEP_GOTO_PLAY:
      return goto_frame(w, va_arg(ap, int32_t), {"ixa_mc_deep_goto_play", true, true});
    case IXA_MC_DEEP_GOTO_PLAY_LABEL:
      return goto_label(w, va_arg(ap, const char *), {"ixa_mc_deep_goto_play_label", true, true});
    case IXA_MC_DEEP_GOTO_STOP:
      return goto_frame(w, va_arg(ap, int32_t), {"ixa_mc_deep_goto_stop", true, false});
    case IXA_MC_DEEP_GOTO_STOP_LABEL:
      return goto_label(w, va_arg(ap, const char *), {"ixa_mc_deep_goto_stop_label", true, false});
    case IXA_MC_DEEP_PLAY: ixa_play_work_deep_play(w); return IXA_OK;
    case IXA_MC_DEEP_STOP: ixa_play_work_deep_stop(w); return IXA_OK;
    case IXA_MC_DEEP_NEXT_FRAME: deep_step(w, 1); return IXA_OK;
    case IXA_MC_DEEP_PREV_FRAME: deep_step(w, -1); return IXA_OK;
  }
  ixa_log_warning(IXA_MC_MODULE, "%s %s[%#x] is not supported now.", "ixa_mc_goto", "op", op);
  return IXA_E_MODE;
}

}  // namespace

extern "C" int32_t ixa_mc_goto(ixa_mc_id clip, uint32_t op, ...) {
  ixa_mc_scope scope;
  ixa_play_work *w = ixa_mc_enter((uint32_t)clip, &scope);
  if (!w) return IXA_E_ID;
  ixa_movie_work *m = ixa_layer_current();
  int32_t before = m && m->roots ? m->roots->frame : 0;
  va_list ap;
  va_start(ap, op);
  int32_t result = run(w, op, ap);
  va_end(ap);
  if (m && result == IXA_OK) {
    if (m->script_queue.total > 0) ixa_layer_run_actions(m);
    ixa_layer_process_draw_list(m);
  }
  if (m) {
    ixa_layer_loop_bookkeeping(m, before);
    if (m->state & IXA_LAYER_REMOVALS) ixa_layer_sweep(m);
  }
  ixa_sys_update_counter_advance();
  ixa_mc_leave(&scope);
  return result;
}
