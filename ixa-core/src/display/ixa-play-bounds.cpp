// Bounds of play works: their own character and their subtree under a
// matrix, with script-set and clip-depth masks clipping when asked.
#include <string.h>

#include "ixa-display.h"
#include "ixa-m44.h"
#include "ixa-movie-work.h"
#include "ixa-text.h"

// Measures play works by joining the transformed boxes of their content into one rectangle while
// walking the tree. ixa_play_work_bounds does the recursion and only ever adds to its out
// argument, so the first caller must empty it. The local, world and stage functions do that and
// differ in the matrix they start from. With masked set, mask objects, clip rectangles and
// clip-depth masks cut the result.
static bool gone(const ixa_play_work *w) { return (w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_UNLOADED)) != 0; }

// Works on a copy, so r stays unclipped. A null clip means no cutting, and a rectangle with
// nothing left adds nothing.
static void add(ixa_rect *out, const ixa_rect *r, const ixa_rect *clip) {
  if (ixa_rect_is_empty(r)) return;
  ixa_rect c = *r;
  if (clip) {
    ixa_rect_intersect(&c, &c, clip);
    if (ixa_rect_is_empty(&c)) return;
  }
  ixa_rect_union(out, out, &c);
}

// A shape set on the play work itself wins over the one of its tag's character.
static const ixa_host_shape *shape_of(const ixa_play_work *w) {
  if (w->host_shape) return w->host_shape;
  if (w->src_tag && ixa_tag_code(w->src_tag) == IXA_TAG_DEFINE_SHAPE && w->src_tag->work)
    return &static_cast<const ixa_shape_character *>(w->src_tag->work)->shape;
  return nullptr;
}

static void add_transformed(ixa_rect *out, const ixa_rect *rect, const float *matrix) {
  ixa_rect r;
  ixa_rect_transform(&r, rect, matrix);
  ixa_rect_union(out, out, &r);
}

void ixa_play_work_character_check_rect(ixa_rect *out, ixa_play_work *w, const float *matrix) {
  float text[4];
  // A text is measured by its text rectangle alone. Any other object joins its shape, its drawn
  // graphics and its morph bounds.
  if (ixa_text_character_rect(w, text)) {
    const ixa_rect local = {text[0], text[1], text[2], text[3]};
    ixa_rect r;
    ixa_rect_transform(&r, &local, matrix);
    ixa_rect_union(out, out, &r);
    return;
  }
  const ixa_host_shape *s = shape_of(w);
  // A shape with a negative id adds no rectangle.
  if (s && s->id >= 0) add_transformed(out, &s->rect, matrix);
  ixa_rect graphics;
  if (ixa_play_work_graphics_bounds(w, &graphics)) add_transformed(out, &graphics, matrix);
  ixa_play_work_morph_bounds(out, w, matrix);
}

static void child_matrix(float *out, const ixa_play_work *c, const float *matrix) {
  float local[16];
  ixa_play_work_local_matrix(local, c);
  // The local matrix applies first and the parent's second, so the order of the factors matters.
  ixa_m44_mul(out, matrix, local);
}

// Bounds of a script-set mask in w's space under `matrix`.
static void mask_bounds(ixa_rect *out, const ixa_play_work *w, const float *matrix) {
  float mask_world[16], w_world[16], inverse[16], to_w[16], m[16];
  ixa_play_work_world_matrix(mask_world, w->mask, -1, false);
  ixa_play_work_world_matrix(w_world, w, -1, false);
  ixa_m44_inverse(inverse, w_world);
  // The mask may hang anywhere in the tree, so it goes through world space into w's space. With w
  // at x 100 and its mask at x 130, the mask lies at x 30 there.
  ixa_m44_mul(to_w, inverse, mask_world);
  ixa_m44_mul(m, matrix, to_w);
  ixa_rect_empty(out);
  // The mask is measured unmasked. Its own masks are therefore ignored, and two objects that mask
  // each other cannot recurse without end.
  ixa_play_work_bounds(out, w->mask, m, false);
}

