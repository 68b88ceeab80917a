// The display walk: one play work drawn from outside, its masks and
// content drawn with its own matrix current, and its children back to
// front with the clip-depth mask stack. Every push is popped and every
// mask level opened is released before a step returns.
#include <string.h>

#include "ixa-display.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-mask-path.h"
#include "ixa-movie-work.h"
#include "ixa-render-state.h"
#include "ixa-render-table.h"
#include "ixa-stage.h"
#include "ixa-sys-state.h"
#include "ixa-text.h"

// Walks a tree of play works and issues the draws for each. ixa_play_work_draw enters at the root
// and hands over to ixa_play_work_draw_sub, which opens the work's own masks, draws its content
// and releases them; content that holds children goes on to ixa_play_work_draw_children, which
// calls ixa_play_work_draw_sub again per child. The steps share the matrix, colour and projection
// stacks and the mask depth in ixa_render, so a child must be drawn while its parent's entries are
// still on top. Mask levels are numbered upward from the enclosing level and released in reverse.
static const char kModule[] = "ixa-play";
enum { kCullTransparent = 0x1000, kInlineMasks = 4, kSlots = 5 };

// Bit 0x80 is ignored, so kinds 0 and 0x80 both count as writing. While this holds, hidden works
// are drawn too, since their shape still forms the mask.
static bool writing_mask(void) { return (ixa_render.mask_kind & ~0x80) == 0; }

// The identity flag alone is not enough: a work with a 3D offset still needs its local matrix
// pushed.
static bool identity_without_pivot(const ixa_play_work *w) { return w->matrix_identity && !w->has_offset3d; }

// Reads the parent's effective blend, so the parent must have been through here earlier in the
// walk. Modes 1 and 2 count as 0, and a parent value above 2 replaces the work's own: own 8 under
// parent 5 gives 5, own 8 under parent 0 stays 8. Mode 12 is exempt and keeps its value under any
// parent.
static void effective_blend(ixa_play_work *w) {
  uint8_t b = w->blend_mode;
  if (b != 12) {
    if (b == 1 || b == 2) b = 0;
    if (w->parent) {
      uint8_t p = w->parent->effective_blend;
      if (p > 2) b = p;
    }
  }
  w->effective_blend = b;
}

// Pushes the matrix stack with w's transform applied first; false when
// w's transform is the identity and nothing was pushed.
static bool push_own_matrix(const ixa_play_work *w) {
  // The caller must keep the answer and pop only on true, otherwise it would remove its parent's
  // matrix.
  if (identity_without_pivot(w)) return false;
  ixa_render_stack_push(&ixa_render.matrix);
  float local[16];
  ixa_play_work_local_matrix(local, w);
  ixa_render_matrix_multiply(local);
  return true;
}

// The Stage's matrix is part of the layer's: what is drawn under it is
// hit, masked and placed under it too.
void ixa_play_work_full_world(float *out, const ixa_play_work *w, bool with_scroll) {
  float world[16], layer[16];
  ixa_play_work_world_matrix(world, w, -1, with_scroll);
  ixa_stage_get_matrix(layer);
  ixa_m44_mul(out, layer, world);
}

static void push_projection(const float *m44) {
  ixa_render_projection_push();
  ixa_render_projection_set(m44);
}

// Entry point for a work with no enclosing mask: level 0 and no rectangle. The caller sets up
// whatever matrix the work is to be drawn under.
void ixa_play_work_draw(ixa_play_work *w, int32_t mode) {
  if ((w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_IS_MASK))) return;
  if ((w->play_flags & IXA_PLAY_HIDDEN) && !writing_mask()) return;
  effective_blend(w);
  bool pushed = push_own_matrix(w);
  float projection[16];
  bool projected = ixa_play_work_root_projection(projection, w);
  if (projected) push_projection(projection);
  ixa_mask_set set;
  ixa_play_work_mask_info(w, &set);
  ixa_play_work_draw_sub(w, &set, nullptr, 0, mode);
  if (projected) ixa_render_stack_pop(&ixa_render.projection);
  if (pushed) ixa_render_stack_pop(&ixa_render.matrix);
}

// A negative id means there is no shape to draw.
static void draw_host_shape(const ixa_host_shape *s) {
  if (s->id < 0) return;
  const float r[4] = {s->rect.xmin, s->rect.xmax, s->rect.ymin, s->rect.ymax};
  ixa_render_live.set_draw_rect(r);
  ixa_draw_set_white();
  ixa_render_draw_shape((uint32_t)s->id);
}

