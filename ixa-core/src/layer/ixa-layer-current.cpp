// Services of the current layer: its flag words, roots, draw list, the
// references it drops when a play work goes, loop bookkeeping and random
// numbers.
#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"

// Acts on whichever layer `ixa_layer_current()` returns, so the caller selects the layer first;
// without one, the calls do nothing or hand back a neutral value, and detaching a root reports an
// error. Loop bookkeeping and draw list processing take their layer as an argument instead, since
// the advance loop calls them directly. That loop empties the draw list before its passes and
// again at the end, and does the bookkeeping after each pass.
void ixa_layer_set_state(uint32_t bits) {
  if (ixa_movie_work *m = ixa_layer_current()) m->state |= bits;
}

// Both words change together: the frame and draw code tests `render_flags`, while
// `ixa_layer_get_info` reports `own_flags`.
void ixa_layer_raise_flags(uint32_t bits) {
  if (ixa_movie_work *m = ixa_layer_current()) m->render_flags |= bits, m->own_flags |= bits;
}

void ixa_layer_clear_flags(uint32_t bits) {
  if (ixa_movie_work *m = ixa_layer_current()) m->render_flags &= ~bits, m->own_flags &= ~bits;
}

uint32_t ixa_layer_render_flags(void) {
  ixa_movie_work *m = ixa_layer_current();
  return m ? m->render_flags : 0;
}

void ixa_layer_end_of_timeline(void) {
  if (ixa_movie_work *m = ixa_layer_current()) m->frame_position = (int32_t)m->frame_count;
}

// `previous_frame` is the root's frame before the pass, so a pass that left the root where it was
// counts no step.
void ixa_layer_loop_bookkeeping(ixa_movie_work *m, int32_t previous_frame) {
  ixa_play_work *root = m->roots;
  int32_t n = (int32_t)m->frame_count;
  if (!root || n <= 0 || root->frame == previous_frame) return;
  m->frame_steps++;
  // Keeps the loops already completed and replaces the frame within the loop. With 10 frames and
  // position 27, root frame 8 gives 8 + 10 * 2 = 28. Arriving at frame 0 from position 29 gives 20
  // here, and the branch below adds 10 to make 30.
  m->frame_position = root->frame + n * (m->frame_position / n);
  if (root->frame == 0) {
    m->render_flags |= IXA_RENDER_LOOPED;
    m->own_flags |= IXA_RENDER_LOOPED;
    m->frame_position += n;
  }
}

// Drops the raw pointers this layer holds to `w`. It has to run with the layer of `w` selected, or
// that layer keeps them.
void ixa_layer_forget_play_work(ixa_play_work *w) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  if (m->drag_target == w) m->drag_target = nullptr;
  if (m->mouse_target == w) m->mouse_target = nullptr;
  if (m->focus_target == w) m->focus_target = nullptr;
  if (m->previous_mouse_target == w) m->previous_mouse_target = nullptr;
  if (m->previous_focus_target == w) m->previous_focus_target = nullptr;
  for (ixa_play_work *&press : m->press_targets)
    if (press == w) press = nullptr;
  ixa_exec_queue_forget_owner(&m->script_queue, w);
  for (int32_t i = 0; i < m->draw_list_count; i++)
    if (m->draw_list[i] == w) {
      // Closes the gap and keeps the order. One match is enough, because adding refuses
      // duplicates.
      memmove(m->draw_list + i, m->draw_list + i + 1, (size_t)(m->draw_list_count - i - 1) * sizeof w);
      m->draw_list_count--;
      break;
    }
}

int32_t ixa_layer_root_count(void) {
  ixa_movie_work *m = ixa_layer_current();
  int32_t n = 0;
  for (ixa_play_work *r = m ? m->roots : nullptr; r; r = r->next_sibling) n++;
  return n;
}

// `w` must not be in a root list yet: its sibling links are overwritten without unlinking it
// first.
void ixa_layer_attach_root(ixa_play_work *w, bool at_head) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  w->parent = nullptr;
  if (at_head || !m->roots) {
    w->prev_sibling = nullptr;
    w->next_sibling = m->roots;
    if (m->roots) m->roots->prev_sibling = w;
    m->roots = w;
  } else {
    ixa_play_work *last = m->roots;
    while (last->next_sibling) last = last->next_sibling;
    last->next_sibling = w;
    w->prev_sibling = last;
    w->next_sibling = nullptr;
  }
  w->depth = IXA_DEPTH_ROOT;
  w->level = 0;
  ixa_play_work_relevel(w);
}

