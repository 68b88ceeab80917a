// Masks of the display walk: the five mask sources of a play work, the
// visible rectangle of a draw, and the rectangle and path masks that open
// a mask level through set_mask; path data drawn as content.
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "ixa-display.h"
#include "ixa-m44.h"
#include "ixa-mask-path.h"
#include "ixa-render-state.h"
#include "ixa-render-table.h"

// Builds the masks that limit drawing. A source rectangle or path is carried to the screen as a
// box around its transformed corners, cut to the enclosing clip, and refused when no area remains.
// Otherwise its shape is drawn between two set_mask calls, first mode 0 or 0x80 and then mode 1,
// or the mode 1 call alone serves when the box itself is the mask. Rectangles hold min and max
// edges, and xmin above xmax, or ymin above ymax, means empty.
static const float kUnbounded = 1e30f;

// The edges are inverted so that the first point merged with fminf and fmaxf sets all four.
void ixa_rect_empty(ixa_rect *r) { *r = {kUnbounded, -kUnbounded, kUnbounded, -kUnbounded}; }

bool ixa_rect_is_empty(const ixa_rect *r) { return r->xmin > r->xmax || r->ymin > r->ymax; }

void ixa_play_work_mask_info(ixa_play_work *w, ixa_mask_set *set) {
  *set = {};
  // The object mask depends on play_flags alone, so it is reported even when the display flags
  // below name no source.
  if ((w->play_flags & IXA_PLAY_HAS_MASK) && w->mask && !(w->mask->play_flags & IXA_PLAY_DEAD))
    set->object = w->mask;
  uint32_t d = w->display_flags;
  if (!(d & IXA_DISPLAY_MASK_SOURCES)) return;
  if (d & IXA_DISPLAY_PATH_MASK) set->path = w->path_mask;
  // The rectangle pointers lead into w itself, so the set must not outlive it.
  if (d & IXA_DISPLAY_RECT_MASK_ANY) set->rect = &w->rect_mask;
  if (d & IXA_DISPLAY_SCROLL_RECT) set->scroll = &w->scroll_rect;
  if (d & IXA_DISPLAY_CLIP_RECT) set->clip = &w->clip_rect;
}

// Edges stop at half the integer range: an unbounded rectangle then covers
// everything a host can address, and the width between any two edges, or
// an edge plus a width, is still an integer.
static const double kMaskEdgeLimit = INT32_MAX / 2;

// The clamp comes before the cast because converting an out-of-range double to an integer is
// undefined.
static int32_t mask_edge(double edge) { return (int32_t)fmin(fmax(edge, -kMaskEdgeLimit), kMaskEdgeLimit); }

// Rounds outward so that partly covered pixels stay inside: xmin 10.2 and xmax 20.5 give x 10 and
// width 21 - 10 = 11.
void ixa_rect_to_mask(int32_t *out, const ixa_rect *r) {
  int32_t x = mask_edge(floor(r->xmin)), y = mask_edge(floor(r->ymin));
  out[0] = x, out[1] = y;
  out[2] = mask_edge(ceil(r->xmax)) - x, out[3] = mask_edge(ceil(r->ymax)) - y;
}

void ixa_play_work_set_mask(int32_t mode, int32_t level, const ixa_rect *r) {
  int32_t rect[4];
  ixa_rect_to_mask(rect, r);
  ixa_render_set_mask(mode, level, rect);
}

static bool depth_terms(const float *m) {
  return m[2] != 0 || m[6] != 0 || m[8] != 0 || m[9] != 0 || m[10] != 1 || m[14] != 0;
}

// Only scale, flip and translation pass. A quarter turn fails too, since m[1] and m[4] are then
// not zero.
bool ixa_play_work_axis_aligned(const float *m) {
  return m[1] == 0 && m[4] == 0 && !depth_terms(m);
}

// Returns true when nothing is left to draw. With depth terms the content box is not used, and the
// whole clip, or an unbounded rectangle, stands in for it.
bool ixa_play_work_clip_rect(ixa_rect *out, const float *world, const ixa_rect *clip, int32_t level,
                             const ixa_rect *content) {
  if (depth_terms(world)) {
    if (level <= 0 || !clip) *out = {-kUnbounded, kUnbounded, -kUnbounded, kUnbounded};
    else *out = *clip;
  } else if (level > 0 && clip) {
    *out = {fminf(fmaxf(content->xmin, clip->xmin), clip->xmax), fminf(fmaxf(content->xmax, clip->xmin), clip->xmax),
            fminf(fmaxf(content->ymin, clip->ymin), clip->ymax), fminf(fmaxf(content->ymax, clip->ymin), clip->ymax)};
  } else {
    *out = *content;
  }
  // Clamping content 0..50 to clip 100..200 gives 100..100, whose zero width counts as nothing
  // left. The negated comparison also catches NaN.
  return !(out->xmax - out->xmin > 0) || !(out->ymax - out->ymin > 0);
}