// The mask object's content, drawn with its own world matrix.
static void draw_mask_object(ixa_play_work *m, const float *world, int32_t mode) {
  // The matrix is overwritten, not multiplied: the mask may sit elsewhere in the tree, so the
  // matrix of the work it masks must not affect it.
  ixa_render_stack_push(&ixa_render.matrix);
  memcpy(ixa_render_matrix_top(), world, 64);
  ixa_play_work_draw_graphics(m);
  if (m->host_shape) draw_host_shape(m->host_shape);
  else if (m->src_tag) ixa_draw_tag(m, m->src_tag, mode);
  else ixa_play_work_draw_children(m, mode);
  ixa_render_stack_pop(&ixa_render.matrix);
}

// Opens `level` with m's content as the mask and leaves its rectangle in `out`, which the caller
// needs again to release the level. On refusal no level was opened, so there is nothing to
// release. With `drawn` false the content is not written and only the rectangle limits what
// follows.
static int32_t mask_by_object(ixa_play_work *m, const ixa_rect *enclosing, int32_t level, bool drawn,
                              int32_t mode, ixa_rect *out) {
  float world[16];
  ixa_play_work_full_world(world, m, true);
  ixa_rect bounds;
  ixa_rect_empty(&bounds);
  ixa_play_work_bounds(&bounds, m, world, false);
  if (ixa_rect_is_empty(&bounds)) return IXA_E_REFUSED;
  if (ixa_play_work_clip_rect(out, world, enclosing, enclosing ? 1 : 0, &bounds)) return IXA_E_REFUSED;
  if (drawn) {
    // Operation 0 starts writing the mask, and the operation 1 below ends that and makes the level
    // limit later draws. The mask content has to be drawn between the two.
    ixa_play_work_set_mask(0, level, out);
    draw_mask_object(m, world, mode);
  }
  ixa_play_work_set_mask(1, level, out);
  return IXA_OK;
}

// Matrix the rectangle mask is drawn in, by the space its flags choose.
static void rect_mask_space(float *out, const ixa_play_work *w) {
  uint32_t d = w->display_flags;
  if (d & IXA_DISPLAY_RECT_MASK_CURRENT) {
    memcpy(out, ixa_render_matrix_top(), 64);
    if (w->has_offset3d) {
      float shift[16], r[16];
      ixa_m44_identity(shift);
      shift[12] = w->offset3d[0], shift[13] = w->offset3d[1];
      ixa_m44_mul(r, out, shift);
      memcpy(out, r, 64);
    }
  } else if ((d & IXA_DISPLAY_RECT_MASK_PARENT) && ixa_render.matrix.depth > 0) {
    // Takes the entry just under the top of the matrix stack, hence the depth test before it.
    memcpy(out, ixa_render.matrix.entries + (ixa_render.matrix.depth - 1) * 64, 64);
  } else {
    ixa_m44_identity(out);
  }
}

// The current matrix with (-x, -y) applied first.
static void scrolled(float *out, const ixa_rect *scroll) {
  float shift[16];
  ixa_m44_identity(shift);
  shift[12] = -scroll->xmin, shift[13] = -scroll->ymin;
  ixa_m44_mul(out, ixa_render_matrix_top(), shift);
}

static void draw_opaque_background(ixa_play_work *w) {
  ixa_rect r;
  if (w->display_flags & IXA_DISPLAY_SCROLL_RECT) {
    r = {0, w->scroll_rect.xmax - w->scroll_rect.xmin, 0, w->scroll_rect.ymax - w->scroll_rect.ymin};
    // The rectangle was built from zero and is moved back to the scroll origin: a scroll range of
    // 10 to 110 becomes 0 to 100, then 10 to 110 again. This matches the scrolled matrix, which
    // subtracts the same origin.
    r.xmin += w->scroll_rect.xmin, r.xmax += w->scroll_rect.xmin;
    r.ymin += w->scroll_rect.ymin, r.ymax += w->scroll_rect.ymin;
  } else if (!ixa_play_work_local_bounds(&r, w, false)) {
    return;
  }
  // The colour stack is reset for the quad so that the transforms in force do not tint the
  // background.
  ixa_render_stack_push(&ixa_render.colour);
  ixa_render_colour_reset();
  const float rect[4] = {r.xmin, r.xmax, r.ymin, r.ymax};
  ixa_render_live.set_draw_rect(rect);
  ixa_render_set_blend(0);
  uint32_t c = w->opaque_background & 0xFFFFFF;
  float saved[4];
  memcpy(saved, ixa_render.fill, sizeof saved);
  uint32_t key = ixa_render.fill_key;
  // Unpacks 0xRRGGBB to the range 0 to 1: 0xFF8000 gives 1, about 0.5 and 0. Alpha is fixed at 1.
  ixa_render.fill[0] = (float)(c >> 16) / 255.0f;
  ixa_render.fill[1] = (float)((c >> 8) & 0xFF) / 255.0f;
  ixa_render.fill[2] = (float)(c & 0xFF) / 255.0f;
  ixa_render.fill[3] = 1.0f;
  ixa_render.fill_key = c;
  ixa_draw_quad(&r);
  // Flushed before the old fill and its key are put back, so the quad goes out with the
  // background's colour.
  ixa_render_live.flush_point();
  memcpy(ixa_render.fill, saved, sizeof saved);
  ixa_render.fill_key = key;
  ixa_render_stack_pop(&ixa_render.colour);
}