void ixa_play_work_bounds(ixa_rect *out, ixa_play_work *w, const float *matrix, bool masked) {
  if (gone(w)) return;
  ixa_rect clip_rect;
  const ixa_rect *clip = nullptr;
  if (masked && (w->play_flags & IXA_PLAY_HAS_MASK) && w->mask && !gone(w->mask)) {
    mask_bounds(&clip_rect, w, matrix);
    // An empty mask hides the whole subtree, so nothing is added.
    if (ixa_rect_is_empty(&clip_rect)) return;
    clip = &clip_rect;
  } else if (masked && (w->display_flags & IXA_DISPLAY_CLIP_RECT)) {
    ixa_rect_transform(&clip_rect, &w->clip_rect, matrix);
    clip = &clip_rect;
  }
  // The object's own content is collected apart from out so that the clip cuts it and not what out
  // already holds.
  ixa_rect own;
  ixa_rect_empty(&own);
  ixa_play_work_character_check_rect(&own, w, matrix);
  add(out, &own, clip);
  ixa_rect mask_rect;
  int32_t mask_depth = -1;
  bool have_mask = false;
  for (ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    if (gone(c)) continue;
    float m[16];
    child_matrix(m, c, matrix);
    if (!masked) {
      ixa_play_work_bounds(out, c, m, false);
      continue;
    }
    ixa_rect r;
    ixa_rect_empty(&r);
    // The child is measured into r first because it may prove to be a mask or be cut by one.
    ixa_play_work_bounds(&r, c, m, true);
    if (c->play_flags & IXA_PLAY_IS_MASK) continue;
    if (c->clip_depth >= 0) {
      // A clip-depth mask adds nothing itself but cuts the siblings after it up to its depth: with
      // clip_depth 5, a sibling at depth 4 is cut and one at depth 7 is not. A later mask replaces
      // it.
      mask_rect = r, mask_depth = c->clip_depth, have_mask = true;
      continue;
    }
    if (have_mask && c->depth <= mask_depth) {
      ixa_rect_intersect(&r, &r, &mask_rect);
      if (ixa_rect_is_empty(&r)) continue;
    }
    add(out, &r, clip);
  }
}

bool ixa_play_work_local_bounds(ixa_rect *out, ixa_play_work *w, bool masked) {
  ixa_rect_empty(out);
  // A mask has no masked bounds of its own, so it takes the empty result below.
  if (!(masked && ((w->play_flags & IXA_PLAY_IS_MASK) || w->clip_depth >= 0))) {
    float identity[16];
    ixa_m44_identity(identity);
    ixa_play_work_bounds(out, w, identity, masked);
  }
  // Callers get zeros and false, never the inverted edges of an empty rectangle.
  if (ixa_rect_is_empty(out)) {
    *out = {0, 0, 0, 0};
    return false;
  }
  return true;
}

void ixa_play_work_world_bounds(ixa_rect *out, ixa_play_work *w) {
  float world[16];
  ixa_play_work_world_matrix(world, w, -1, false);
  ixa_rect_empty(out);
  ixa_play_work_bounds(out, w, world, false);
}

void ixa_play_work_stage_bounds(ixa_rect *out) {
  // Without a current layer or any roots the result stays empty, with inverted edges.
  ixa_rect_empty(out);
  ixa_movie_work *m = ixa_layer_current();
  for (ixa_play_work *r = m ? m->roots : nullptr; r; r = r->next_sibling) {
    if (r->display_flags & IXA_DISPLAY_OFF_STAGE) continue;
    float local[16];
    ixa_play_work_local_matrix(local, r);
    ixa_play_work_bounds(out, r, local, false);
  }
}

// With self false the parent decides. An object without a parent, or one of the older dialect,
// counts as enabled.
bool ixa_play_work_mouse_enabled(const ixa_play_work *w, bool self) {
  const ixa_play_work *t = self ? w : w->parent;
  if (!t) return true;
  if (t->play_flags & IXA_PLAY_NEWER) return (t->play_flags & IXA_PLAY_MOUSE_ENABLED) != 0;
  return true;
}
