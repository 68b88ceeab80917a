// The mouse focus search: which display object of a subtree receives the
// pointer. Children are tried from the topmost down under their own
// matrices on the render matrix stack, which every return leaves balanced.
#include <math.h>
#include <string.h>

#include "ixa-button.h"
#include "ixa-display.h"
#include "ixa-shape-bitmap.h"
#include "ixa-hit.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-render-state.h"
#include "ixa-tag.h"
#include "ixa-text.h"

// Finds the pointer target by walking each child list from its last sibling back to the first,
// with the matrix of the object under test on top of the render stack.
// ixa_play_work_check_mouse_focus applies the masks and clip rectangle, then chooses between two
// walks. A container only passes the search on to its children, while a single target lets plain
// content below it answer in its name. The core function tests one object's content by tag or by
// class and may call back into the search. ixa_layer_focus_at_mouse starts it for the roots of the
// current layer.
static const char kModule[] = "ixa-play";

enum { kSprite = 127, kLoader = 131 };

static bool newer(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_NEWER) != 0; }
// Listening to a pointer button event makes an object a target itself.
static bool interactive(const ixa_play_work *w) {
  return ((w->self_events | w->header.listener_bits) & IXA_EVENT_MOUSE_BUTTON) != 0;
}
// Callers check newer() first, so this flag and the one for children count only in the newer
// dialect.
static bool mouse_enabled(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_MOUSE_ENABLED) != 0; }
static bool mouse_children(const ixa_play_work *w) { return (w->display_flags & IXA_DISPLAY_MOUSE_CHILDREN) != 0; }
// Zero stands for an object without a tag, which child_target then sorts by class.
static uint32_t tag_kind(const ixa_play_work *w) { return w->src_tag ? ixa_tag_code(w->src_tag) : 0; }

static void report_unknown_tag(const char *operation, uint32_t code) {
  ixa_log_error(kModule, "%s unknown tag(id=%d group=%d(%s)).", operation, -1, (int)code, ixa_tag_get_name(code));
}

// Makes the child's matrix the current one. Each call needs one pop() before the next sibling is
// tried.
static void push_child(const ixa_play_work *child) {
  float local[16];
  ixa_play_work_local_matrix(local, child);
  ixa_render_stack_push(&ixa_render.matrix);
  ixa_render_matrix_multiply(local);
}

static void pop(void) { ixa_render_stack_pop(&ixa_render.matrix); }

// The older dialect's hit test of everything the play work shows, under
// the current matrix.
static bool content_hit(ixa_play_work *w, const float *point, uint32_t flags) {
  // The focus flags go on unchanged as hit flags, so the two sets of bits share one number and
  // must be changed together.
  return ixa_check_on_point_play_work(w, point, nullptr, flags, nullptr) != nullptr;
}

// A mask object is tested under its own world matrix.
static bool mask_hit(ixa_play_work *mask, const float *point, uint32_t flags) {
  return ixa_check_on_point_play_work(mask, point, nullptr, flags, nullptr) != nullptr;
}

static bool mask_object_holds(ixa_play_work *w, const float *point) {
  // Without the flag or without a mask object every point is held.
  return !(w->play_flags & IXA_PLAY_HAS_MASK) || !w->mask || mask_hit(w->mask, point, IXA_HIT_FROM_WORLD);
}

static bool current_matrix_hits(ixa_play_work *w, const float *point) {
  float m[16];
  memcpy(m, ixa_render_matrix_top(), sizeof m);
  return ixa_play_work_image_hit(w, m, point);
}

static bool text_field_hit(ixa_play_work *w, const float *point) {
  return (!newer(w) || mouse_enabled(w)) && ixa_text_field_hit(w, point);
}

// The answer of a display object whose children do not take the mouse.
static ixa_play_work *closed_to_children(ixa_play_work *w, ixa_play_work *found) {
  // An object that is closed to its children answers for them: a hit on a child gives w if w takes
  // the mouse, and nothing otherwise. Older objects and hits on w itself pass through unchanged.
  if (!found || found == w || !newer(w) || mouse_children(w)) return found;
  return mouse_enabled(w) ? w : nullptr;
}

// The hit area can sit elsewhere in the tree, so its full world matrix replaces the current one
// instead of being multiplied onto it.
static ixa_play_work *hit_area_target(ixa_play_work *w, ixa_play_work *area, const float *point) {
  float world[16];
  ixa_play_work_full_world(world, area, false);
  ixa_render_stack_push(&ixa_render.matrix);
  memcpy(ixa_render_matrix_top(), world, sizeof world);
  ixa_play_work *found = ixa_play_work_check_mouse_focus_core(area, w, point, IXA_FOCUS_CONTENT);
  pop();
  // Whatever was hit inside the area, the answer is the object that owns it.
  return found ? w : nullptr;
}