// Background, script graphics and host shape come first and so lie beneath the rest. After them
// one source is used, in the order tag, text field, path content, children. A type that is no
// known container is reported, but its children are still walked.
static void draw_content(ixa_play_work *w, int32_t mode) {
  if (w->display_flags & IXA_DISPLAY_OPAQUE_BACKGROUND) draw_opaque_background(w);
  ixa_play_work_draw_graphics(w);
  if (w->host_shape) draw_host_shape(w->host_shape);
  if (w->src_tag) {
    ixa_draw_tag(w, w->src_tag, mode);
    return;
  }
  if (ixa_text_is_field(w)) {
    ixa_text_draw_field(w);
    return;
  }
  if ((w->display_flags & IXA_DISPLAY_PATH_CONTENT) && w->path_shape) {
    ixa_play_work_draw_path_content(w->path_shape, false);
    return;
  }
  if (!ixa_play_work_container_type(w->header.type)) ixa_play_work_unknown_owner("ixa_play_work_draw_sub", w);
  ixa_play_work_draw_children(w, mode);
}

// The renderer finds a cached bitmap's data through the value every draw
// passes: the record's payload after its first word. A flag whose record
// has gone is dropped.
static void select_bitmap_cache(ixa_play_work *w) {
  // Changes ixa_render.user_data without saving it; ixa_play_work_draw_sub keeps the earlier value
  // and restores it.
  if (!(w->display_flags & IXA_DISPLAY_CACHE_KEY)) return;
  ixa_object *record = ixa_object_key_get_object(&w->header, IXA_ITEM_BITMAP_CACHE, IXA_TYPE_BITMAP_CACHE);
  if (record) ixa_render.user_data = (uint64_t)(uintptr_t)record + 4;
  else w->display_flags &= ~(uint32_t)IXA_DISPLAY_CACHE_KEY;
}

