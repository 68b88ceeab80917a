// Transform and colour parameters of movie clips, in the clip's own space
// and in layer space, with blend mode, visibility, filters and mask type.
#include <math.h>
#include <string.h>

#include "ixa-display.h"
#include "ixa-layer.h"
#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-matrix-internal.h"
#include "ixa-mc-param.h"
#include "ixa-shape-bitmap.h"
#include "ixa-variant.h"

namespace {

// Reads and writes a clip's transform, colour, blend mode, visibility, filters and mask type, in
// its own space and in the layer's. Layer readers combine the clip's values with its parent's;
// layer setters take the parent's part out and end in the own-space writers take_matrix,
// take_matrix44, put_translation and set_four. The matrix and the separate scale and rotation
// fields describe one transform, so the scale and rotation setters store their field and then
// rebuild the matrix. Setters that move the clip finish with `done`, which has to run after the
// new values are stored.
const float kPi = 3.1415927f, kTwoPi = 6.2831855f;

template <typename T>
T *out_arg(va_list ap) {
  // Serves input pointers too, with a const T. The va_list goes in by value, and after va_arg has
  // run here the caller's copy may not be read further, so a handler can fetch just one argument
  // this way.
  return va_arg(ap, T *);
}

// The turns are counted as the script engine converts any number in an
// integer position, so that NaN and the infinities stay defined.
float wrap_angle(double value) {
  float v = (float)value;
  // Whole turns are removed first, truncated toward zero, which leaves less than one turn; a
  // single correction below then brings the angle within half a turn. 7 loses one turn and gives
  // about 0.717; 4 loses none, is above pi and gives about -2.283.
  float a = v + (float)ixa_truncate_to_int32(v * -0.15915494f) * kTwoPi;
  if (v >= 0 && a > kPi) return a - kTwoPi;
  if (v < 0 && a < -kPi) return a + kTwoPi;
  return a;
}

// Layer matrices: the parent's full world transform (the layer's own
// matrix for a clip without parent); the clip's placement, its matrix
// followed by the parent's, whose translation is where the pivot is
// drawn; and the matrix the clip is drawn with, the placement after the
// pivot shift. Readings give what is drawn, setters take the shift back
// out, so that what a setter stores reads back unchanged.
void parent_matrix44(float *out, const ixa_play_work *w) {
  // A clip with a parent never looks at the current layer here; only a root does, and without a
  // current layer its parent matrix is the identity.
  if (w->parent) return ixa_play_work_full_world(out, w->parent, false);
  ixa_movie_work *m = ixa_layer_current();
  if (m) memcpy(out, m->matrix, sizeof m->matrix);
  else ixa_m44_identity(out);
}

void placement44(float *out, const ixa_play_work *w) {
  float parent[16];
  parent_matrix44(parent, w);
  ixa_m44_mul(out, parent, w->matrix);
}

void layer_matrix44(float *out, const ixa_play_work *w) {
  float parent[16], local[16];
  parent_matrix44(parent, w);
  ixa_play_work_local_matrix(local, w);
  ixa_m44_mul(out, parent, local);
}

// The clip's own matrix that draws it with `wanted` in layer space.
void unshifted44(float *out, const ixa_play_work *w, const float *wanted) {
  float p[16], inverse[16], local[16];
  parent_matrix44(p, w);
  ixa_m44_inverse(inverse, p);
  ixa_m44_mul(local, inverse, wanted);
  // The pivot shift comes out last, because it belongs to the clip's local matrix and `wanted` is
  // local only after the parent's inverse has been applied.
  ixa_play_work_unshift(out, local, w);
}

// Keeps the planar part of a 4x4 matrix whose translation sits in elements 12 to 14. Depth and
// perspective are dropped, so passing a 3D matrix through here and back through to_44 does not
// restore it.
ixaMatrix to_2d(const float *m) { return {m[0], m[1], m[4], m[5], m[12], m[13]}; }

void to_44(float *out, const ixaMatrix &m) {
  ixa_m44_identity(out);
  out[0] = m.a, out[1] = m.b, out[4] = m.c, out[5] = m.d, out[12] = m.tx, out[13] = m.ty;
}

ixaMatrix placement(const ixa_play_work *w) {
  float m[16];
  placement44(m, w);
  return to_2d(m);
}

ixaMatrix layer_matrix(const ixa_play_work *w) {
  float m[16];
  layer_matrix44(m, w);
  return to_2d(m);
}

// The local matrix that, followed by the parent's, gives `wanted`.
ixaMatrix local_of(const ixa_play_work *w, const ixaMatrix &wanted) {
  float p[16];
  parent_matrix44(p, w);
  // The parent is flattened to the plane before it is inverted. Under a parent that scales by 2
  // without moving, a wanted translation of 100 comes out as a local 50.
  ixaMatrix parent = to_2d(p), inverse, local;
  ixa_matrix_invert_core(&inverse, &parent);
  ixa_matrix_concat_core(&local, &inverse, &wanted);
  return local;
}

// The clip's own matrix that draws it with `wanted`, in the plane.
ixaMatrix unshifted(const ixa_play_work *w, const ixaMatrix &wanted) {
  float local[16];
  to_44(local, local_of(w, wanted));
  // The same array is input and output here, so ixa_play_work_unshift has to keep working in
  // place.
  ixa_play_work_unshift(local, local, w);
  return to_2d(local);
}

// A moved clip on the way from a drawing to its corner clips moves their
// corners.
void done(ixa_play_work *w) {
  // Rebinding the parts comes last and relies on the clip's new matrix being stored already.
  // set_four calls only ixa_mc_script_held, as a colour change moves no corner.
  ixa_mc_script_held(w);
  ixa_mc_stamp();
  if (w->part_binding >= 2) ixa_play_work_bind_parts(w);
}

// Marks position, scale and rotation set for each part a matrix moved.
struct parts {
  float tx, ty, sx, sy, r;
};
parts parts_of(const ixa_play_work *w) { return {w->matrix[12], w->matrix[13], w->xscale, w->yscale, w->rotation[2]}; }

void mark_changes(ixa_play_work *w, const parts &before) {
  // Position and scale are compared by squared distance, so the limit of 1e-7 is a move of about
  // 0.0003: a shift of 0.0002 goes unmarked, one of 0.001 is marked. Rotation is compared
  // directly. Flags are only added here, so a mark from an earlier call survives a call that
  // changes nothing.
  parts now = parts_of(w);
  auto moved = [](float a0, float a1, float b0, float b1) {
    return (a0 - b0) * (a0 - b0) + (a1 - b1) * (a1 - b1) >= 1e-7f;
  };
  if (moved(now.tx, now.ty, before.tx, before.ty)) w->display_flags |= IXA_DISPLAY_SCRIPT_POSITION;
  if (moved(now.sx, now.sy, before.sx, before.sy)) w->display_flags |= IXA_DISPLAY_SCRIPT_SCALE;
  if (fabsf(now.r - before.r) >= 1e-7f) w->display_flags |= IXA_DISPLAY_SCRIPT_ROTATION;
}

int32_t take_matrix(ixa_play_work *w, const ixaMatrix &m) {
  // The old values must be copied before the matrix is set; taken afterwards they would equal the
  // new ones and no part would be marked.
  parts before = parts_of(w);
  float m44[16];
  to_44(m44, m);
  ixa_play_work_set_matrix_from_place(w, m44, false);
  mark_changes(w, before);
  done(w);
  return IXA_OK;
}

int32_t take_matrix44(ixa_play_work *w, const float *m44) {
  parts before = parts_of(w);
  ixa_play_work_set_matrix44(w, m44);
  w->matrix_dirty = 1;
  // Cleared without looking at the matrix, so storing an identity matrix this way also leaves the
  // clip marked as not identity.
  w->matrix_identity = 0;
  mark_changes(w, before);
  done(w);
  return IXA_OK;
}

int32_t put_translation(ixa_play_work *w, float x, float y) {
  // Only the two translation elements change, so scale, rotation and depth stay. Unlike
  // take_matrix, this marks the position as set by script even when the new one equals the old.
  w->matrix[12] = x, w->matrix[13] = y;
  w->matrix_dirty = 1;
  w->matrix_identity = 0;
  w->display_flags |= IXA_DISPLAY_SCRIPT_POSITION;
  done(w);
  return IXA_OK;
}

// Own space.
int32_t get_translate(ixa_play_work *w, va_list ap) {
  float *out = out_arg<float>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  out[0] = w->matrix[12], out[1] = w->matrix[13];
  return IXA_OK;
}
int32_t set_translate(ixa_play_work *w, va_list ap) {
  const float *v = out_arg<const float>(ap);
  return v ? put_translation(w, v[0], v[1]) : IXA_MC_NULL_POINTER;
}

int32_t get_rotation(ixa_play_work *w, va_list ap) {
  float *out = out_arg<float>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  *out = w->rotation[2];
  return IXA_OK;
}
int32_t set_rotation(ixa_play_work *w, va_list ap) {
  // A float given in a variable argument list arrives as a double, so it must be fetched as one.
  // The field is stored before the rebuild, which makes the matrix from it.
  w->rotation[2] = wrap_angle(va_arg(ap, double));
  ixa_play_work_rebuild_matrix(w);
  w->display_flags |= IXA_DISPLAY_SCRIPT_ROTATION;
  done(w);
  return IXA_OK;
}

int32_t get_scale(ixa_play_work *w, va_list ap) {
  float *out = out_arg<float>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  out[0] = w->xscale, out[1] = w->yscale;
  return IXA_OK;
}
int32_t set_scale(ixa_play_work *w, va_list ap) {
  const float *v = out_arg<const float>(ap);
  if (!v) return IXA_MC_NULL_POINTER;
  // Both factors are stored before the matrix is rebuilt, so one rebuild covers them; the rotation
  // field is not touched.
  w->xscale = v[0], w->yscale = v[1];
  ixa_play_work_rebuild_matrix(w);
  w->display_flags |= IXA_DISPLAY_SCRIPT_SCALE;
  done(w);
  return IXA_OK;
}

int32_t put_six(float *out, const ixaMatrix &m) {
  if (!out) return IXA_MC_NULL_POINTER;
  // The buffer must hold six floats, which arrive as a, b, c, d, tx, ty.
  memcpy(out, &m, sizeof m);
  return IXA_OK;
}
// Reads the stored matrix as it is, without the pivot shift; get_matrix44 gives the local matrix
// with the shift applied.
int32_t get_matrix(ixa_play_work *w, va_list ap) { return put_six(out_arg<float>(ap), to_2d(w->matrix)); }
int32_t set_matrix(ixa_play_work *w, va_list ap) {
  const auto *v = out_arg<const ixaMatrix>(ap);
  return v ? take_matrix(w, *v) : IXA_MC_NULL_POINTER;
}

int32_t get_matrix44(ixa_play_work *w, va_list ap) {
  float *out = out_arg<float>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  ixa_play_work_local_matrix(out, w);
  return IXA_OK;
}
int32_t set_matrix44(ixa_play_work *w, va_list ap) {
  const float *v = out_arg<const float>(ap);
  return v ? take_matrix44(w, v) : IXA_MC_NULL_POINTER;
}

int32_t get_offset(ixa_play_work *w, va_list ap) {
  float *out = out_arg<float>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  out[0] = w->offset3d[0], out[1] = w->offset3d[1];
  return IXA_OK;
}
int32_t set_offset(ixa_play_work *w, va_list ap) {
  const float *v = out_arg<const float>(ap);
  return v ? ixa_mc_set_offset(w, v[0], v[1]) : IXA_MC_NULL_POINTER;
}

// Layer space.
int32_t get_layer_position(ixa_play_work *w, va_list ap) {
  float *out = out_arg<float>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  // The placement is used and not the drawn matrix, so this is where the pivot lies in the layer,
  // and set_layer_position can put the same point back.
  ixaMatrix l = placement(w);
  out[0] = l.tx, out[1] = l.ty;
  return IXA_OK;
}
int32_t set_layer_position(ixa_play_work *w, va_list ap) {
  const auto *v = out_arg<const ixaPoint>(ap);
  if (!v) return IXA_MC_NULL_POINTER;
  float p[16];
  parent_matrix44(p, w);
  ixaMatrix parent = to_2d(p);
  ixaPoint local;
  // The wanted point is carried back through the parent's planar matrix. With a parent that scales
  // by 2 and sits at x 10, layer x 30 becomes local x 10. The clip's scale and rotation play no
  // part.
  ixa_matrix_inverse_transform_point_core(&local, &parent, v);
  return put_translation(w, local.x, local.y);
}

int32_t get_layer_rotation(ixa_play_work *w, va_list ap) {
  float *out = out_arg<float>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  ixaMatrix l = layer_matrix(w);
  float sx, sy;
  // The decomposition gives scale and rotation together; the scales are needed as outputs of the
  // call and then discarded.
  ixa_matrix_decompose(&l, &sx, &sy, out);
  return IXA_OK;
}
// Turning and scaling keep the translation of the placement, and with it
// where the pivot is drawn.
int32_t set_layer_rotation(ixa_play_work *w, va_list ap) {
  ixaMatrix l = placement(w), turned;
  ixa_matrix_rotate_core(&turned, &l, wrap_angle(va_arg(ap, double)));
  // The placement holds no pivot shift, so local_of is enough. Using `unshifted` here would take
  // out a shift that was never put in and move the clip.
  return take_matrix(w, local_of(w, turned));
}

int32_t get_layer_scale(ixa_play_work *w, va_list ap) {
  float *out = out_arg<float>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  ixaMatrix l = layer_matrix(w);
  float rotation;
  ixa_matrix_decompose(&l, &out[0], &out[1], &rotation);
  return IXA_OK;
}
int32_t set_layer_scale(ixa_play_work *w, va_list ap) {
  const float *v = out_arg<const float>(ap);
  if (!v) return IXA_MC_NULL_POINTER;
  ixaMatrix l = placement(w), scaled;
  ixa_matrix_set_scale_core(&scaled, &l, v[0], v[1]);
  return take_matrix(w, local_of(w, scaled));
}

int32_t get_layer_matrix(ixa_play_work *w, va_list ap) { return put_six(out_arg<float>(ap), layer_matrix(w)); }
int32_t set_layer_matrix(ixa_play_work *w, va_list ap) {
  const auto *v = out_arg<const ixaMatrix>(ap);
  // The given matrix is the one to draw with, pivot shift included, so here the shift does have to
  // be removed before storing.
  return v ? take_matrix(w, unshifted(w, *v)) : IXA_MC_NULL_POINTER;
}

// The projection in effect for the clip: the first clip on the way up that
// was placed in 3D takes its parent's projection; without one the root's
// own applies while the layer draws in 3D. Otherwise, or before a frame
// has set the screen, `out` stays.
void projection_in_effect(float *out, ixa_play_work *w) {
  // The climb begins with the clip itself and stops at the first one placed in 3D, or at the root.
  // A root placed in 3D has no parent to ask and so still takes the root's projection.
  ixa_play_work *o = w;
  while (o->parent && !(o->display_flags & IXA_DISPLAY_PLACED_3D)) o = o->parent;
  if (o->parent) ixa_play_work_parent_projection(out, o->parent);
  else ixa_play_work_root_projection(out, o);
}

int32_t get_projection_matrix44(ixa_play_work *w, va_list ap) {
  float *out = out_arg<float>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  // The result is IXA_OK even when no projection was written, so a caller that must tell the
  // difference has to fill the buffer beforehand.
  projection_in_effect(out, w);
  return IXA_OK;
}

int32_t get_layer_matrix44(ixa_play_work *w, va_list ap) {
  float *out = out_arg<float>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  layer_matrix44(out, w);
  return IXA_OK;
}
int32_t set_layer_matrix44(ixa_play_work *w, va_list ap) {
  const float *v = out_arg<const float>(ap);
  if (!v) return IXA_MC_NULL_POINTER;
  float local[16];
  unshifted44(local, w, v);
  return take_matrix44(w, local);
}

// Colour.
int32_t get_four(float *out, const float *from) {
  if (!out) return IXA_MC_NULL_POINTER;
  memcpy(out, from, 4 * sizeof(float));
  return IXA_OK;
}
int32_t set_four(ixa_play_work *w, const float *v, int32_t at) {
  if (!v) return IXA_MC_NULL_POINTER;
  // The eight floats of cxform are four factors followed by four added terms, so `at` is 0 or 4
  // and the other half keeps its values.
  memcpy(w->cxform + at, v, 4 * sizeof(float));
  w->display_flags |= IXA_DISPLAY_CXFORM | IXA_DISPLAY_SCRIPT_CXFORM;
  ixa_mc_script_held(w);
  return IXA_OK;
}
int32_t get_color_mul(ixa_play_work *w, va_list ap) { return get_four(out_arg<float>(ap), w->cxform); }
int32_t get_color_add(ixa_play_work *w, va_list ap) { return get_four(out_arg<float>(ap), w->cxform + 4); }
int32_t set_color_mul(ixa_play_work *w, va_list ap) { return set_four(w, out_arg<const float>(ap), 0); }
int32_t set_color_add(ixa_play_work *w, va_list ap) { return set_four(w, out_arg<const float>(ap), 4); }

// The world colour transform followed by the layer's.
void layer_cxform(float *out, const ixa_play_work *w) {
  ixa_play_work_world_cxform(out, w);
  ixa_movie_work *m = ixa_layer_current();
  // Without a layer, or with a layer that has no colour transform, the world transform is already
  // the answer.
  if (!m || !m->cxform) return;
  for (int i = 0; i < 4; i++) {
    // The layer acts on the finished world colour, so its factor also scales the world's added
    // term. World factor 0.5 and term 10 under layer factor 2 and term 4 give factor 1 and term
    // 24.
    out[4 + i] = out[4 + i] * m->cxform[i] + m->cxform[4 + i];
    out[i] *= m->cxform[i];
  }
}
void parent_cxform(float *out, const ixa_play_work *w) {
  if (w->parent) return layer_cxform(out, w->parent);
  // Factor 1 and term 0 change nothing, so a clip without a parent has its wanted layer colours
  // stored as given.
  for (int i = 0; i < 4; i++) out[i] = 1.0f, out[4 + i] = 0.0f;
}
int32_t get_layer_color_mul(ixa_play_work *w, va_list ap) {
  float c[8];
  layer_cxform(c, w);
  return get_four(out_arg<float>(ap), c);
}
int32_t get_layer_color_add(ixa_play_work *w, va_list ap) {
  float c[8];
  layer_cxform(c, w);
  return get_four(out_arg<float>(ap), c + 4);
}
int32_t set_layer_color_mul(ixa_play_work *w, va_list ap) {
  const float *v = out_arg<const float>(ap);
  if (!v) return IXA_MC_NULL_POINTER;
  // The parent's factors are divided out one channel at a time: for a wanted 0.25 under a parent
  // factor of 0.5 the clip stores 0.5.
  float p[8], local[4];
  parent_cxform(p, w);
  // A parent that multiplies by 0 leaves nothing to divide: the wanted
  // term is kept as it is.
  for (int i = 0; i < 4; i++) local[i] = p[i] != 0.0f ? v[i] * (1.0f / p[i]) : v[i];
  return set_four(w, local, 0);
}
int32_t set_layer_color_add(ixa_play_work *w, va_list ap) {
  const float *v = out_arg<const float>(ap);
  if (!v) return IXA_MC_NULL_POINTER;
  float p[8], local[4];
  parent_cxform(p, w);
  for (int i = 0; i < 4; i++) local[i] = v[i] - p[4 + i];
  return set_four(w, local, 4);
}

int32_t get_blend(ixa_play_work *w, va_list ap) {
  int32_t *out = out_arg<int32_t>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  *out = w->blend_mode;
  return IXA_OK;
}
int32_t set_blend(ixa_play_work *w, va_list ap) {
  // Only the low eight bits are kept, so the value read back by get_blend lies between 0 and 255.
  w->blend_mode = (uint8_t)va_arg(ap, int32_t);
  // The blend flag comes together with the script transform flag, so setting a blend mode also
  // makes get_timeline_control read 0.
  w->play_flags |= IXA_PLAY_SCRIPT_BLEND | IXA_PLAY_SCRIPT_TRANSFORM;
  return IXA_OK;
}

int32_t get_visible(ixa_play_work *w, va_list ap) {
  uint8_t *out = out_arg<uint8_t>(ap);
  // Only the clip's own flag is read: a visible clip under a hidden parent still gives 1.
  if (!out) return IXA_MC_NULL_POINTER;
  *out = (w->play_flags & IXA_PLAY_HIDDEN) ? 0 : 1;
  return IXA_OK;
}
int32_t set_visible(ixa_play_work *w, va_list ap) {
  if (va_arg(ap, int32_t)) w->play_flags &= ~(uint32_t)IXA_PLAY_HIDDEN;
  else w->play_flags |= IXA_PLAY_HIDDEN;
  return IXA_OK;
}

enum { kFilterData = 100, kFilterDataOther = 101 };

int32_t get_filters(ixa_play_work *w, va_list ap) {
  uint8_t *out = out_arg<uint8_t>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  // Two kinds of entry can hold the data. The second is asked only when the first gives no
  // success, and its status is then the one returned.
  if (ixa_filter_list_get_data(&w->filters, kFilterData, out) == IXA_OK) return IXA_OK;
  return ixa_filter_list_get_data(&w->filters, kFilterDataOther, out);
}
int32_t set_filters(ixa_play_work *w, va_list ap) {
  const uint8_t *v = out_arg<const uint8_t>(ap);
  if (!v) return IXA_MC_NULL_POINTER;
  ixa_filter_list_set_data(&w->filters, v);
  return IXA_OK;
}

// Mask types 0..4 and their top bits of the display flags.
const uint32_t kMaskBits[] = {0, 0x40000000u, 0x20000000u, 0xC0000000u, 0xA0000000u};
// Covers the three top bits. Every entry of kMaskBits has to stay inside this field, because
// set_mask_type clears just these bits before it puts the new ones in.
const uint32_t kMaskField = 0xE0000000u;

int32_t get_mask_type(ixa_play_work *w, va_list ap) {
  int32_t *out = out_arg<int32_t>(ap);
  if (!out) return IXA_MC_NULL_POINTER;
  uint32_t bits = w->display_flags & kMaskField;
  for (int32_t t = 0; t < 5; t++)
    if (kMaskBits[t] == bits) {
      *out = t;
      return IXA_OK;
    }
  // Three bits allow eight patterns but only five are types; 0x60000000, 0x80000000 and 0xE0000000
  // end up here. The log shows the pattern as a number from 0 to 7, not a type, and the caller
  // gets type 0 with IXA_OK.
  ixa_log_error(IXA_MC_MODULE, "%s bad value[%d]", "ixa_mc_get_mask_type", (int32_t)(bits >> 29));
  *out = 0;
  return IXA_OK;
}
int32_t set_mask_type(ixa_play_work *w, va_list ap) {
  int32_t t = va_arg(ap, int32_t);
  // The check guards the table index below; a refused type leaves the display flags unchanged.
  if (t < 0 || t > 4) {
    ixa_log_error(IXA_MC_MODULE, "%s bad value[%d]", "ixa_mc_set_mask_type", t);
    return IXA_E_REFUSED;
  }
  w->display_flags = (w->display_flags & ~kMaskField) | kMaskBits[t];
  return IXA_OK;
}

}  // namespace

