// Hit tests: which play work lies under a point. The answer is the
// innermost sprite or button holding the hit character; the list, when
// given, receives every character play work hit.
#include <string.h>

#include "ixa-display.h"
#include "ixa-heap.h"
#include "ixa-hit.h"
#include "ixa-image-record.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-movie-work.h"
#include "ixa-render-state.h"
#include "ixa-render-table.h"
#include "ixa-text.h"

// Walks a play work's children from the topmost down and tests the point against each one's
// content under its own matrix. hit() runs the walk and applies the flags, while candidate()
// judges one object and calls hit() again for nested sprites and buttons. A hit on a character is
// answered with the container being walked, which becomes the answer of the levels above. The
// public functions choose the starting matrix and the objects to test.
static const char kModule[] = "ixa-play";

// The list is reset to empty, so it can be filled again afterwards.
void ixa_hit_list_release(ixa_hit_list *list) {
  ixa_free(list->items);
  *list = {};
}

static void append(ixa_hit_list *list, ixa_play_work *w) {
  // A null list means that the caller wants only the answer.
  if (!list) return;
  list->items = static_cast<ixa_play_work **>(ixa_realloc(list->items, (list->count + 1) * (int32_t)sizeof w));
  list->items[list->count++] = w;
}

// The point in the local space of `matrix`.
static void local_point(float *out, const float *matrix, const float *point) {
  float inverse[16], p[4] = {point[0], point[1], 0, 1}, q[4];
  ixa_m44_inverse(inverse, matrix);
  ixa_m44_transform_point(q, inverse, p);
  out[0] = q[0], out[1] = q[1];
}

static bool inside(const ixa_rect *r, const float *p) {
  return p[0] >= r->xmin && p[0] <= r->xmax && p[1] >= r->ymin && p[1] <= r->ymax;
}

bool ixa_play_work_image_hit(const ixa_play_work *q, const float *matrix, const float *point) {
  if (!q->image) return false;
  float p[2];
  local_point(p, matrix, point);
  // The hit box starts at (0, 0) and has half the size of the image rectangle: a rect from 0 to
  // 200 is hit between 0 and 100.
  ixa_rect r = {0, (q->image->rect[1] - q->image->rect[0]) * 0.5f, 0, (q->image->rect[3] - q->image->rect[2]) * 0.5f};
  return inside(&r, p);
}

static ixa_play_work *hit(ixa_play_work *w, const float *point, ixa_play_work *excluded, uint32_t flags,
                          ixa_hit_list *result, const float *matrix);

const ixa_host_shape *ixa_play_work_host_shape(const ixa_play_work *q) {
  if (q->host_shape) return q->host_shape;
  if (!q->src_tag || ixa_tag_code(q->src_tag) != IXA_TAG_DEFINE_SHAPE || !q->src_tag->work) return nullptr;
  return &static_cast<const ixa_shape_character *>(q->src_tag->work)->shape;
}

// Texts answer under the render matrix: q's matrix is made the current
// one for the test.
static bool text_hit(ixa_play_work *q, const float *matrix, const float *point) {
  ixa_render_stack_push(&ixa_render.matrix);
  memcpy(ixa_render_matrix_top(), matrix, 16 * sizeof(float));
  bool hit = ixa_tag_code(q->src_tag) == IXA_TAG_DEFINE_TEXT ? ixa_text_static_hit(q->src_tag, point, q->data)
                                                             : ixa_text_field_hit(q, point);
  ixa_render_stack_pop(&ixa_render.matrix);
  return hit;
}

// Whether the clip-depth mask covering q (if any) holds the point.
static bool under_clip_mask(ixa_play_work *q, const float *point) {
  for (ixa_play_work *s = q->prev_sibling; s; s = s->prev_sibling) {
    // A mask covers q when its clip depth reaches q's depth: for q at depth 4, a clip_depth of 5
    // covers it and one of 3 is passed over. The nearest such sibling alone decides.
    if ((s->play_flags & IXA_PLAY_DEAD) || s->clip_depth < q->depth) continue;
    float world[16];
    ixa_play_work_full_world(world, s, false);
    // No list is passed on, so the content of the mask does not show up among the results.
    return hit(s, point, nullptr, IXA_HIT_SELF_ONLY, nullptr, world) != nullptr;
  }
  return true;
}