// Opens up to five masks in a fixed order: object, path, rectangle, scroll, clip. The first
// refusal skips the remaining masks and the content, yet the release loop still runs for the
// levels already opened. `enclosing` is used for clipping only when `level` is above 0.
void ixa_play_work_draw_sub(ixa_play_work *w, ixa_mask_set *set, const ixa_rect *enclosing, int32_t level,
                            int32_t mode) {
  uint32_t d = w->display_flags;
  int32_t mask_mode = mode, content_mode = mode;
  bool draw_object = mode != 1;
  if (d & (IXA_DISPLAY_MASK_MODE_DRAW | IXA_DISPLAY_MASK_MODE_SCISSOR)) {
    // Gives 4 when the draw flag is set and 3 for scissor alone. The content takes over this mode
    // only when its own flag asks for it.
    mask_mode = 3 + ((d & IXA_DISPLAY_MASK_MODE_DRAW) ? 1 : 0);
    draw_object = (d & IXA_DISPLAY_MASK_MODE_DRAW) != 0;
    if (d & IXA_DISPLAY_MASK_MODE_CONTENT) content_mode = mask_mode;
  }
  ixa_rect used[kSlots];
  // `b` is the next free offset above `level` and moves on only when a mask opens, so levels stay
  // consecutive. At level 2 with an object and a scroll mask, the object gets level 3 and the
  // scroll level 4, stored as offsets 1 and 2.
  int32_t offsets[kSlots] = {}, b = 1;
  bool opened[kSlots] = {}, refused = false;
  const ixa_rect *clip = level > 0 ? enclosing : nullptr;
  if (set->object) {
    refused = mask_by_object(set->object, clip, level + b, draw_object, mode, &used[0]) != IXA_OK;
    if (!refused) opened[0] = true, offsets[0] = b++;
  }
  ixa_aep_path_data *path_content = nullptr;
  if (!refused && set->path) {
    ixa_aep_path_data_apply_pending(set->path);
    if (set->path->flags & IXA_AEP_CONTENT) {
      // Path data flagged as content opens no level; it is drawn later in place of the work's own
      // content.
      path_content = set->path;
    } else {
      refused = ixa_play_work_draw_path_mask(set->path, clip, level + b, &used[1], ixa_render_matrix_top(),
                                             mask_mode) != IXA_OK;
      if (!refused) opened[1] = true, offsets[1] = b++;
    }
  }
  if (!refused && set->rect) {
    float m[16];
    rect_mask_space(m, w);
    refused = ixa_play_work_draw_rect_mask(clip, level + b, &used[2], m, set->rect, mask_mode) != IXA_OK;
    if (!refused) opened[2] = true, offsets[2] = b++;
  }
  bool scrolled_matrix = false;
  if (!refused && set->scroll) {
    float m[16];
    scrolled(m, set->scroll);
    refused = ixa_play_work_draw_rect_mask(clip, level + b, &used[3], m, set->scroll, mask_mode) != IXA_OK;
    if (!refused) {
      opened[3] = true, offsets[3] = b++;
      // Pushed only once the scroll mask is open. The content and the clip rectangle below are
      // then both placed in the scrolled space.
      ixa_render_stack_push(&ixa_render.matrix);
      memcpy(ixa_render_matrix_top(), m, 64);
      scrolled_matrix = true;
    }
  }
  if (!refused && set->clip) {
    refused = ixa_play_work_draw_rect_mask(clip, level + b, &used[4], ixa_render_matrix_top(), set->clip,
                                           mask_mode) != IXA_OK;
    if (!refused) opened[4] = true, offsets[4] = b++;
  }
  if (!refused) {
    bool colour = (d & IXA_DISPLAY_CXFORM) != 0;
    if (colour) {
      ixa_render_stack_push(&ixa_render.colour);
      ixaColorTransform t;
      memcpy(&t, w->cxform, sizeof t);
      ixa_render_colour_transform(&t);
    }
    if (w->filters.count) ixa_filter_list_apply(&w->filters);
    ixa_render_set_blend(w->effective_blend);
    // Kept so that this work's cache value does not carry over to the works drawn after it.
    uint64_t cache_value = ixa_render.user_data;
    select_bitmap_cache(w);
    if (path_content) ixa_play_work_draw_path_content(path_content, true);
    else draw_content(w, content_mode);
    ixa_render.user_data = cache_value;
    if (w->filters.count) ixa_filter_list_unapply(&w->filters);
    if (colour) ixa_render_stack_pop(&ixa_render.colour);
  }
  if (scrolled_matrix) ixa_render_stack_pop(&ixa_render.matrix);
  bool released = false;
  // Highest level first, the reverse of the opening order, with the rectangle each level was
  // opened with.
  for (int32_t s = kSlots - 1; s >= 0; s--) {
    if (!opened[s]) continue;
    ixa_play_work_set_mask(2, level + offsets[s], &used[s]);
    released = true;
  }
  // Releasing leaves the enclosing level unselected, so it is selected again for the siblings that
  // follow. Level 0 has no mask to select.
  if (released && level > 0 && enclosing) ixa_play_work_set_mask(1, level, enclosing);
}

// One clip-depth mask of a child walk. `clip_depth` is the last depth it covers, and `active` is 0
// when its area was empty and no mask level was opened for it.
typedef struct mask_entry {
  ixa_rect rect;
  int32_t clip_depth;
  int32_t active;
} mask_entry;

// The entry at index i belongs to mask level base + i. `entries` points into the struct itself
// until the first growth, so a mask_stack must not be copied by value.
typedef struct mask_stack {
  mask_entry inline_entries[kInlineMasks];
  mask_entry *entries;
  int32_t count, capacity, base;
} mask_stack;

