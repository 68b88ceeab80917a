// Transform: the script view of a display object's matrix, colour
// transform and 3D matrix. A Transform without display object stands for
// the stage.
#include <math.h>
#include <stddef.h>
#include <string.h>

#include "ixa-data.h"
#include "ixa-display.h"
#include "ixa-geom-stage.h"
#include "ixa-geom.h"
#include "ixa-m44.h"
#include "ixa-play-work.h"
#include "ixa-stream.h"

// A display object's matrix fields are a matrix record in place.
static_assert(offsetof(ixa_play_work, rotation_stale) - offsetof(ixa_play_work, matrix) ==
                  offsetof(ixa_transform, rotation_stale),
              "play works hold their matrix as a matrix record");

static ixaMatrix44Ext *matrix_record(ixa_play_work *w) {
  return (ixaMatrix44Ext *)(void *)w->matrix;
}

ixa_object *ixa_geom_new_transform(ixa_object *target) {
  ixa_object *o = ixa_object_new(IXA_TYPE_TRANSFORM);
  ixa_member *slot = ixa_object_slot(o, 0);
  slot->value.tag = IXA_TAG_POINTER;
  slot->value.sub = target ? target->type : 0;
  slot->value.v.p = target;
  return o;
}

ixa_object *ixa_geom_transform_target(ixa_object *o) { return (ixa_object *)ixa_geom_native_record(o); }

static ixa_play_work *target_of(ixa_object *o) { return (ixa_play_work *)ixa_geom_transform_target(o); }

int32_t ixa_geom_transform_construct(ixa_native_call *call) {
  if (call->argc != 1) ixa_report_new_argc("Transform", call->argc);
  const ixa_variant *arg = ixa_native_call_arg(call, 0);
  if (!arg) return 0;
  bool display = (arg->tag == IXA_TAG_OBJECT || arg->tag == IXA_TAG_POINTER) && arg->v.p &&
                 ixa_type_is_display(arg->sub);
  if (!display) {
    ixa_report_construct_arg_class("Transform", "displayObject", "DisplayObject_W", arg);
    return 0;
  }
  ixa_geom_set_result(call->result, ixa_geom_new_transform((ixa_object *)arg->v.p));
  return 0;
}

static void set_null(ixa_variant *result) { ixa_variant_set_null(result); }

static int32_t get_matrix(ixa_play_work *w, ixa_variant *result, bool three_d) {
  if (!w) return -4;  // the stage's matrix is not held here
  if (((w->display_flags & IXA_DISPLAY_3D) != 0) != three_d) {
    set_null(result);
    return 0;
  }
  ixaMatrix44Ext *record = matrix_record(w);
  ixa_geom_set_result(result, three_d ? ixa_geom_new_matrix3d(record) : ixa_geom_new_matrix(record));
  return 0;
}

static int32_t get_color_transform(ixa_play_work *w, ixa_variant *result, bool concatenated) {
  ixa_object *c = ixa_geom_new_color_transform();
  ixaColorTransform *record = ixa_geom_color_transform_data(c);
  const ixaColorTransform *stage = w ? nullptr : ixa_stage_color_transform();
  if (w && concatenated) ixa_play_work_world_cxform(&record->mult[0], w);
  else if (w) memcpy(record, w->cxform, sizeof *record);
  else if (stage) *record = *stage;
  ixa_geom_set_result(result, c);
  return 0;
}

static int32_t get_concatenated_matrix(ixa_play_work *w, ixa_variant *result) {
  if (!w) return -4;
  ixa_object *m = ixa_geom_new_matrix(nullptr);
  ixa_play_work_world_matrix(ixa_geom_matrix_data(m)->matrix, w, IXA_LEVEL_DETACHED, false);
  ixa_geom_matrix_touch(ixa_geom_matrix_data(m), true);
  ixa_geom_set_result(result, m);
  return 0;
}

