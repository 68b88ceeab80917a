// The play works' side of the script queue: frame actions queued on their
// layer, the queue run after each tick, and what the queue asks of a
// state's owner.
#include "ixa-action-run.h"
#include "ixa-clip-methods.h"
#include "ixa-exec-state.h"
#include "ixa-movie-work.h"

void ixa_layer_queue_action(ixa_play_work *w, const ixa_tag *tag, int32_t frame) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  ixa_exec_state *state = ixa_exec_queue_push(&m->script_queue, IXA_EXEC_FRAME_ROW);
  ixa_exec_state_init(state, w, tag->body, w->data, IXA_EXEC_KIND_FRAME);
  state->code_size = (int32_t)ixa_tag_length(tag);
  state->frame = (uint16_t)frame;
  state->owner_layer = m->id;
}

void ixa_layer_run_actions(ixa_movie_work *m) {
  ixa_movie_work *saved = ixa_layer_select(m);
  ixa_exec_queue_run(&m->script_queue);
  ixa_layer_select(saved);
}

void ixa_layer_drop_actions(ixa_movie_work *m) { ixa_exec_queue_reset(&m->script_queue); }

static bool owner_removed(const ixa_play_work *w) {
  return (w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_REMOVED)) != 0;
}

static int32_t owner_frame(const ixa_play_work *w) { return w->frame; }

static bool render_requested(void) {
  ixa_movie_work *m = ixa_layer_current();
  return m && (m->state & IXA_LAYER_RENDER_REQUESTED);
}

static const ixa_exec_owner_ops kPlayOwners = {owner_removed, owner_frame, render_requested};

void ixa_play_script_init(void) {
  ixa_exec_set_owner_ops(&kPlayOwners);
  ixa_action_set_engine(&ixa_clip_action_engine);
}