// A clip_depth of 0 or more marks a clip-depth mask. Masks shape other content and are no targets
// here.
static bool skipped_as_mask(const ixa_play_work *c) {
  return (c->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_IS_MASK)) || c->clip_depth >= 0;
}

// Null gives null, so the loops over an empty child list do not run.
static ixa_play_work *last_sibling(ixa_play_work *c) {
  while (c && c->next_sibling) c = c->next_sibling;
  return c;
}

static ixa_play_work *last_child(ixa_play_work *w) { return last_sibling(w->first_child); }

static ixa_play_work *single_target(ixa_play_work *w, const float *point) {
  // A hit area replaces the object's own content entirely: a miss there ends the search for w.
  if (ixa_play_work *area = ixa_play_work_get_hit_area(w)) return hit_area_target(w, area, point);
  bool has_graphics = ixa_play_work_graphics_shape(w) != nullptr;
  if (!w->first_child && !has_graphics) return nullptr;
  ixa_play_work *found = nullptr;
  ixa_render_stack_push(&ixa_render.matrix);
  for (ixa_play_work *c = last_child(w); c && !found; c = c->prev_sibling) {
    if (skipped_as_mask(c)) continue;
    push_child(c);
    // An interactive child of a newer object answers for itself. For any other child w is the
    // candidate, so a click on a plain shape inside a clip gives the clip.
    ixa_play_work *candidate = newer(w) && interactive(c) ? c : w;
    found = ixa_play_work_check_mouse_focus_core(c, candidate, point, IXA_FOCUS_WITH_MASK);
    // This may turn a hit into null, and the loop then goes on with the next child below.
    found = closed_to_children(w, found);
    pop();
  }
  // The object's own graphics come last because the children lie above them. The stack is back at
  // w's matrix by now.
  if (!found && has_graphics && ixa_play_work_graphics_hit(w, point)) found = w;
  pop();
  return found;
}

// The target inside one child of a container, by what the child shows.
static ixa_play_work *child_target(ixa_play_work *c, const float *point) {
  static const char kOp[] = "ixa_play_work_check_mouse_focus";
  switch (tag_kind(c)) {
    case IXA_TAG_DEFINE_SPRITE: return ixa_play_work_check_mouse_focus(c, point, 0);
    case IXA_TAG_DEFINE_BUTTON: return ixa_button_hit_test(c, c->src_tag, point);
    case IXA_TAG_DEFINE_EDIT_TEXT: return ixa_text_focus_candidate(c, point);
    case IXA_TAG_DEFINE_TEXT:
    case IXA_TAG_DEFINE_MORPH_SHAPE:
    case IXA_TAG_DEFINE_BITS:
    case IXA_TAG_DEFINE_SHAPE:
    case IXA_TAG_DEFINE_VIDEO: return nullptr;
    case 0: break;
    default: report_unknown_tag(kOp, tag_kind(c)); return nullptr;
  }
  switch (c->header.type) {
    case IXA_TYPE_MOVIECLIP:
    case kSprite:
    case IXA_TYPE_TEXT_FIELD:
    case kLoader: return ixa_play_work_check_mouse_focus(c, point, 0);
    case IXA_TYPE_BUTTON: return ixa_button_hit_test(c, c->src_tag, point);
    case IXA_TYPE_SHAPE:
    case IXA_TYPE_BITMAP: return nullptr;
    // An unknown class is reported but still searched like a clip, whereas an unknown tag gives
    // null.
    default: ixa_play_work_unknown_owner(kOp, c); return ixa_play_work_check_mouse_focus(c, point, 0);
  }
}

static ixa_play_work *container_target(ixa_play_work *w, const float *point) {
  if (w->play_flags & IXA_PLAY_IS_MASK) return nullptr;
  ixa_play_work *found = nullptr;
  ixa_render_stack_push(&ixa_render.matrix);
  for (ixa_play_work *c = last_child(w); c && !found; c = c->prev_sibling) {
    if (c->play_flags & IXA_PLAY_DEAD) continue;
    push_child(c);
    found = child_target(c, point);
    pop();
  }
  // Graphics drawn directly on the container make the container itself the target, but only after
  // every child has missed.
  if (!found && ixa_play_work_graphics_hit(w, point)) found = w;
  pop();
  return found;
}

