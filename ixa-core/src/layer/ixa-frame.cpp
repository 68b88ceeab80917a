// The frame cycle: frame begin, the advance of each layer (time scaled by
// its speed, ticks in whole frame periods), frame end, and the draw of
// the layers in priority order.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "ixa-display.h"
#include "ixa-drag.h"
#include "ixa-emanager.h"
#include "ixa-heap.h"
#include "ixa-key.h"
#include "ixa-layer.h"
#include "ixa-loader.h"
#include "ixa-local-connection.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-mask-path.h"
#include "ixa-motion.h"
#include "ixa-object.h"
#include "ixa-movie-work.h"
#include "ixa-timer.h"
#include "ixa-tween.h"
#include "ixa-play-events.h"
#include "ixa-render-entry.h"
#include "ixa-render-state.h"
#include "ixa-render-table.h"
#include "ixa-script-mouse.h"
#include "ixa-stage.h"
#include "ixa-sound.h"
#include "ixa-stream-table.h"
#include "ixa-sys-state.h"
#include "ixa-sys.h"
#include "ixa-xmlctrl.h"

static const char kModule[] = "ixa-sys";
enum { kStackEntries = 64, kOutlineCorners = 0x2000, kMaxTicksPerAdvance = 10000 };
static const int32_t kMaxFrameRate = 240;

static bool render_open;

bool ixa_render_is_open(void) { return render_open; }

// A layer whose mouse the host set this frame keeps it; the others follow
// the global mouse.
static void take_mouse(ixa_movie_work *m) {
  if (!(m->state & IXA_LAYER_MOUSE_SET)) memcpy(m->mouse, ixa_sys.mouse, sizeof m->mouse);
  if (m->render_flags & IXA_RENDER_NO_BUTTONS) m->mouse[2] = 0;
}

// The play work under the mouse becomes the mouse target of the frame.
void ixa_layer_mouse_step(ixa_movie_work *m) {
  m->previous_mouse_target = m->mouse_target;
  m->previous_focus_target = m->focus_target;
  m->mouse_target = m->focus_target = nullptr;
  if (m->render_flags & IXA_RENDER_MOUSE) {
    take_mouse(m);
    ixa_layer_drag_step(m);
    if (m->state & IXA_LAYER_MOUSE_TARGETS) {
      m->mouse_target = ixa_layer_hit_at_mouse();
      m->focus_target = ixa_layer_focus_at_mouse();
    }
  }
  m->state &= ~(uint32_t)IXA_LAYER_MOUSE_SET;
}

static void each_mouse_step(ixa_movie_work *m, void *) {
  m->state |= IXA_LAYER_POINTER_FRESH;
  if (m->state & IXA_LAYER_NO_MOUSE) return;
  ixa_movie_work *saved = ixa_layer_select(m);
  if (m->state & IXA_LAYER_MOUSE_TARGETS) ixa_sys.frame_stats[3]++;
  ixa_layer_mouse_step(m);
  ixa_layer_select(saved);
}

// The tween and animator passes are player-wide: they run once a frame,
// after the first layer advance of the frame, so that what they set is
// drawn in that frame.
static bool player_passes_due;

static void run_player_passes(void) {
  if (!player_passes_due) return;
  player_passes_due = false;
  ixa_tween_advance_all();
  int32_t status = ixa_animator_frame_pass();
  if (status != 0) ixa_log_error(kModule, "%s script error(%d)", "ixa_animator_frame_pass", (int)status);
}

extern "C" int32_t ixa_frame_begin(void) {
  player_passes_due = true;
  memset(ixa_sys.frame_stats, 0, sizeof ixa_sys.frame_stats);
  bool layers = ixa_layer_release_requested(), streams = ixa_stream_take_frame_check();
  if (layers) ixa_layer_release_pending();
  if (streams) ixa_check_stream_work();
  if (layers || streams) ixa_log_repeat_reset();
  render_open = true;
  ixa_render_begin();
  ixa_sound_system_frame_begin();
  ixa_layer_for_each(each_mouse_step, nullptr);
  ixa_loader_list_frame_begin();
  return IXA_OK;
}

static void each_frame_end(ixa_movie_work *m, void *) {
  ixa_object_release_queued(m);
  m->mouse[3] = 0;
  memcpy(m->previous_mouse, m->mouse, sizeof m->previous_mouse);
}