// Doubles when full, from 4 to 8 and so on. Growth moves the entries, so pointers into the stack
// taken before a push may be stale, and `e` must not point into it.
static void stack_push(mask_stack *s, const mask_entry *e) {
  if (s->count == s->capacity) {
    int32_t grown = s->capacity * 2;
    auto *heap = static_cast<mask_entry *>(ixa_alloc(grown * (int32_t)sizeof(mask_entry)));
    memcpy(heap, s->entries, (size_t)s->count * sizeof(mask_entry));
    if (s->entries != s->inline_entries) ixa_free(s->entries);
    s->entries = heap;
    s->capacity = grown;
  }
  s->entries[s->count++] = *e;
}

// Removes the entries whose range ends before `depth` (all with no next
// child) and selects the remaining top level again.
static void pop_ended(mask_stack *s, bool all, int32_t depth) {
  bool removed = false;
  // Entry 0 is the enclosing area and stays. The end depth is inclusive: a mask with clip_depth 5
  // still covers a child at depth 5 and ends at depth 6.
  while (s->count > 1 && (all || s->entries[s->count - 1].clip_depth < depth)) {
    mask_entry *e = &s->entries[--s->count];
    if (e->active) ixa_play_work_set_mask(2, s->base + s->count, &e->rect);
    removed = true;
  }
  int32_t top = s->count - 1;
  if (removed && s->base + top > 0) ixa_play_work_set_mask(1, s->base + top, &s->entries[top].rect);
}

static bool culled(const ixa_play_work *w) {
  return (ixa_sys.flags & kCullTransparent) && w->cxform[3] < 0.01f && w->cxform[7] < 0.01f;
}

// Expects c's own matrix to be on the stack already, as ixa_play_work_draw_children arranges.
static void push_clip_mask(mask_stack *s, ixa_play_work *c, int32_t mode) {
  mask_entry e = {};
  ixa_rect_empty(&e.rect);
  e.clip_depth = c->clip_depth;
  ixa_play_work_bounds(&e.rect, c, ixa_render_matrix_top(), false);
  const mask_entry *top = &s->entries[s->count - 1];
  // Clamped to the mask below it, except for the first mask of a walk at level 0, where nothing
  // encloses it.
  if (!ixa_rect_is_empty(&e.rect) && !(s->count == 1 && s->base == 0)) {
    ixa_rect clamped;
    ixa_play_work_clip_rect(&clamped, ixa_render_matrix_top(), &top->rect, 1, &e.rect);
    e.rect = clamped;
  }
  bool empty = ixa_rect_is_empty(&e.rect) || !(e.rect.xmax > e.rect.xmin) || !(e.rect.ymax > e.rect.ymin);
  int32_t level = s->base + s->count;
  // Pushed even when empty: as an inactive top entry it makes the walk skip the children in its
  // range, which would otherwise be drawn unmasked.
  stack_push(s, &e);
  if (empty) return;
  // Fetched again from the stack, because the push may have moved the entries that `top` points
  // into.
  mask_entry *pushed = &s->entries[s->count - 1];
  if (mode != 1) {
    ixa_play_work_set_mask(0, level, &pushed->rect);
    if (c->host_shape) draw_host_shape(c->host_shape);
    if (c->src_tag) ixa_draw_tag(c, c->src_tag, mode);
  }
  ixa_play_work_set_mask(1, level, &pushed->rect);
  pushed->active = 1;
}

// A child's own projection, pushed; false when it has none.
static bool push_own_projection(ixa_play_work *c) {
  float projection[16];
  if (!ixa_play_work_own_projection(projection, c)) return false;
  push_projection(projection);
  return true;
}

// The parent's projection, pushed once for a run of children placed in 3D;
// without a parent record the projection in force stays.
static void push_parent_projection(ixa_play_work *w) {
  float projection[16];
  // Pushed before the parent is asked, so the run always owes exactly one pop, whether or not a
  // projection was set.
  ixa_render_projection_push();
  if (ixa_play_work_parent_projection(projection, w)) ixa_render_projection_set(projection);
}

// A child's projection: its own, or the run's it joins (`*shared` tells
// whether the run's is pushed). The first child after a run ends the run's
// projection before it pushes its own. Answers whether its own was pushed.
static bool push_child_projection(ixa_play_work *w, ixa_play_work *c, bool *shared) {
  bool in_run = (c->display_flags & IXA_DISPLAY_PLACED_3D) != 0;
  if (*shared && !in_run) {
    ixa_render_stack_pop(&ixa_render.projection);
    *shared = false;
  }
  bool own = push_own_projection(c);
  // A child in a run with its own projection leaves the run as it is: its projection lies on top
  // and is popped after the child, which uncovers the shared one.
  if (!own && in_run && !*shared) {
    push_parent_projection(w);
    *shared = true;
  }
  return own;
}