// Takes off the head root only; `ixa_layer_unlink_root` handles other positions. `w` is not freed.
int32_t ixa_layer_detach_root(ixa_play_work *w) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m || m->roots != w) {
    ixa_log_error("ixa-sys", "%s %s is not root", "ixa_layer_detach_root", ixa_play_work_name_text(w));
    return IXA_E_ARG;
  }
  m->roots = w->next_sibling;
  if (m->roots) m->roots->prev_sibling = nullptr;
  w->next_sibling = nullptr;
  return IXA_OK;
}

void ixa_layer_unlink_root(ixa_play_work *w) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  // `w` is looked for first, so one that is not a root of this layer keeps its links.
  for (ixa_play_work *r = m->roots; r; r = r->next_sibling) {
    if (r != w) continue;
    if (w->prev_sibling) w->prev_sibling->next_sibling = w->next_sibling;
    else m->roots = w->next_sibling;
    if (w->next_sibling) w->next_sibling->prev_sibling = w->prev_sibling;
    w->prev_sibling = w->next_sibling = nullptr;
    return;
  }
}

void ixa_layer_add_to_draw_list(ixa_play_work *w) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  for (int32_t i = 0; i < m->draw_list_count; i++)
    if (m->draw_list[i] == w) return;
  m->draw_list = static_cast<ixa_play_work **>(
      ixa_realloc(m->draw_list, (m->draw_list_count + 1) * (int32_t)sizeof *m->draw_list));
  m->draw_list[m->draw_list_count++] = w;
}

// Drawings and path masks are brought up to date by their own code; the
// list itself is emptied here.
void ixa_layer_process_draw_list(ixa_movie_work *m) {
  ixa_free(m->draw_list);
  // A null pointer and a zero count let the next add start a new array.
  m->draw_list = nullptr;
  m->draw_list_count = 0;
}

float ixa_layer_random(void) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return 0.5f;
  // The seed steps modulo 2^32 and its upper 16 bits give a result from 0 to just below 1. Seed 0
  // becomes 0x37924B5F, whose upper half 0x3792 is 14226, or about 0.217.
  m->random_seed = m->random_seed * 0x2241EC31u + 0x37924B5Fu;
  return (float)(m->random_seed >> 16) / 65536.0f;
}

uint32_t ixa_layer_next_instance(void) {
  ixa_movie_work *m = ixa_layer_current();
  // Incremented before use, so a fresh counter yields 1 and 0 stands for no layer.
  return m ? ++m->instance_counter : 0;
}

bool ixa_layer_uses_3d(void) {
  ixa_movie_work *m = ixa_layer_current();
  return m && (m->state & IXA_LAYER_3D);
}

void ixa_layer_set_3d(bool on) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  m->state = on ? m->state | IXA_LAYER_3D : m->state & ~(uint32_t)IXA_LAYER_3D;
}

static void mark_newer(ixa_play_work *first) {
  for (ixa_play_work *w = first; w; w = w->next_sibling) {
    w->play_flags |= IXA_PLAY_NEWER;
    mark_newer(w->first_child);
  }
}

void ixa_layer_register_stream(ixa_data *data, bool share) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m || !data) return;
  int32_t id = (int32_t)data->stream_id;
  // A stream already listed leaves here, so its share count rises at most once for this layer.
  for (int32_t i = 0; i < m->referenced_count; i++)
    if (m->referenced_streams[i] == id) return;
  m->referenced_streams = static_cast<int32_t *>(
      ixa_realloc(m->referenced_streams, (m->referenced_count + 1) * (int32_t)sizeof(int32_t)));
  m->referenced_streams[m->referenced_count++] = id;
  if (share) data->share_count++;
  ixa_abc_data_register(data);
  if (!(m->state & IXA_LAYER_AWAITS_STREAM)) return;
  // The first new stream ends the wait: clearing the stopped bit lets `ixa_layer_advance` run the
  // layer again, now at the stream's frame rate.
  m->state &= ~(uint32_t)(IXA_LAYER_AWAITS_STREAM | IXA_LAYER_STOPPED);
  m->frame_rate = data->frame_rate;
  if (data->flags & IXA_DATA_NEWER_DIALECT) {
    m->state |= IXA_LAYER_NEWER_SCRIPTS;
    mark_newer(m->roots);
  }
}
