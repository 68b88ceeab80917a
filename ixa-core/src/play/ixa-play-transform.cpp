// Play work transforms: the local 4 x 4 matrix with its decomposition into
// scale, rotation and skew, the colour transform, and the world transform
// and colour of a play work through its ancestors.
#include <math.h>
#include <string.h>

#include "ixa-m44.h"
#include "ixa-play-work.h"

// Keeps a play work's placement in two forms, a 4 x 4 matrix and the scale, rotation and skew read
// from it. A matrix from a place tag is taken apart at once, and ixa_play_work_rebuild_matrix()
// goes the other way after a value was set. The world functions start from identity and walk from
// the work up through its parents, adding each local transform on the way.
static const float kPi = 3.1415927f;

void ixa_play_work_reset_transform(ixa_play_work *w) {
  ixa_m44_identity(w->matrix);
  w->matrix_identity = 1;
  w->matrix_dirty = 0;
  w->rotation_stale = 0;
  w->xscale = w->yscale = 1.0f;
  memset(w->rotation, 0, sizeof w->rotation);
  w->skew = 0;
}

void ixa_play_work_reset_cxform(ixa_play_work *w) {
  for (int i = 0; i < 4; i++) w->cxform[i] = 1.0f, w->cxform[4 + i] = 0.0f;
  // The four factors come first, then the four offsets. With this flag clear,
  // ixa_play_work_world_cxform() skips the work whatever its values are.
  w->display_flags &= ~(uint32_t)IXA_DISPLAY_CXFORM;
}

static float length2(float x, float y) {
  float s = x * x + y * y;
  return s > 0 ? sqrtf(s) : 0;
}

static void decompose(ixa_play_work *w) {
  float a = w->matrix[0], b = w->matrix[1], c = w->matrix[4], d = w->matrix[5];
  w->xscale = length2(a, b);
  w->yscale = length2(c, d);
  float y_axis = (fabsf(c) >= 1e-7f || fabsf(d) >= 1e-7f) ? atan2f(-c, d) : 0;
  // An x axis of no length has no angle, so it borrows that of the y axis and the skew comes out
  // as 0.
  float z = (fabsf(a) < 1e-7f && fabsf(b) < 1e-7f) ? y_axis : atan2f(b, a);
  float skew = y_axis - z;
  float da = d * a, cb = c * b;
  if (da * da >= cb * cb) {
    if (da < 0) {
      if (a >= 0) {
        w->yscale = -w->yscale;
      } else {
        w->xscale = -w->xscale;
        // Flipping x turns its axis by half a circle, so the angle moves by pi and the skew moves
        // back. For a = -1, d = 1 the angle goes from pi to 0 and the skew from -pi to 0.
        if (z >= 0) z -= kPi, skew += kPi;
        else z += kPi, skew -= kPi;
      }
    }
  } else if (cb > 0) {
    w->yscale = -w->yscale;
  }
  w->rotation[2] = z;
  w->skew = skew;
}

void ixa_play_work_set_matrix_from_place(ixa_play_work *w, const float *m44, bool identity) {
  memcpy(w->matrix, m44, sizeof w->matrix);
  w->matrix_dirty = 1;
  w->rotation_stale = 1;
  // The caller vouches for this; the matrix isn't compared with identity.
  w->matrix_identity = identity ? 1 : 0;
  decompose(w);
}

// Writes only the four cells of the 2D axes, so the translation and the depth cells stay as they
// were.
void ixa_play_work_rebuild_matrix(ixa_play_work *w) {
  float z = w->rotation[2], y_axis = z + w->skew;
  w->matrix[0] = w->xscale * cosf(z);
  w->matrix[1] = w->xscale * sinf(z);
  w->matrix[4] = -w->yscale * sinf(y_axis);
  w->matrix[5] = w->yscale * cosf(y_axis);
  w->matrix_dirty = 1;
  w->matrix_identity = 0;
}

// out := m after a shift by `toward` times the pivot: the draw takes the
// pivot to the origin (-1), a setter takes that shift back out (+1).
static void with_pivot_shift(float *out, const float *m, const ixa_play_work *w, float toward) {
  float shift[16];
  ixa_m44_identity(shift);
  for (int i = 0; i < 3; i++) shift[12 + i] = toward * w->offset3d[i];
  ixa_m44_mul(out, m, shift);
}

void ixa_play_work_local_matrix(float *out, const ixa_play_work *w) {
  if (w->has_offset3d) return with_pivot_shift(out, w->matrix, w, -1.0f);
  memcpy(out, w->matrix, sizeof w->matrix);
}

void ixa_play_work_unshift(float *out, const float *shifted, const ixa_play_work *w) {
  if (w->has_offset3d) return with_pivot_shift(out, shifted, w, 1.0f);
  // Unlike a plain copy, this allows both pointers to overlap.
  memmove(out, shifted, 16 * sizeof(float));
}

// out := out then m (m applied after what out already does).
static void apply_after(float *out, const float *m) {
  // The product goes through a temporary because out is both an operand and the result.
  float r[16];
  ixa_m44_mul(r, m, out);
  memcpy(out, r, sizeof r);
}

void ixa_play_work_world_matrix(float *out, const ixa_play_work *w, int32_t level_limit,
                                bool with_scroll) {
  ixa_m44_identity(out);
  // The limit itself is left out: -1 includes level 0, and the work's own level gives identity.
  for (const ixa_play_work *p = w; p && p->level > level_limit; p = p->parent) {
    float local[16];
    ixa_play_work_local_matrix(local, p);
    // An ancestor's scroll shifts what lies inside it, so it goes in before that ancestor's own
    // matrix; the work's own scroll is left to the caller.
    if (p != w && with_scroll && (p->display_flags & IXA_DISPLAY_SCROLL_RECT)) {
      float shift[16];
      ixa_m44_identity(shift);
      shift[12] = -p->scroll_rect.xmin, shift[13] = -p->scroll_rect.ymin;
      apply_after(out, shift);
    }
    apply_after(out, local);
  }
}

void ixa_play_work_world_cxform(float *out, const ixa_play_work *w) {
  for (int i = 0; i < 4; i++) out[i] = 1.0f, out[4 + i] = 0.0f;
  for (const ixa_play_work *p = w; p && p->level >= 0; p = p->parent) {
    if (!(p->display_flags & IXA_DISPLAY_CXFORM)) continue;
    for (int i = 0; i < 4; i++) {
      out[4 + i] += p->cxform[4 + i] * out[i];
      out[i] *= p->cxform[i];
    }
  }
}