int32_t ixa_mc_set_offset(ixa_play_work *w, float x, float y) {
  w->offset3d[0] = x, w->offset3d[1] = y;
  // Set even for an offset of 0, 0, so a zero offset still counts as having one. The third element
  // of offset3d is not written.
  w->has_offset3d = 1;
  w->matrix_dirty = 1;
  w->play_flags |= IXA_PLAY_PLACE_EXT;
  done(w);
  return IXA_OK;
}

void ixa_mc_transform_params(ixa_mc_param *t) {
  // These modes and those of ixa_mc_timeline_params do not overlap, so one table can take both
  // sets in either order. A new mode must stay clear of both. Only the projection has no setter.
  auto at = [t](uint32_t mode) -> ixa_mc_param & { return t[mode - IXA_MC_PARAM_FIRST]; };
  at(0x1000) = {get_translate, set_translate};
  at(0x1001) = {get_rotation, set_rotation};
  at(0x1003) = {get_scale, set_scale};
  at(0x1004) = {get_color_mul, set_color_mul};
  at(0x1005) = {get_color_add, set_color_add};
  at(0x1006) = {get_blend, set_blend};
  at(0x1007) = {get_visible, set_visible};
  at(0x1008) = {get_layer_position, set_layer_position};
  at(0x100A) = {get_layer_color_mul, set_layer_color_mul};
  at(0x100B) = {get_layer_color_add, set_layer_color_add};
  at(0x100C) = {get_layer_rotation, set_layer_rotation};
  at(0x100D) = {get_layer_scale, set_layer_scale};
  at(0x100E) = {get_matrix, set_matrix};
  at(0x100F) = {get_layer_matrix, set_layer_matrix};
  at(0x101B) = {get_offset, set_offset};
  at(0x1031) = {get_filters, set_filters};
  at(0x1032) = {get_matrix44, set_matrix44};
  at(0x1033) = {get_layer_matrix44, set_layer_matrix44};
  at(0x1034) = {get_projection_matrix44, nullptr};
  at(0x103A) = {get_mask_type, set_mask_type};
}