static ixa_play_work *search(ixa_play_work *w, const float *point, uint32_t mode) {
  if (!w || (w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_HIDDEN))) return nullptr;
  // The limits are tested before any child, so a point outside w's mask or clip rectangle rules
  // out the whole subtree.
  if (!ixa_play_work_check_point_limits(w, point)) return nullptr;
  // The mode bit makes a display object that is not interactive collect hits like one that is,
  // which clip_core relies on.
  if ((mode & IXA_FOCUS_SINGLE_TARGET) || interactive(w)) return single_target(w, point);
  return container_target(w, point);
}

ixa_play_work *ixa_play_work_check_mouse_focus(ixa_play_work *w, const float *point, uint32_t mode) {
  // Null entries mean that the stack is closed. When it is open, the caller must already have put
  // w's matrix on top.
  if (ixa_render.matrix.entries) return search(w, point, mode);
  // Outside a frame the matrix stack is closed: the search opens it for
  // itself, starting from the identity.
  ixa_render_stack_open(&ixa_render.matrix);
  ixa_m44_identity(ixa_render_matrix_top());
  ixa_play_work *found = search(w, point, mode);
  ixa_render_stack_close(&ixa_render.matrix);
  return found;
}

// A clip of the newer dialect looks inside itself; one that does not take
// pointer events itself counts its own answer as a plain hit.
static ixa_play_work *clip_core(ixa_play_work *c, bool *plain, const float *point, uint32_t flags) {
  if (!newer(c)) {
    *plain = content_hit(c, point, flags);
    return nullptr;
  }
  if (interactive(c)) return ixa_play_work_check_mouse_focus(c, point, 0);
  // The single-target search can return c itself or an interactive object further in. Only the
  // first becomes a plain hit, which typed_core turns into its candidate; the second is passed up
  // as it is.
  ixa_play_work *found = ixa_play_work_check_mouse_focus(c, point, IXA_FOCUS_SINGLE_TARGET);
  *plain = found == c;
  return *plain ? nullptr : found;
}

// A script-made display object (no tag): by its class.
static ixa_play_work *typed_core(ixa_play_work *c, ixa_play_work *candidate, const float *point, uint32_t flags) {
  bool plain = false;
  ixa_play_work *found = nullptr;
  switch (c->header.type) {
    case IXA_TYPE_MOVIECLIP:
    case kSprite:
    case kLoader: found = clip_core(c, &plain, point, flags); break;
    case IXA_TYPE_TEXT_FIELD: plain = ixa_text_field_hit(c, point); break;
    case IXA_TYPE_BUTTON: found = ixa_button_hit_test(c, c->src_tag, point); break;
    case IXA_TYPE_SHAPE:
    case IXA_TYPE_BITMAP: plain = ixa_play_work_graphics_hit(c, point); break;
    default:
      ixa_play_work_unknown_owner("ixa_play_work_check_mouse_focus_core", c);
      plain = content_hit(c, point, flags);
  }
  // A plain hit still has to pass c's mask object when the flag asks for it. Answers already in
  // found come from a nested search or a button test and are returned directly.
  if (plain && (!(flags & IXA_FOCUS_WITH_MASK) || mask_object_holds(c, point))) found = candidate;
  return found;
}

static ixa_play_work *tagged_core(ixa_play_work *c, ixa_play_work *candidate, const float *point, uint32_t flags) {
  bool hit = false;
  switch (tag_kind(c)) {
    case IXA_TAG_DEFINE_SPRITE:
      if (newer(c)) return ixa_play_work_check_mouse_focus(c, point, 0);
      // The content test does not cover the object's own limits, so they are checked here when
      // masks are asked for.
      hit = content_hit(c, point, flags) && (!(flags & IXA_FOCUS_WITH_MASK) || ixa_play_work_check_point_limits(c, point));
      break;
    case IXA_TAG_DEFINE_BUTTON:
      // The button's own test goes first and may name its own target. If it finds none, a hit on
      // the content gives the candidate.
      if (ixa_play_work *found = ixa_button_hit_test(c, c->src_tag, point)) return found;
      hit = content_hit(c, point, flags);
      break;
    case IXA_TAG_DEFINE_TEXT: hit = ixa_text_static_hit(c->src_tag, point, c->data); break;
    case IXA_TAG_DEFINE_EDIT_TEXT: hit = text_field_hit(c, point); break;
    case IXA_TAG_DEFINE_MORPH_SHAPE: hit = ixa_play_work_hit_morph(c, point); break;
    case IXA_TAG_DEFINE_BITS: hit = current_matrix_hits(c, point); break;
    case IXA_TAG_DEFINE_SHAPE:
      // The false argument asks the shape's parent whether it takes the mouse, not the shape
      // itself.
      hit = ixa_play_work_mouse_enabled(c, false) && ixa_host_shape_check_on_point(ixa_play_work_host_shape(c), ixa_render_matrix_top(), point);
      break;
    case IXA_TAG_DEFINE_VIDEO: break;
    default: report_unknown_tag("ixa_play_work_check_mouse_focus_core", tag_kind(c));
  }
  return hit ? candidate : nullptr;
}