// The hit of one candidate q of w under q's matrix.
static ixa_play_work *candidate(ixa_play_work *w, ixa_play_work *q, const float *point, ixa_play_work *excluded,
                                uint32_t flags, ixa_hit_list *result, const float *m) {
  uint32_t code = q->src_tag ? ixa_tag_code(q->src_tag) : 0;
  if (q->host_shape || code == IXA_TAG_DEFINE_SHAPE) {
    // Characters give w, the container, as the answer and go into the list themselves.
    if (!ixa_host_shape_check_on_point(ixa_play_work_host_shape(q), m, point)) return nullptr;
    append(result, q);
    return w;
  }
  switch (code) {
    case 0:
    case IXA_TAG_DEFINE_SPRITE:
    case IXA_TAG_DEFINE_BUTTON:
      // q equals w only in a self-only test. hit() then goes into the children on its own.
      if (q == w) return nullptr;
      // The nested walk must reach q's children, so the self-only bit is cleared, and m already
      // holds q's full matrix.
      return hit(q, point, excluded, flags & ~(uint32_t)(IXA_HIT_SELF_ONLY | IXA_HIT_FROM_WORLD), result, m);
    case IXA_TAG_DEFINE_BITS:
      if (!ixa_play_work_image_hit(q, m, point)) return nullptr;
      append(result, q);
      return w;
    case IXA_TAG_DEFINE_EDIT_TEXT:
    case IXA_TAG_DEFINE_TEXT:
      // Older-dialect fields always take the mouse.
      if (code == IXA_TAG_DEFINE_EDIT_TEXT && (q->play_flags & IXA_PLAY_NEWER) &&
          !(q->play_flags & IXA_PLAY_MOUSE_ENABLED))
        return nullptr;
      if (!text_hit(q, m, point)) return nullptr;
      append(result, q);
      return w;
    case IXA_TAG_DEFINE_MORPH_SHAPE:
    case IXA_TAG_DEFINE_VIDEO:
      // Morph shapes answer through their own code.
      return nullptr;
    default:
      ixa_log_error(kModule, "%s unknown tag(id=%d group=%d(%s)).", "ixa_check_on_point_play_work", -1,
                    (int)code, ixa_tag_get_name(code));
      return nullptr;
  }
}

