// Dragging: the movie keeps one dragged object and its record; each frame
// the object follows the mouse in its parent's space.
#include "ixa-drag.h"

#include <math.h>

#include "ixa-display.h"
#include "ixa-geom-objects.h"
#include "ixa-geom.h"

static const char kClass[] = "Sprite";

// Member slot of the drop target: the play work's id, 0 for none.
enum { kDropTargetSlot = 26 };

void ixa_play_work_mouse_local(float *out, const ixa_play_work *w) {
  int32_t mouse[4];
  alignas(16) float m[16];
  ixa_layer_mouse_state(mouse);
  ixa_play_work_full_world(m, w, false);
  double a = m[0], b = m[1], c = m[4], d = m[5], det = a * d - b * c;
  double dx = mouse[0] - m[12], dy = mouse[1] - m[13];
  out[0] = out[1] = 0;
  if (fabs(det) < 1e-12) return;
  out[0] = (float)((d * dx - c * dy) / det);
  out[1] = (float)((a * dy - b * dx) / det);
}

// A level root's parent space is the stage.
static void mouse_in_parent(float *out, const ixa_play_work *w) {
  if (w->parent) return ixa_play_work_mouse_local(out, w->parent);
  int32_t mouse[4];
  ixa_layer_mouse_state(mouse);
  out[0] = (float)mouse[0], out[1] = (float)mouse[1];
}

// A Rectangle with its edges put in order, else no bounds.
static bool drag_bounds(float *out, const ixa_variant *v) {
  bool reference = v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
  ixa_object *o = reference ? static_cast<ixa_object *>(ixa_variant_get_object(v)) : nullptr;
  if (!o || v->sub != IXA_TYPE_RECTANGLE) return false;
  ixa_rectangle_get(o, out);
  for (int32_t i = 0; i < 4; i += 2)
    if (out[i] > out[i + 1]) {
      float swap = out[i];
      out[i] = out[i + 1], out[i + 1] = swap;
    }
  return true;
}

static bool is_null(const ixa_variant *v) {
  return (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !ixa_variant_get_object(v);
}

static void start_drag(ixa_movie_work *m, ixa_play_work *w, ixa_native_call *call) {
  if (call->argc > 2) ixa_report_method_argc_of(kClass, call);
  const ixa_variant *lock = ixa_native_call_arg(call, 0), *bounds = ixa_native_call_arg(call, 1);
  ixa_drag_record record = {};
  record.lock_center = lock && ixa_variant_get_boolean(lock);
  if (bounds && !is_null(bounds)) {
    record.bounded = drag_bounds(record.bounds, bounds);
    if (!record.bounded) ixa_report_arg_error(kClass, ixa_native_call_member(call), "bounds", bounds);
  }
  if (!record.lock_center) {
    float mouse[2];
    mouse_in_parent(mouse, w);
    record.offset[0] = w->matrix[12] - mouse[0];
    record.offset[1] = w->matrix[13] - mouse[1];
  }
  m->drag = record;
  m->drag_target = w;
}

// The topmost object under the mouse besides the dragged one, unless it
// is a level root or marked as a button's part. The id, not the object, is
// kept: the target may be gone when the member is read.
static void find_drop_target(ixa_play_work *dragged) {
  ixa_play_work *t = ixa_play_work_find_drop_target(dragged);
  if (t && ((int16_t)t->depth == 0 || (t->play_flags & IXA_PLAY_BUTTON_MARK))) t = nullptr;
  ixa_object_key_set_integer(&dragged->header, kDropTargetSlot, t ? (int32_t)t->mc_id : 0);
}

void ixa_play_work_get_drop_target(ixa_play_work *w, ixa_variant *out) {
  ixa_value_clear(out);
  if ((int16_t)w->depth < 0) return;
  ixa_movie_work *m = ixa_layer_current();
  if (m && m->drag_target == w) find_drop_target(w);
  int32_t status = 0;
  uint32_t id = (uint32_t)ixa_object_key_get_integer(&w->header, kDropTargetSlot, &status);
  if (status != 0) return;
  ixa_play_work *t = id ? ixa_play_work_by_id(id) : nullptr;
  if (t && (t->play_flags & IXA_PLAY_DEAD)) t = nullptr;
  if (w->play_flags & IXA_PLAY_NEWER) {
    if (t) ixa_variant_set_pointer(out, t, t->header.type);
    else ixa_variant_set_null(out);
    return;
  }
  alignas(4) char path[256] = "";
  if (t) ixa_play_work_target_path(t, path, (int32_t)sizeof path);
  ixa_variant_set_text(out, path);
}

int32_t ixa_play_work_drag_method(ixa_play_work *w, ixa_native_call *call) {
  if (call->name_id != IXA_METHOD_START_DRAG && call->name_id != IXA_METHOD_STOP_DRAG) return -4;
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return 0;
  if (call->name_id == IXA_METHOD_START_DRAG) {
    start_drag(m, w, call);
    return 0;
  }
  if (call->argc != 0) ixa_report_method_argc_of(kClass, call);
  if (m->drag_target) find_drop_target(m->drag_target);
  m->drag_target = nullptr;
  m->drag = {};
  return 0;
}

static float clamp(float v, float low, float high) { return v < low ? low : v > high ? high : v; }

void ixa_layer_drag_step(ixa_movie_work *m) {
  ixa_play_work *w = m->drag_target;
  if (!w) return;
  float at[2];
  mouse_in_parent(at, w);
  for (int32_t axis = 0; axis < 2; axis++) {
    at[axis] += m->drag.offset[axis];
    if (m->drag.bounded) at[axis] = clamp(at[axis], m->drag.bounds[2 * axis], m->drag.bounds[2 * axis + 1]);
    ixa_play_work_set_position(w, axis, at[axis]);
  }
}