// The current matrix must already be c's, as push_child or hit_area_target leaves it.
// closed_to_children then applies c's own mouse settings to the answer.
ixa_play_work *ixa_play_work_check_mouse_focus_core(ixa_play_work *c, ixa_play_work *candidate, const float *point,
                                                    uint32_t flags) {
  ixa_play_work *found = c->src_tag ? tagged_core(c, candidate, point, flags) : typed_core(c, candidate, point, flags);
  return closed_to_children(c, found);
}

// The point in the play work's own space: the inverse of its world 2D
// matrix; a singular matrix gives (0, 0).
static void local_point(float *out, const ixa_play_work *w, const float *point) {
  float m[16];
  ixa_play_work_full_world(m, w, false);
  float a = m[0], b = m[1], c = m[4], d = m[5], x = point[0] - m[12], y = point[1] - m[13];
  float det = a * d - c * b;
  // The limit guards the division below. A scale of 0.0003 both ways gives a determinant of
  // 0.00000009 and already counts as singular.
  if (fabsf(det) < 1e-7f) {
    out[0] = out[1] = 0;
    return;
  }
  // With scale 2 and offset (10, 0), the point (30, 8) becomes x 20 and y 8 with det 4, which
  // gives (20 * 2 / 4, 8 * 2 / 4) = (10, 4).
  out[0] = (x * d - y * c) / det;
  out[1] = (y * a - x * b) / det;
}

// The point must pass the mask object, the covering clip-depth mask and the clip rectangle, in
// that order.
bool ixa_play_work_check_point_limits(ixa_play_work *w, const float *point) {
  if (!mask_object_holds(w, point)) return false;
  ixa_play_work *cover = ixa_play_work_covering_clip_mask(w);
  if (cover && !mask_hit(cover, point, IXA_HIT_SELF_ONLY | IXA_HIT_FROM_WORLD)) return false;
  if (!(w->display_flags & IXA_DISPLAY_CLIP_RECT)) return true;
  float p[2];
  // The clip rectangle is in w's own space, so the point is brought there, which also handles a
  // rotated w. Points on its edges are inside.
  local_point(p, w, point);
  const ixa_rect *r = &w->clip_rect;
  return p[0] >= r->xmin && p[0] <= r->xmax && p[1] >= r->ymin && p[1] <= r->ymax;
}

bool ixa_play_work_bounds_overlap(ixa_play_work *a, ixa_play_work *b) {
  ixa_rect ra, rb;
  ixa_play_work_world_bounds(&ra, a);
  ixa_play_work_world_bounds(&rb, b);
  if (ixa_rect_is_empty(&ra) || ixa_rect_is_empty(&rb)) return false;
  // Touching edges count: 0..10 and 10..20 overlap. These are boxes around the content, so they
  // can overlap where the drawn shapes do not.
  return ra.xmin <= rb.xmax && rb.xmin <= ra.xmax && ra.ymin <= rb.ymax && rb.ymin <= ra.ymax;
}

ixa_play_work *ixa_layer_focus_at_mouse(void) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m || !m->roots) return nullptr;
  const float p[2] = {(float)m->mouse[0], (float)m->mouse[1]};
  bool opened = !ixa_render.matrix.entries;
  // The stack is opened once for all roots. The nested search then finds it open and keeps the
  // root's matrix, where otherwise it would start from the identity.
  if (opened) ixa_render_stack_open(&ixa_render.matrix);
  ixa_play_work *found = nullptr;
  for (ixa_play_work *r = last_sibling(m->roots); r && !found; r = r->prev_sibling) {
    if ((r->play_flags & IXA_PLAY_DEAD) || (r->display_flags & IXA_DISPLAY_OFF_STAGE)) continue;
    float world[16];
    ixa_play_work_full_world(world, r, false);
    ixa_render_stack_push(&ixa_render.matrix);
    // The search expects the matrix of its object on top, so each root's world matrix is put there
    // first.
    memcpy(ixa_render_matrix_top(), world, sizeof world);
    found = ixa_play_work_check_mouse_focus(r, p, 0);
    pop();
  }
  // Only a stack opened here is closed, so a call during a frame leaves the frame's stack open.
  if (opened) ixa_render_stack_close(&ixa_render.matrix);
  return found;
}
