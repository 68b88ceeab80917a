// The display-object methods hitTestPoint and hitTestObject.
#include "ixa-display.h"
#include "ixa-hit.h"

// Answers the two script hit tests and stores a boolean as the call's result. A point is first
// taken from the root's space to world space, then tested against either the exact shape or the
// bounding rectangle; an object test compares the bounds of two works.
static const char kClass[] = "DisplayObject";

// The point, given in the coordinates of the object's root, in world
// coordinates.
static void root_to_world(float *out, ixa_play_work *root, double x, double y) {
  // With a scale of 2 and an offset of 10, x = 5 becomes 20.
  float m[16];
  ixa_play_work_full_world(m, root, false);
  out[0] = (float)(m[0] * x + m[4] * y + m[12]);
  out[1] = (float)(m[1] * x + m[5] * y + m[13]);
}

// Edges count as inside, and a work with empty bounds is never hit.
static bool within_world_bounds(ixa_play_work *w, const float *p) {
  float world[16];
  ixa_rect r;
  ixa_play_work_full_world(world, w, false);
  ixa_rect_empty(&r);
  ixa_play_work_bounds(&r, w, world, false);
  return !ixa_rect_is_empty(&r) && p[0] >= r.xmin && p[0] <= r.xmax && p[1] >= r.ymin && p[1] <= r.ymax;
}

// A work that serves as a mask is not hit itself. A masked work needs the point on both its own
// shape and its mask.
static bool shape_hit(ixa_play_work *w, const float *p) {
  if (w->play_flags & IXA_PLAY_IS_MASK) return false;
  if (!ixa_check_on_point_play_work(w, p, nullptr, IXA_HIT_MASKS | IXA_HIT_FROM_WORLD, nullptr)) return false;
  return !(w->play_flags & IXA_PLAY_HAS_MASK) || !w->mask ||
         ixa_check_on_point_play_work(w->mask, p, nullptr, IXA_HIT_FROM_WORLD, nullptr);
}

static bool hit_test_point(ixa_play_work *w, ixa_native_call *call) {
  if (call->argc < 1) {
    ixa_report_method_argc_of(kClass, call);
    return false;
  }
  ixa_play_work *root = ixa_play_work_root(w);
  if (root->display_flags & IXA_DISPLAY_OFF_STAGE) return false;
  const ixa_variant *y = ixa_native_call_arg(call, 1), *shape_flag = ixa_native_call_arg(call, 2);
  float p[2];
  // A missing y counts as 0.
  root_to_world(p, root, ixa_variant_get_dv(ixa_native_call_arg(call, 0)), y && call->argc > 1 ? ixa_variant_get_dv(y) : 0);
  if (shape_flag && call->argc > 2 && ixa_variant_get_boolean(shape_flag)) return shape_hit(w, p);
  return within_world_bounds(w, p);
}

// Takes exactly one argument; any other count is reported and answers false.
static bool hit_test_object(ixa_play_work *w, ixa_native_call *call) {
  if (call->argc != 1) {
    ixa_report_method_argc_of(kClass, call);
    return false;
  }
  ixa_play_work *other = ixa_play_work_resolve_target(ixa_native_call_arg(call, 0), w, w, "hitTestObject");
  return other && ixa_play_work_bounds_overlap(w, other);
}

// With -4 the result is left untouched, so the caller can try other members.
int32_t ixa_play_work_hit_method(ixa_play_work *w, ixa_native_call *call) {
  bool hit;
  if (call->name_id == IXA_METHOD_HIT_TEST_POINT) hit = hit_test_point(w, call);
  else if (call->name_id == IXA_METHOD_HIT_TEST_OBJECT) hit = hit_test_object(w, call);
  else return -4;
  ixa_variant_set_boolean(call->result, hit);
  return 0;
}