extern "C" int32_t ixa_frame_end(void) {
  ixa_local_connection_frame_end();
  ixa_key_frame_end();
  ixa_script_mouse_frame_end();
  ixa_layer_for_each(each_frame_end, nullptr);
  ixa_sys.mouse[3] = 0;
  ixa_render_end();
  ixa_render_live.flush_point();
  ixa_sys_update_counter_advance();
  render_open = false;
  return IXA_OK;
}

void ixa_layer_sweep(ixa_movie_work *m) {
  m->state &= ~(uint32_t)IXA_LAYER_REMOVALS;
  ixa_play_work_sweep_removed(m->roots);
}

static void clear_newly_placed(ixa_movie_work *m) {
  if (!(m->state & IXA_LAYER_CLEAR_NEWLY_PLACED)) return;
  ixa_play_work_clear_newly_placed(m->roots);
  m->state &= ~(uint32_t)IXA_LAYER_CLEAR_NEWLY_PLACED;
}

static uint16_t event_bits(const ixa_play_work *r) {
  return r->self_events | r->header.listener_bits | r->subtree_events;
}

// One pass over the levels: pending unloads, the pointer and key walks
// while the layer has such listeners, and on a tick the level's tick and
// its frame events. Mouse listeners take each frame's pointer once (the
// first pass after the frame began): an advance of several passes, or a
// second advance, would send their over, out and click events again.
// The Stage takes each step right after the first level.
static void pass_roots(ixa_movie_work *m, bool tick, int32_t direction) {
  for (ixa_play_work *r = m->roots, *next; r; r = next) {
    next = r->next_sibling;
    bool first = r == m->roots;
    if (event_bits(r) & IXA_EVENT_UNLOAD) ixa_play_work_check_unload(r);
    if (m->state & IXA_LAYER_MOUSE_TARGETS) ixa_play_work_check_mouse_event(r);
    if (first) ixa_stage_mouse_dispatch(m->stage, (m->state & IXA_LAYER_POINTER_FRESH) != 0);
    if (m->state & IXA_LAYER_KEY_TARGETS) ixa_play_work_check_key_event(r);
    if (first) ixa_stage_key_dispatch(m->stage);
    // A button's update may have moved the next root under the button.
    if (r->level == 0) next = r->next_sibling;
    if (!tick) continue;
    ixa_play_work_advance(r, direction);
    if (event_bits(r) & (IXA_EVENT_FRAME | IXA_EVENT_EXIT_FRAME))
      ixa_play_work_frame_events(r, r->self_events | r->header.listener_bits);
    if (first) ixa_stage_frame_events(m->stage);
  }
  m->state &= ~(uint32_t)IXA_LAYER_POINTER_FRESH;
}

// Render listeners hear of a tick that asked for the render pass.
static void render_roots(ixa_movie_work *m) {
  if (!(m->state & IXA_LAYER_RENDER_REQUESTED)) return;
  for (ixa_play_work *r = m->roots; r; r = r->next_sibling)
    if (!(r->display_flags & IXA_DISPLAY_OFF_STAGE)) ixa_play_work_render_events(r);
  ixa_stage_render_event(m->stage);
  ixa_layer_run_actions(m);
}

// The time between ticks. A frame rate far past the 60 Hz display (the
// data's, or one its scripts set) would walk the timelines thousands of
// times in one advance: the layer ticks no faster than kMaxFrameRate.
static float frame_period(const ixa_movie_work *m) {
  float rate = m->frame_rate;
  if (!(rate > 0) || !isfinite(rate)) return 1.0f;
  if (rate <= (float)kMaxFrameRate) return 1.0f / rate;
  ixa_log_warning(kModule, "%s frame rate %g is above %d, ticks at %d", "ixa_layer_advance", (double)rate,
                  kMaxFrameRate, kMaxFrameRate);
  return 1.0f / (float)kMaxFrameRate;
}