// Siblings are drawn in list order, and pop_ended relies on their depths rising along it. A child
// with clip_depth of 0 or more is not drawn as content but masks the later siblings up to that
// depth. While a mask is being written this does not apply, and such a child is drawn like the
// others.
void ixa_play_work_draw_children(ixa_play_work *w, int32_t mode) {
  if ((w->play_flags & IXA_PLAY_DEAD) || !w->first_child) return;
  bool mask_writing = writing_mask();
  if (!mask_writing && ((w->play_flags & IXA_PLAY_HIDDEN) || culled(w))) return;
  mask_stack s = {};
  s.entries = s.inline_entries;
  s.capacity = kInlineMasks;
  const int32_t *r = ixa_render.mask_rect;
  // Turns x, y, width, height into xmin, xmax, ymin, ymax: 10, 20, 100, 50 becomes 10, 110, 20,
  // 70.
  mask_entry first = {{(float)r[0], (float)(r[0] + r[2]), (float)r[1], (float)(r[1] + r[3])}, 0, 1};
  s.base = ixa_render.mask_depth;
  stack_push(&s, &first);
  bool shared = false;
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    if (c->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_IS_MASK)) continue;
    bool is_clip_mask = c->clip_depth >= 0;
    // Clip masks pass even when hidden or transparent, since only their shape matters.
    if (!mask_writing && !is_clip_mask && ((c->play_flags & IXA_PLAY_HIDDEN) || culled(c))) continue;
    effective_blend(c);
    bool pushed = push_own_matrix(c);
    // After the matrix push, because a child's own projection is computed from the matrix on top.
    bool own = push_child_projection(w, c, &shared);
    pop_ended(&s, false, c->depth);
    if (!mask_writing && is_clip_mask) {
      push_clip_mask(&s, c, mode);
    } else if (s.entries[s.count - 1].active) {
      ixa_mask_set set;
      ixa_play_work_mask_info(c, &set);
      mask_entry *top = &s.entries[s.count - 1];
      ixa_rect enclosing = top->rect;
      ixa_play_work_draw_sub(c, &set, &enclosing, s.base + s.count - 1, mode);
    }
    if (own) ixa_render_stack_pop(&ixa_render.projection);
    if (pushed) ixa_render_stack_pop(&ixa_render.matrix);
  }
  // A run that reaches the last child has no later sibling to end it, so its projection is popped
  // here.
  if (shared) ixa_render_stack_pop(&ixa_render.projection);
  pop_ended(&s, true, 0);
  if (s.entries != s.inline_entries) ixa_free(s.entries);
}

// Draws what a tag defines, for the work that shows it. A hidden work is skipped unless a mask is
// being written. A missing or unknown tag is logged and draws nothing.
void ixa_draw_tag(ixa_play_work *w, const ixa_tag *tag, int32_t mode) {
  if ((w->play_flags & IXA_PLAY_HIDDEN) && (ixa_render.mask_kind & ~0x80) != 0) return;
  if (!tag) {
    ixa_log_error(kModule, "can not get tag to %s.", "draw");
    return;
  }
  uint32_t code = ixa_tag_code(tag);
  switch (code) {
    case IXA_TAG_DEFINE_SPRITE:
    case IXA_TAG_DEFINE_BUTTON:
      ixa_play_work_draw_children(w, mode);
      return;
    case IXA_TAG_DEFINE_SHAPE:
      if (tag->work) draw_host_shape(&static_cast<const ixa_shape_character *>(tag->work)->shape);
      return;
    case IXA_TAG_DEFINE_EDIT_TEXT:
      ixa_text_draw_field(w);
      return;
    case IXA_TAG_DEFINE_TEXT:
      ixa_text_draw_static(w);
      return;
    case IXA_TAG_DEFINE_MORPH_SHAPE:
      // The morph is brought up to date before it is drawn.
      ixa_play_work_update_morph(w, tag);
      ixa_play_work_draw_morph(w);
      return;
    case IXA_TAG_DEFINE_BITS:
    case IXA_TAG_DEFINE_VIDEO:
      return;
    default:
      ixa_log_error(kModule, "%s unknown tag(id=%d group=%d(%s)).", "ixa_draw_tag", -1, (int)code,
                    ixa_tag_get_name(code));
  }
}
