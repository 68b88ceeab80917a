// The Stage and Stage3D records of a layer: made on first use, kept by the
// layer and released with it; the Stage's matrix and colour transform,
// and the mouse in stage coordinates.
#include "ixa-stage.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-m44.h"
#include "ixa-movie-work.h"
#include "ixa-render-state.h"
#include "ixa-system.h"

// Scripts see the stage's members through the Object class.
enum { kMemberClass = IXA_CLASS_OBJECT };

// The whole record is cleared, not just the header, so a new Stage starts with no matrix, no
// colour transform and no flags. `size` must be that of the full record.
static void *new_record(int32_t size, int16_t type) {
  auto *o = static_cast<ixa_object *>(ixa_alloc(size));
  memset(o, 0, (size_t)size);
  o->stamp = (uint32_t)ixa_get_current_layer();
  o->type = type;
  o->class_index = kMemberClass;
  o->object_flags = IXA_OBJ_DYNAMIC;
  return o;
}

// Each layer has its own Stage, so the answer depends on which layer is current. Callers that must
// not create one read `m->stage` instead.
ixa_stage *ixa_stage_get(void) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return nullptr;
  if (!m->stage) m->stage = static_cast<ixa_stage *>(new_record(sizeof(ixa_stage), IXA_TYPE_STAGE_OBJECT));
  return m->stage;
}

ixa_stage3d *ixa_stage3d_get(void) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return nullptr;
  if (!m->stage3d) m->stage3d = static_cast<ixa_stage3d *>(new_record(sizeof(ixa_stage3d), IXA_TYPE_STAGE3D));
  return m->stage3d;
}

void ixa_stage_set_value(ixa_variant *out) {
  ixa_stage *s = ixa_stage_get();
  if (s) ixa_variant_set_pointer(out, s, IXA_TYPE_STAGE_OBJECT);
  else ixa_variant_set_null(out);
}

bool ixa_stage_object_delete(ixa_object *o) {
  // The type is tested before the cast because only a Stage has the two extra blocks to free. A
  // Stage3D goes straight on to the shared release, and other types are left untouched.
  if (o->type == IXA_TYPE_STAGE_OBJECT) {
    auto *s = (ixa_stage *)o;
    ixa_free(s->matrix);
    ixa_free(s->cxform);
  } else if (o->type != IXA_TYPE_STAGE3D) {
    return false;
  }
  // The member table hangs on the object, so it has to go before the object's memory.
  ixa_member_table_release(o);
  ixa_free(o);
  return true;
}

// The layer's own reference goes; one a script still counts keeps the
// record alive until it is given back.
void ixa_stage_release_layer(ixa_movie_work *m) {
  if (m->stage) ixa_object_delete(&m->stage->header);
  if (m->stage3d) ixa_object_delete(&m->stage3d->header);
  // Cleared so that a later getter makes a new record instead of handing out the one given up.
  m->stage = nullptr;
  m->stage3d = nullptr;
}

void ixa_stage_get_matrix(float *out) {
  ixa_movie_work *m = ixa_layer_current();
  // Read directly, so asking for the matrix does not create a Stage.
  ixa_stage *s = m ? m->stage : nullptr;
  float root[16];
  if (m) memcpy(root, m->matrix, sizeof root);
  else ixa_m44_identity(root);
  if (s && ixa_stage_matrix_is_set(s)) ixa_m44_mul(out, root, s->matrix->matrix);
  else memcpy(out, root, sizeof root);
}

void ixa_stage_apply_transform(const ixa_stage *s) {
  if (s && ixa_stage_matrix_is_set(s)) ixa_render_matrix_multiply(s->matrix->matrix);
}

void ixa_stage_apply_color(const ixa_stage *s) {
  // Goes by the record and not by IXA_STAGE_CXFORM_SET, so an identity transform that was set is
  // passed on too.
  if (s && s->cxform) ixa_render_colour_transform(s->cxform);
}

ixa_transform *ixa_stage_matrix_make(ixa_stage *s) {
  if (!s->matrix) s->matrix = ixa_transform_new();
  // The dirty mark is set only when the flag goes from off to on; a caller that edits an already
  // active matrix has to mark it itself.
  if (!(s->flags_a & IXA_STAGE_MATRIX_SET)) {
    s->flags_a |= IXA_STAGE_MATRIX_SET;
    s->matrix->matrix_dirty = 1;
  }
  return s->matrix;
}

bool ixa_stage_matrix_is_set(const ixa_stage *s) { return s->matrix && (s->flags_a & IXA_STAGE_MATRIX_SET); }

void ixa_stage_matrix_set(ixa_stage *s, const ixa_transform *from) {
  ixa_transform *t = ixa_stage_matrix_make(s);
  *t = *from;
  // The copy also overwrote the dirty mark with the source's, so it is set again afterwards.
  t->matrix_dirty = 1;
}

// The transform stays allocated with its values; the next make turns the same record back on.
void ixa_stage_matrix_clear(ixa_stage *s) { s->flags_a &= (uint16_t)~IXA_STAGE_MATRIX_SET; }

ixaColorTransform *ixa_stage_cxform_get(ixa_stage *s) { return s->cxform; }

ixaColorTransform *ixa_stage_cxform_make(ixa_stage *s) {
  if (!s->cxform) {
    s->cxform = static_cast<ixaColorTransform *>(ixa_alloc(sizeof(ixaColorTransform)));
    ixa_color_transform_identity(s->cxform);
  }
  return s->cxform;
}

void ixa_stage_cxform_set(ixa_stage *s, const ixaColorTransform *from) {
  *ixa_stage_cxform_make(s) = *from;
  // Both flags are worked out afresh from `from`, so none is left over from an earlier transform.
  // An add of {0, 10, 0} sets the offset flag, while add[3] is not looked at for it.
  s->flags_b &= (uint16_t)~(IXA_STAGE_CXFORM_SET | IXA_STAGE_CXFORM_OFFSET);
  if (!ixa_color_transform_is_identity(from)) s->flags_b |= IXA_STAGE_CXFORM_SET;
  if (from->add[0] != 0 || from->add[1] != 0 || from->add[2] != 0) s->flags_b |= IXA_STAGE_CXFORM_OFFSET;
}

void ixa_stage_mouse_position(float *out) { ixa_layer_mouse_on_stage(out); }

bool ixa_mouse_on_stage(void) {
  float position[2];
  return ixa_layer_mouse_on_stage(position);
}