static void advance_ticks(ixa_movie_work *m, float dt) {
  if (!render_open) ixa_log_fatal(kModule, "need ixa_render_init before ixa_do_render");
  ixa_sys.frame_stats[0]++;
  bool pending = (m->state & IXA_LAYER_REMOVALS) != 0;
  m->state &= ~(uint32_t)(IXA_LAYER_RENDER_REQUESTED | IXA_LAYER_REMOVALS);
  float x = dt * m->speed, c;
  if (m->render_flags & IXA_RENDER_PAUSED) {
    c = 0;
    if (!pending) return;
  } else {
    c = fabsf(x);
    if (!(c > 0) && !pending) return;
  }
  ixa_movie_work *saved = ixa_layer_select(m);
  ixa_stage3d_update();
  bool forced = false;
  if (pending) {
    ixa_layer_sweep(m);
    forced = (m->state & IXA_LAYER_REMOVALS) != 0;
    m->state &= ~(uint32_t)IXA_LAYER_REMOVALS;
  }
  ixa_layer_process_draw_list(m);
  clear_newly_placed(m);
  float e = frame_period(m);
  int32_t ticks = 0;
  while (c > 0 || forced) {
    forced = false;
    if (ticks == kMaxTicksPerAdvance) {
      ixa_log_error(kModule, "%s stops after %d ticks in one advance", "ixa_layer_advance", ticks);
      break;
    }
    float rest = 0;
    if (c > e && c + m->accumulator >= 2 * e) {
      rest = c - e;
      // A period too small to change the time left ends the pass instead
      // of looping for ever (a frame rate far past any display's).
      if (rest >= c) rest = 0;
      c = e;
    }
    m->accumulator += c;
    m->elapsed += c;
    bool tick = m->accumulator >= e;
    int32_t before = m->roots ? m->roots->frame : 0;
    if (tick) {
      m->accumulator -= e;
      ticks++;
    }
    // The tick's frame actions run before the timers, the XML controller
    // and the eManager get their step; what each of those queues runs
    // right after it.
    pass_roots(m, tick, x >= 0 ? 1 : -1);
    ixa_layer_run_actions(m);
    ixa_layer_loop_bookkeeping(m, before);
    if (m->timers) {
      ixa_timer_layer_advance(m->timers);
      ixa_layer_run_actions(m);
    }
    if (m->xmlctrl) {
      ixa_xmlctrl_update(m->xmlctrl);
      ixa_layer_run_actions(m);
    }
    if (m->emanager) {
      ixa_emanager_dispatch(m->emanager);
      ixa_layer_run_actions(m);
    }
    if (m->state & IXA_LAYER_STOPPED) break;
    c = rest;
  }
  ixa_aep_update_registered();
  render_roots(m);
  clear_newly_placed(m);
  if (m->state & IXA_LAYER_REMOVALS) ixa_layer_sweep(m);
  ixa_layer_process_draw_list(m);
  ixa_layer_select(saved);
}

// The frame's key transitions have been seen once the layer advanced.
void ixa_layer_advance(ixa_movie_work *m, float dt) {
  if (m->state & IXA_LAYER_STOPPED) return;
  advance_ticks(m, dt);
  if (m->key_buffer) ixa_key_age_buffer(m->key_buffer);
}

struct group_pick {
  int32_t mode, id;
  float dt;
};

static void each_advance(ixa_movie_work *m, void *user) {
  auto *p = static_cast<group_pick *>(user);
  if (p->mode == IXA_ADVANCE_GROUP && (uint16_t)m->group != (uint16_t)p->id) return;
  ixa_layer_advance(m, p->dt);
}

extern "C" int32_t ixa_system_advance(float dt, int32_t mode, int32_t id) {
  if (!(dt > 0)) return IXA_OK;
  group_pick pick = {mode, id, dt};
  switch (mode) {
    case IXA_ADVANCE_FRAME:
      ixa_frame_begin();
      ixa_layer_for_each(each_advance, &pick);
      run_player_passes();
      ixa_frame_end();
      break;
    case IXA_ADVANCE_ALL:
    case IXA_ADVANCE_GROUP:
      ixa_layer_for_each(each_advance, &pick);
      run_player_passes();
      break;
    case IXA_ADVANCE_ONE:
      if (ixa_movie_work *m = ixa_layer_lookup(id, "ixa_system_advance")) ixa_layer_advance(m, dt);
      run_player_passes();
      break;
    default:
      ixa_log_error(kModule, "%s unknown type(%d)", "ixa_system_advance", (int)mode);
      return IXA_E_ARG;
  }
  ixa_layer_select(nullptr);
  return IXA_OK;
}

// Corners of a rectangle as the host takes them: a closed outline of five
// points with system flag 0x2000, else four in strip order.
static int32_t corners(float *out, float l, float r, float t, float b) {
  if (ixa_sys.flags & kOutlineCorners) {
    const float v[10] = {l, t, r, t, r, b, l, b, l, t};
    memcpy(out, v, sizeof v);
    return 5;
  }
  const float v[8] = {l, t, r, t, l, b, r, b};
  memcpy(out, v, sizeof v);
  return 4;
}

static bool rotates(const float *m) {
  return m[1] != 0 || m[2] != 0 || m[4] != 0 || m[6] != 0 || m[8] != 0 || m[9] != 0;
}