static ixa_play_work *hit(ixa_play_work *w, const float *point, ixa_play_work *excluded, uint32_t flags,
                          ixa_hit_list *result, const float *matrix) {
  // The excluded object drops out with its whole subtree, unless all hits are wanted.
  if (w == excluded && !(flags & IXA_HIT_ALL)) return nullptr;
  if ((w->play_flags & IXA_PLAY_DEAD) || ((flags & IXA_HIT_SKIP_HIDDEN) && (w->play_flags & IXA_PLAY_HIDDEN)))
    return nullptr;
  bool self_only = (flags & IXA_HIT_SELF_ONLY) != 0;
  ixa_play_work *found = nullptr;
  // A self-only test runs the loop once with w itself. Otherwise the walk starts at the last
  // sibling, which lies on top.
  ixa_play_work *q = self_only ? w : w->first_child;
  if (!self_only)
    while (q && q->next_sibling) q = q->next_sibling;
  for (; q; q = self_only ? nullptr : q->prev_sibling) {
    if (q->play_flags & IXA_PLAY_DEAD) continue;
    // Mask shapes are left out as targets here; under_clip_mask and the check at the end use them
    // as limits instead.
    if ((flags & IXA_HIT_MASKS) && ((q->play_flags & IXA_PLAY_IS_MASK) || q->clip_depth >= 0)) continue;
    if ((flags & IXA_HIT_SKIP_HIDDEN) && (q->play_flags & IXA_PLAY_HIDDEN)) continue;
    float m[16];
    if (self_only) {
      // In a self-only test the given matrix is already that of w, so no local matrix is
      // multiplied in.
      memcpy(m, matrix, sizeof m);
    } else {
      float local[16];
      ixa_play_work_local_matrix(local, q);
      ixa_m44_mul(m, matrix, local);
    }
    ixa_play_work *h = candidate(w, q, point, excluded, flags, result, m);
    // A self-only test that finds nothing in w's own content goes on into its children, so a
    // sprite used as a mask is tested by what it contains.
    if (self_only && !h && q->first_child) {
      uint32_t inner = flags & ~(uint32_t)(IXA_HIT_SELF_ONLY | IXA_HIT_FROM_WORLD);
      h = hit(q, point, excluded, inner, result, m);
    }
    // The covering mask is tested only after a hit, which saves the extra walk for children that
    // missed.
    if (h && (flags & IXA_HIT_MASKS) && !self_only && !under_clip_mask(q, point)) h = nullptr;
    if (!h) continue;
    // The test also writes state: w takes over the button mark of the child that was hit, whether
    // that mark is set or clear.
    if (h == w) w->play_flags = (w->play_flags & ~(uint32_t)IXA_PLAY_BUTTON_MARK) | (q->play_flags & IXA_PLAY_BUTTON_MARK);
    // The first hit is the topmost and stays the answer. With IXA_HIT_ALL the loop runs on, only
    // to complete the list.
    if (!found) found = h;
    if (!(flags & IXA_HIT_ALL)) break;
  }
  // The mask object of w matters only when w itself is the answer. It is tested under its own
  // world matrix, and a miss there turns the hit into none.
  if (found == w && (flags & IXA_HIT_MASKS) && (w->play_flags & IXA_PLAY_HAS_MASK) && w->mask) {
    float world[16];
    ixa_play_work_full_world(world, w->mask, false);
    if (!hit(w->mask, point, nullptr, IXA_HIT_SELF_ONLY, nullptr, world)) found = nullptr;
  }
  return found;
}

ixa_play_work *ixa_check_on_point_play_work(ixa_play_work *w, const float *point, ixa_play_work *excluded,
                                            uint32_t flags, ixa_hit_list *result) {
  float m[16];
  // The matrix is w's full world matrix when asked for, else the current render matrix, else the
  // identity while the stack is closed.
  if (flags & IXA_HIT_FROM_WORLD) ixa_play_work_full_world(m, w, false);
  else if (ixa_render.matrix.entries) memcpy(m, ixa_render_matrix_top(), sizeof m);
  else ixa_m44_identity(m);
  return hit(w, point, excluded, flags, result, m);
}

// Looks only at siblings before w and returns the first one from the bottom whose clip depth
// reaches w's depth. A root has no parent and gives null.
ixa_play_work *ixa_play_work_covering_clip_mask(ixa_play_work *w) {
  if (!w->parent) return nullptr;
  for (ixa_play_work *s = w->parent->first_child; s && s != w; s = s->next_sibling)
    if (!(s->play_flags & IXA_PLAY_DEAD) && s->clip_depth >= w->depth) return s;
  return nullptr;
}

// The roots are tried from the topmost down and the first hit ends the search. Each is tested
// under its world matrix, so the render stack does not matter for the starting position.
ixa_play_work *ixa_play_work_find_drop_target(ixa_play_work *excluded) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m || !m->roots) return nullptr;
  const float p[2] = {(float)m->mouse[0], (float)m->mouse[1]};
  ixa_play_work *last = m->roots;
  while (last->next_sibling) last = last->next_sibling;
  for (ixa_play_work *r = last; r; r = r->prev_sibling)
    if (ixa_play_work *hit = ixa_check_on_point_play_work(r, p, excluded, IXA_HIT_SKIP_HIDDEN | IXA_HIT_FROM_WORLD, nullptr))
      return hit;
  return nullptr;
}

// With no object excluded, this gives whatever visible object lies under the mouse.
ixa_play_work *ixa_layer_hit_at_mouse(void) { return ixa_play_work_find_drop_target(nullptr); }