// The stage-level Transform has no object to measure: an empty rectangle.
static int32_t get_pixel_bounds(ixa_play_work *w, ixa_variant *result) {
  ixaRect r = {0.0f, 0.0f, 0.0f, 0.0f};
  if (w) {
    ixaRect bounds;
    ixa_rect_empty(&bounds);
    ixa_play_work_bounds(&bounds, w, w->matrix, false);
    if (!ixa_rect_is_empty(&bounds))
      r = {truncf(bounds.xmin), truncf(bounds.xmax), truncf(bounds.ymin), truncf(bounds.ymax)};
  }
  ixa_geom_set_rect_result(result, &r);
  return 0;
}

// A display object's projection object is held under the internal key
// its camera list uses.
enum { kProjectionKey = 48 };

// A movie's root: no parent, or a parent from another movie.
static bool movie_root(const ixa_play_work *w) { return !w->parent || w->parent->data != w->data; }

// The stage size of the object's movie, 1 x 1 without a movie.
static void stage_size(const ixa_play_work *w, float *width, float *height) {
  ixa_data_info info;
  bool known = w->data && ixa_data_fill_info(&info, w->data->header, w->data->limit) == IXA_OK;
  *width = known ? info.width : 1.0f;
  *height = known ? info.height : 1.0f;
}

static ixa_member *held_projection(ixa_play_work *w) {
  ixa_member *m = ixa_object_find_key(&w->header, kProjectionKey);
  return m && ixa_geom_object_of(&m->value, IXA_TYPE_PROJECTION) ? m : nullptr;
}

ixaPerspectiveProjection *ixa_geom_held_projection(ixa_play_work *w) {
  ixa_member *m = held_projection(w);
  return m ? ixa_geom_projection_data(ixa_geom_object_of(&m->value, IXA_TYPE_PROJECTION)) : nullptr;
}

// The object holds a share of the projection `value` refers to.
static ixa_member *hold_projection(ixa_play_work *w, ixa_variant *value) {
  ixa_object_delete_key(&w->header, kProjectionKey);
  return ixa_object_add_key_value(&w->header, kProjectionKey, value, IXA_COPY_SHARE, false);
}

static ixa_member *new_default_projection(ixa_play_work *w) {
  float width, height;
  stage_size(w, &width, &height);
  ixa_variant made = {};
  ixa_geom_set_result(&made, ixa_geom_new_projection(width, height));
  ixa_member *m = hold_projection(w, &made);
  variant_object_free(&made);
  return m;
}

// A root without a projection of its own gets the default one of its
// movie's stage; other objects without one answer null.
static int32_t get_projection(ixa_play_work *w, ixa_variant *result) {
  ixa_member *m = w ? held_projection(w) : nullptr;
  if (!m && w && movie_root(w)) m = new_default_projection(w);
  if (m) ixa_variant_copy(result, &m->value, IXA_COPY_SHARE);
  else set_null(result);
  return 0;
}

int32_t ixa_geom_transform_get(ixa_object *o, ixa_native_call *call) {
  ixa_play_work *w = target_of(o);
  if (ixa_geom_named(call, "matrix")) return get_matrix(w, call->result, false);
  if (ixa_geom_named(call, "matrix3D")) return get_matrix(w, call->result, true);
  if (ixa_geom_named(call, "colorTransform")) return get_color_transform(w, call->result, false);
  if (ixa_geom_named(call, "concatenatedColorTransform")) return get_color_transform(w, call->result, true);
  if (ixa_geom_named(call, "concatenatedMatrix")) return get_concatenated_matrix(w, call->result);
  if (ixa_geom_named(call, "pixelBounds")) return get_pixel_bounds(w, call->result);
  if (ixa_geom_named(call, "perspectiveProjection")) return get_projection(w, call->result);
  return -4;
}