static void apply_clip(const ixa_movie_work *m, int32_t depth, const int32_t *r, const float *quad,
                       int32_t count, const float *matrix) {
  bool drawn = m->clip_mode == IXA_CLIP_MASK || (m->clip_mode == IXA_CLIP_AUTO && matrix && rotates(matrix));
  if (drawn) {
    ixa_render_set_mask(0, depth, r);
    ixa_render_draw_primitive(quad, count, 5, 1);
  }
  ixa_render_set_mask(1, depth, r);
}

// The renderer's block belongs with the layer's root: a layer that lost
// either has none to hand over any more.
static void take_renderer_data(ixa_movie_work *m) {
  if (!(m->state & IXA_LAYER_RENDERER_DATA)) return;
  if (!m->roots || !m->renderer_data) {
    m->state &= ~(uint32_t)IXA_LAYER_RENDERER_DATA;
    return;
  }
  ixa_render.user_data = (uint64_t)(uintptr_t)(m->renderer_data + 1);
}

// A layer placed in 3D, or showing its background while its content is in
// 3D, draws under its extra 3D matrix or else the view of its own size.
static bool push_layer_projection(const ixa_movie_work *m) {
  bool background_3d = (m->render_flags & IXA_RENDER_BACKGROUND) && (m->state & IXA_LAYER_3D);
  if (!(m->state & IXA_LAYER_MATRIX_3D) && !m->matrix3d && !background_3d) return false;
  float top[16];
  if (m->matrix3d) memcpy(top, m->matrix3d, sizeof top);
  else ixa_layer_view_projection(top, (float)m->width, (float)m->height);
  ixa_render_projection_push();
  ixa_render_projection_set(top);
  return true;
}

static void draw_roots(const ixa_movie_work *m) {
  ixa_stage_apply_transform(m->stage);
  ixa_stage_apply_color(m->stage);
  for (ixa_play_work *r = m->roots; r; r = r->next_sibling)
    if (!(r->display_flags & IXA_DISPLAY_OFF_STAGE)) ixa_play_work_draw(r, m->clip_mode);
}

void ixa_layer_draw(ixa_movie_work *m) {
  if (!(m->render_flags & IXA_RENDER_VISIBLE)) return;
  ixa_layer_select(m);
  ixa_render_live.set_priority(m->priority);
  take_renderer_data(m);
  uint32_t f = m->render_flags;
  float *clip_quad = m->clip_quad, *stage_quad = m->stage_quad;
  int32_t clip_n = 0, stage_n = 0, clip_r[4] = {}, stage_r[4] = {};
  const float *cr = m->clip_rect;
  if (f & IXA_RENDER_CLIP_RECT) {
    clip_n = corners(clip_quad, cr[0], cr[1], cr[2], cr[3]);
    clip_r[0] = (int32_t)cr[0], clip_r[1] = (int32_t)cr[2];
    clip_r[2] = (int32_t)(cr[1] - cr[0]), clip_r[3] = (int32_t)(cr[3] - cr[2]);
  }
  if (f & (IXA_RENDER_STAGE_CLIP | IXA_RENDER_BACKGROUND))
    stage_n = corners(stage_quad, 0, (float)m->width, 0, (float)m->height);
  ixa_render.mask_kind = 1;
  ixa_render.mask_depth = 0;
  memset(ixa_render.mask_rect, 0, sizeof ixa_render.mask_rect);
  ixa_render.alpha_override = 0;
  ixa_render_colour_reset();
  ixa_render_hsv_reset();
  if (f & IXA_RENDER_CLIP_RECT) {
    ixa_m44_identity(ixa_render_matrix_top());
    apply_clip(m, 1, clip_r, clip_quad, clip_n, nullptr);
  }
  bool projected = push_layer_projection(m);
  memcpy(ixa_render_matrix_top(), m->matrix, sizeof m->matrix);
  if (m->cxform) {
    ixaColorTransform t;
    memcpy(&t, m->cxform, sizeof t);
    ixa_render_colour_transform(&t);
  }
  int32_t stage_depth = (f & IXA_RENDER_CLIP_RECT) ? 2 : 1;
  if (f & IXA_RENDER_STAGE_CLIP) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int i = 0; i < 4; i++) {
      float p[4] = {i & 1 ? (float)m->width : 0, i & 2 ? (float)m->height : 0, 0, 1}, q[4];
      ixa_m44_transform_point(q, m->matrix, p);
      for (int k = 0; k < 2; k++) lo[k] = fminf(lo[k], q[k]), hi[k] = fmaxf(hi[k], q[k]);
    }
    const ixa_rect stage_box = {lo[0], hi[0], lo[1], hi[1]};
    ixa_rect_to_mask(stage_r, &stage_box);
    if (f & IXA_RENDER_CLIP_RECT) {
      int32_t x0 = stage_r[0] > clip_r[0] ? stage_r[0] : clip_r[0];
      int32_t y0 = stage_r[1] > clip_r[1] ? stage_r[1] : clip_r[1];
      int32_t x1 = stage_r[0] + stage_r[2] < clip_r[0] + clip_r[2] ? stage_r[0] + stage_r[2] : clip_r[0] + clip_r[2];
      int32_t y1 = stage_r[1] + stage_r[3] < clip_r[1] + clip_r[3] ? stage_r[1] + stage_r[3] : clip_r[1] + clip_r[3];
      stage_r[0] = x0, stage_r[1] = y0, stage_r[2] = x1 > x0 ? x1 - x0 : 0, stage_r[3] = y1 > y0 ? y1 - y0 : 0;
    }
    apply_clip(m, stage_depth, stage_r, stage_quad, stage_n, m->matrix);
  }
  if (f & IXA_RENDER_BACKGROUND) ixa_render_background_quad(m->background, stage_quad, stage_n == 5);
  draw_roots(m);
  if (f & IXA_RENDER_STAGE_CLIP) ixa_render_set_mask(2, stage_depth, stage_r);
  if (projected) ixa_render_stack_pop(&ixa_render.projection);
  if (f & IXA_RENDER_CLIP_RECT) ixa_render_set_mask(2, 1, clip_r);
  ixa_render.user_data = 0;
}

