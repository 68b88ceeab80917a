// The play works' side of the script queue: frame actions queued on their
// layer, the queue run after each tick, and what the queue asks of a
// state's owner.
#include "ixa-action-run.h"
#include "ixa-clip-methods.h"
#include "ixa-exec-state.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"

ixa_exec_state *ixa_layer_queue_block(ixa_play_work *w, const uint8_t *code, int32_t size, ixa_data *data,
                                      int32_t kind) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return nullptr;
  ixa_exec_state *state = ixa_exec_queue_push(&m->script_queue, IXA_EXEC_FRAME_ROW);
  ixa_exec_state_init(state, w, code, data, kind);
  state->code_size = size;
  state->owner_layer = m->id;
  return state;
}

void ixa_layer_queue_action(ixa_play_work *w, const ixa_tag *tag, int32_t frame) {
  ixa_exec_state *state = ixa_layer_queue_block(w, tag->body, (int32_t)ixa_tag_length(tag), w->data, IXA_EXEC_KIND_FRAME);
  if (state) state->frame = (uint16_t)frame;
}

enum {
  kClipActionsSize = 4,
  kClipActionCount = 10,
  kClipActionEntries = 12,
  kClipActionEntrySize = 8,
  kClipEventLoad = 0x1,
  kOnLoad = 1285
};

// Clip actions of the older dialect: the entries that handle the load
// event run as "onLoad" with the data of the timeline that placed the clip.
void ixa_play_work_queue_load_actions(ixa_play_work *w) {
  const uint8_t *r = w->clip_actions;
  if (!r || !(w->play_flags & IXA_PLAY_CLIP_ACTIONS) || (w->play_flags & IXA_PLAY_NEWER)) return;
  uint32_t size = ixa_get_u32(r, kClipActionsSize);
  if (size < kClipActionEntries) return;
  ixa_data *data = w->parent ? w->parent->data : w->data;
  uint32_t count = ixa_get_u16(r, kClipActionCount);
  for (uint32_t i = 0; i < count; i++) {
    uint32_t at = kClipActionEntries + i * kClipActionEntrySize;
    if (at + kClipActionEntrySize > size) return;
    if (!(r[at] & kClipEventLoad)) continue;
    uint32_t code = at + ixa_get_u16(r, at + kClipActionEntrySize - 2);
    if (code >= size) continue;
    if (ixa_exec_state *state = ixa_layer_queue_block(w, r + code, (int32_t)(size - code), data, IXA_EXEC_KIND_CLIP_LOAD)) {
      state->event_name = kOnLoad;
      state->flags |= IXA_EXEC_EVENT_NAME;
    }
  }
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