static bool is_null_object(const ixa_variant *v) {
  return (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && !v->v.p;
}

// The stage-level variant of a matrix set: a matrix of the class puts the
// stage in or out of 3D mode with it; null switches the mode the other way
// (a 3D matrix's null leaves the identity).
static int32_t set_stage_matrix(const ixaMatrix44Ext *source, bool three_d) {
  bool enter_3d = source ? three_d : !three_d;
  int32_t status = enter_3d ? ixa_stage_enter_3d() : ixa_stage_clear_3d();
  if (status < 0 || (!source && !three_d)) return status;
  ixaMatrix44Ext identity;
  if (!source) {
    memset(&identity, 0, sizeof identity);
    ixa_geom_matrix_reset(&identity);
    source = &identity;
  }
  return ixa_stage_set_matrix(source);
}

// matrix (2D) and matrix3D: a matrix of the class puts the object in or
// out of 3D mode with that matrix; null switches the mode the other way.
static int32_t set_matrix(ixa_object *o, ixa_native_call *call, bool three_d) {
  ixa_play_work *w = target_of(o);
  int32_t type = three_d ? IXA_TYPE_MATRIX3D : IXA_TYPE_MATRIX;
  ixa_object *m = ixa_geom_object_of(call->result, type);
  if (!m && !is_null_object(call->result)) {
    ixa_geom_report_set(o, call, type);
    return 0;
  }
  if (!w) return set_stage_matrix(m ? ixa_geom_matrix_data(m) : nullptr, three_d);
  bool enter_3d = m ? three_d : !three_d;
  if (enter_3d) ixa_play_work_make_3d(w);
  else w->display_flags &= ~(uint32_t)IXA_DISPLAY_3D;
  if (m) {
    const ixaMatrix44Ext *source = ixa_geom_matrix_data(m);
    ixa_play_work_set_matrix_from_place(w, source->matrix, source->matrix_identity != 0);
  } else if (three_d) {
    float identity[16];
    ixa_m44_identity(identity);
    ixa_play_work_set_matrix_from_place(w, identity, true);
  }
  w->matrix_dirty = 1;
  return 0;
}

static int32_t set_color_transform(ixa_object *o, ixa_native_call *call) {
  ixa_play_work *w = target_of(o);
  ixa_object *c = ixa_geom_object_of(call->result, IXA_TYPE_COLOR_TRANSFORM);
  if (!c) {
    ixa_geom_report_set(o, call, IXA_TYPE_COLOR_TRANSFORM);
    return 0;
  }
  if (!w) return ixa_stage_set_color_transform(ixa_geom_color_transform_data(c));
  memcpy(w->cxform, ixa_geom_color_transform_data(c), sizeof w->cxform);
  w->display_flags |= IXA_DISPLAY_CXFORM;
  return 0;
}

// A projection is taken over at the size of the object's stage; null gives
// a root a fresh default one and takes any other object's away.
static int32_t set_projection(ixa_object *o, ixa_native_call *call) {
  ixa_play_work *w = target_of(o);
  ixa_object *projection = ixa_geom_object_of(call->result, IXA_TYPE_PROJECTION);
  if (!projection && !is_null_object(call->result)) {
    ixa_geom_report_set(o, call, IXA_TYPE_PROJECTION);
    return 0;
  }
  if (!w) return 0;
  if (!projection && movie_root(w)) new_default_projection(w);
  else if (!projection) ixa_object_delete_key(&w->header, kProjectionKey);
  if (!projection) return 0;
  float width, height;
  stage_size(w, &width, &height);
  ixa_projection_set_size(ixa_geom_projection_data(projection), width, height);
  ixa_variant reference = {};
  ixa_geom_set_result(&reference, projection);
  hold_projection(w, &reference);
  return 0;
}

int32_t ixa_geom_transform_set(ixa_object *o, ixa_native_call *call) {
  if (ixa_geom_named(call, "perspectiveProjection")) return set_projection(o, call);
  if (ixa_geom_named(call, "matrix")) return set_matrix(o, call, false);
  if (ixa_geom_named(call, "matrix3D")) return set_matrix(o, call, true);
  if (ixa_geom_named(call, "colorTransform")) return set_color_transform(o, call);
  return -4;
}