struct draw_entry {
  uint16_t priority, index;
};

static int compare_entries(const void *a, const void *b) {
  return (int)static_cast<const draw_entry *>(a)->priority - (int)static_cast<const draw_entry *>(b)->priority;
}

struct draw_pick {
  int32_t mode, id, count;
  draw_entry *entries;
  int32_t index;
};

static bool drawable(const ixa_movie_work *m) {
  return (m->render_flags & IXA_RENDER_VISIBLE) && !(m->state & IXA_LAYER_ERASED);
}

static void each_gather(ixa_movie_work *m, void *user) {
  auto *p = static_cast<draw_pick *>(user);
  if (drawable(m) && (p->mode == 1 || (p->mode == 2 && (uint16_t)m->group == (uint16_t)p->id) ||
                      (p->mode == 5 && m->id == p->id)))
    p->entries[p->count++] = {(uint16_t)m->priority, (uint16_t)(m->id & 0x1FFFF)};
}

static void each_once_draw(ixa_movie_work *m, void *user) {
  auto *p = static_cast<draw_pick *>(user);
  if (drawable(m) && (p->mode == 1 || (uint16_t)m->group == (uint16_t)p->id)) ixa_layer_draw(m);
}

extern "C" int32_t ixa_system_draw(int32_t mode, int32_t id) {
  if (mode != 1 && mode != 2 && mode != 5) {
    ixa_log_error(kModule, "%s unknown type(%d)", "ixa_system_draw", (int)mode);
    return IXA_E_ARG;
  }
  int32_t total = ixa_layer_live_count();
  if (!total && !ixa_layer_once_in_use()) return IXA_OK;
  draw_entry local[kStackEntries];
  draw_pick pick = {mode, id, 0, local, 0};
  if (total > kStackEntries) pick.entries = static_cast<draw_entry *>(ixa_alloc(total * (int32_t)sizeof(draw_entry)));
  ixa_layer_for_each(each_gather, &pick);
  bool inside = render_open;
  if (inside) {
    ixa_render_direct_begin();
  } else {
    ixa_render_begin();
    ixa_render_draw_reset();
  }
  qsort(pick.entries, (size_t)pick.count, sizeof(draw_entry), compare_entries);
  for (int32_t i = 0; i < pick.count; i++)
    if (ixa_movie_work *m = ixa_layer_slot(pick.entries[i].index)) ixa_layer_draw(m);
  // Once-layers handed out this frame come after the normal layers.
  if (mode != 5) ixa_layer_for_each_once(each_once_draw, &pick);
  if (inside) {
    ixa_render_direct_end();
  } else {
    ixa_render_live.finish_frame();
    ixa_render_end();
  }
  ixa_layer_select(nullptr);
  if (pick.entries != local) ixa_free(pick.entries);
  return IXA_OK;
}
