// Rectangle functions and the bounds accumulator.
#include "ixa-bounds.h"

#include <math.h>
#include <string.h>

#include "ixa-m44.h"
#include "ixa-projection.h"

// Combines rectangles and grows an accumulator by the transformed corners of further ones.
// Accumulation starts from an inverted rectangle at plus and minus kFar, so that the first
// ordinary corner replaces all four edges. A minimum above its maximum marks a rectangle as empty,
// while equal edges still count as content. Corners take an affine path or, when the matrix can
// give them depth, the layer's perspective.
static const float kFar = 1000000000.0f;

void ixa_rect_offset(ixa_rect *out, const ixa_rect *in, float dx, float dy) {
  *out = {in->xmin + dx, in->xmax + dx, in->ymin + dy, in->ymax + dy};
}

void ixa_rect_union(ixa_rect *out, const ixa_rect *a, const ixa_rect *b) {
  *out = {fminf(a->xmin, b->xmin), fmaxf(a->xmax, b->xmax), fminf(a->ymin, b->ymin),
          fmaxf(a->ymax, b->ymax)};
}

void ixa_rect_intersect(ixa_rect *out, const ixa_rect *a, const ixa_rect *b) {
  *out = {fmaxf(a->xmin, b->xmin), fminf(a->xmax, b->xmax), fmaxf(a->ymin, b->ymin),
          fminf(a->ymax, b->ymax)};
}

bool ixa_rect_intersect_check(ixa_rect *out, const ixa_rect *a, const ixa_rect *b) {
  ixa_rect_intersect(out, a, b);
  // The strict comparisons demand a real area, unlike is_empty: a result with x from 5 to 5 fails
  // here but is still added by ixa_rect_clip_union.
  if (out->xmin < out->xmax && out->ymin < out->ymax) return true;
  *out = {0, 0, 0, 0};
  return false;
}

static bool is_empty(const ixa_rect *r) { return r->xmin > r->xmax || r->ymin > r->ymax; }

void ixa_rect_clip_union(ixa_rect *accumulator, ixa_rect *rect, const ixa_rect *clip) {
  // `rect` itself is left clipped, and inverted if it misses the clip. Its crossed edges could
  // widen the accumulator, so the union is then skipped.
  ixa_rect_intersect(rect, rect, clip);
  if (!is_empty(rect)) ixa_rect_union(accumulator, accumulator, rect);
}

bool ixa_rect_copy_valid(ixa_rect *out, const ixa_rect *in) {
  if (is_empty(in)) {
    *out = {0, 0, 0, 0};
    return false;
  }
  *out = *in;
  return true;
}

void ixa_bounds_init(ixa_bounds *b) {
  b->rect = {kFar, -kFar, kFar, -kFar};
  ixa_m44_identity(b->matrix);
}

static void grow(ixa_rect *r, float x, float y) {
  // There is no else between these tests because the first corner has to set both the minimum and
  // the maximum.
  if (x < r->xmin) r->xmin = x;
  if (x > r->xmax) r->xmax = x;
  if (y < r->ymin) r->ymin = y;
  if (y > r->ymax) r->ymax = y;
}

void ixa_bounds_add_rect_affine(ixa_bounds *b, const ixa_rect *rect, const float *m) {
  const float xs[2] = {rect->xmin, rect->xmax}, ys[2] = {rect->ymin, rect->ymax};
  for (float x : xs)
    for (float y : ys) grow(&b->rect, x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]);
}

void ixa_bounds_add_rect_projected(ixa_bounds *b, const ixa_rect *rect, const float *m, float f,
                                   float cx, float cy) {
  const float xs[2] = {rect->xmin, rect->xmax}, ys[2] = {rect->ymin, rect->ymax};
  for (float x : xs)
    for (float y : ys) {
      float w = x * m[2] + y * m[6] + m[14] + f;
      if (w == 0) {
        // A corner on the focal plane has no image: the bounds are unbounded.
        b->rect = {-kFar, kFar, -kFar, kFar};
        return;
      }
      // With f 500, cx 100 and a corner at x 300, z 500, w is 1000 and x becomes (300 - 100) * 500
      // / 1000 + 100 = 200.
      grow(&b->rect, (x * m[0] + y * m[4] + m[12] - cx) * f / w + cx,
           (x * m[1] + y * m[5] + m[13] - cy) * f / w + cy);
    }
}

static bool nonzero(float v) { return fabsf(v) != 0; }

void ixa_bounds_add_rect(ixa_bounds *b, const ixa_rect *rect, const float *m) {
  // With all of these zero, each corner has z 0 and w equals f, so perspective would change
  // nothing.
  if (!(nonzero(m[2]) || nonzero(m[6]) || nonzero(m[8]) || nonzero(m[9]) || nonzero(m[14]))) {
    ixa_bounds_add_rect_affine(b, rect, m);
    return;
  }
  ixaPerspectiveProjection p;
  ixa_projection_of_layer(&p);
  ixa_bounds_add_rect_projected(b, rect, m, p.focal, p.cx, p.cy);
}
