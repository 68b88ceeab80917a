// getBounds and getRect: the object's own bounds carried through its world
// matrix and back through the target's inverse, boxed again.
#include "ixa-bounds-methods.h"

#include "ixa-display.h"
#include "ixa-geom.h"
#include "ixa-m44.h"

// Answers both methods with one calculation: the object's unmasked bounds are taken in its own
// space, then carried by a single combined matrix into the target's space. A target that cannot be
// used is reported, and the untransformed bounds are returned with status 0.
static const char kClass[] = "DisplayObject";
enum { kStageType = 96 };

// The target's world matrix inverted; the stage's space is the world.
static bool target_inverse(float *out, const ixa_variant *target) {
  bool reference = target && (target->tag == IXA_TAG_POINTER || target->tag == IXA_TAG_OBJECT);
  if (!reference || !ixa_variant_get_object(target)) return false;
  // The stage is matched before the display type test and needs no inversion.
  if (target->sub == kStageType) {
    ixa_m44_identity(out);
    return true;
  }
  if (!ixa_type_is_display(target->sub)) return false;
  alignas(16) float world[16];
  ixa_play_work_world_matrix(world, static_cast<const ixa_play_work *>(ixa_variant_get_object(target)), -1, false);
  ixa_m44_inverse(out, world);
  return true;
}

int32_t ixa_play_work_bounds_method(ixa_play_work *w, ixa_native_call *call) {
  if (call->name_id != IXA_METHOD_GET_RECT && call->name_id != IXA_METHOD_GET_BOUNDS) return -4;
  if (call->argc != 1) ixa_report_method_argc_of(kClass, call);
  const ixa_variant *target = ixa_native_call_arg(call, 0);
  alignas(16) float identity[16], inverse[16], world[16], into_target[16];
  ixa_m44_identity(identity);
  ixa_rect local, out;
  ixa_rect_empty(&local);
  ixa_play_work_bounds(&local, w, identity, false);
  // An object without content becomes a zero rectangle at its own origin, so the answer is where
  // that origin lies in the target's space.
  if (ixa_rect_is_empty(&local)) local = {0, 0, 0, 0};
  if (!target_inverse(inverse, target)) {
    ixa_report_arg_error(kClass, ixa_native_call_member(call), "targetCoordinateSpace", target);
    out = local;
  } else {
    ixa_play_work_world_matrix(world, w, -1, false);
    // The object's world matrix applies first and the target's inverse second; swapping the
    // factors would give another space.
    ixa_m44_mul(into_target, inverse, world);
    ixa_rect_transform(&out, &local, into_target);
  }
  ixa_geom_set_rect_result(call->result, &out);
  return 0;
}