// All four corners are needed because a rotation can make any of them the extreme one. An empty r
// does not stay empty, since its inverted corners still span a box, so test r itself. out must not
// be r, as it is reset first.
void ixa_rect_transform(ixa_rect *out, const ixa_rect *r, const float *m) {
  ixa_rect_empty(out);
  for (int i = 0; i < 4; i++) {
    float p[4] = {i & 1 ? r->xmax : r->xmin, i & 2 ? r->ymax : r->ymin, 0, 1}, q[4];
    ixa_m44_transform_point(q, m, p);
    out->xmin = fminf(out->xmin, q[0]), out->xmax = fmaxf(out->xmax, q[0]);
    out->ymin = fminf(out->ymin, q[1]), out->ymax = fmaxf(out->ymax, q[1]);
  }
}

void ixa_draw_quad(const ixa_rect *r) {
  const float v[8] = {r->xmin, r->ymin, r->xmax, r->ymin, r->xmin, r->ymax, r->xmax, r->ymax};
  ixa_render_draw_primitive(v, 4, 5, 1);
}

void ixa_draw_set_white(void) {
  for (float &c : ixa_render.fill) c = 1.0f;
  ixa_render.fill_key = 0xFFFFFFFF;
}

// fill_key mirrors fill and lets a repeated colour return early, so code that changes one must
// change the other.
void ixa_draw_set_colour(uint32_t colour) {
  if (colour == ixa_render.fill_key) return;
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&colour);
  for (int i = 0; i < 4; i++) ixa_render.fill[i] = (float)bytes[i] / 255.0f;
  ixa_render.fill_key = colour;
}

int32_t ixa_play_work_draw_rect_mask(const ixa_rect *clip, int32_t level, ixa_rect *bounds_out,
                                     const float *world, const ixa_rect *rect, int32_t mode) {
  ixa_rect screen;
  ixa_rect_transform(&screen, rect, world);
  // The refusal comes before any render call, though bounds_out is already written.
  if (ixa_play_work_clip_rect(bounds_out, world, clip, clip ? 1 : 0, &screen)) return IXA_E_REFUSED;
  // Mode 5 picks by matrix: an axis-aligned rectangle equals its screen box, while a rotated one
  // fills only part of it and must be drawn.
  if (mode == 5) mode = ixa_play_work_axis_aligned(world) ? 1 : 2;
  if (mode != 1) {
    ixa_play_work_set_mask(0, level, bounds_out);
    ixa_render_stack_push(&ixa_render.matrix);
    // The quad is given in local coordinates, so world replaces the pushed matrix instead of being
    // multiplied onto it.
    memcpy(ixa_render_matrix_top(), world, 64);
    const float r[4] = {rect->xmin, rect->xmax, rect->ymin, rect->ymax};
    ixa_render_live.set_draw_rect(r);
    ixa_render_set_blend(0);
    ixa_draw_set_white();
    ixa_draw_quad(rect);
    ixa_render_stack_pop(&ixa_render.matrix);
  }
  ixa_play_work_set_mask(1, level, bounds_out);
  ixa_render_live.flush_point();
  return IXA_OK;
}

int32_t ixa_play_work_draw_path_mask(ixa_aep_path_data *path, const ixa_rect *clip, int32_t level,
                                     ixa_rect *bounds_out, const float *world, int32_t mode) {
  // Pending changes go in first because the bounds and flags are read below.
  ixa_aep_path_data_apply_pending(path);
  ixa_rect screen;
  ixa_rect_transform(&screen, &path->bounds, world);
  // The path's own bounds are tested because the transformed box of an empty rectangle no longer
  // looks empty.
  if (ixa_rect_is_empty(&path->bounds) || ixa_play_work_clip_rect(bounds_out, world, clip, clip ? 1 : 0, &screen))
    return IXA_E_REFUSED;
  bool inverted = (path->flags & IXA_AEP_INVERTED) != 0;
  // Mode 5 skips the drawing only for a plain rectangle: an inverted path covers the outside of
  // its box, which the box cannot express.
  bool scissor = mode == 1 || (mode == 5 && !inverted && (path->flags & IXA_AEP_RECTANGLE) &&
                               ixa_play_work_axis_aligned(world));
  if (!scissor) {
    ixa_play_work_set_mask(inverted ? 0x80 : 0, level, bounds_out);
    ixa_render_stack_push(&ixa_render.matrix);
    memcpy(ixa_render_matrix_top(), world, 64);
    const float r[4] = {path->bounds.xmin, path->bounds.xmax, path->bounds.ymin, path->bounds.ymax};
    ixa_render_live.set_draw_rect(r);
    ixa_render_set_blend(0);
    ixa_aep_path_data_draw(path);
    ixa_render_stack_pop(&ixa_render.matrix);
  }
  ixa_play_work_set_mask(1, level, bounds_out);
  ixa_render_live.flush_point();
  return IXA_OK;
}

void ixa_play_work_draw_path_content(ixa_aep_path_data *path, bool with_rect) {
  if (with_rect) {
    ixa_aep_path_data_apply_pending(path);
    const float r[4] = {path->bounds.xmin, path->bounds.xmax, path->bounds.ymin, path->bounds.ymax};
    ixa_render_live.set_draw_rect(r);
  }
  if (ixa_aep_path_data_apply_fill_style(path)) ixa_aep_path_data_draw(path);
}
