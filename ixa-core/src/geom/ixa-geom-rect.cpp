// Rectangle: an ixaRect held by its edges, its members and methods.
#include <math.h>
#include <string.h>

#include "ixa-geom.h"
#include "ixa-heap.h"

ixa_object *ixa_geom_new_rect(void) {
  auto *r = (ixaRect *)ixa_alloc16();
  memset(r, 0, sizeof *r);
  return ixa_geom_new_object(IXA_TYPE_RECTANGLE, IXA_RECORD_RECT, r, true);
}

ixaRect *ixa_geom_rect_data(ixa_object *o) { return (ixaRect *)ixa_geom_native_record(o); }

void ixa_geom_rect_copy_out(ixa_object *o, ixaRect *out) { *out = *ixa_geom_rect_data(o); }

void ixa_geom_rect_copy_in(ixa_object *o, const ixaRect *in) { *ixa_geom_rect_data(o) = *in; }

void ixa_geom_set_rect_result(ixa_variant *result, const ixaRect *r) {
  ixa_object *o = ixa_geom_new_rect();
  ixa_geom_rect_copy_in(o, r);
  ixa_geom_set_result(result, o);
}

static const ixaRect kEmpty = {0.0f, 0.0f, 0.0f, 0.0f};
static const ixaRect kNanRect = {NAN, NAN, NAN, NAN};

static bool is_empty(const ixaRect *r) { return !(r->xmax > r->xmin && r->ymax > r->ymin); }

static void set_x(ixaRect *r, float v) {
  r->xmax += v - r->xmin;
  r->xmin = v;
}
static void set_y(ixaRect *r, float v) {
  r->ymax += v - r->ymin;
  r->ymin = v;
}
static void set_width(ixaRect *r, float v) { r->xmax = r->xmin + v; }
static void set_height(ixaRect *r, float v) { r->ymax = r->ymin + v; }

// The setters of x, y, width and height applied to the given arguments.
static void set_from_args(ixaRect *r, const ixa_native_call *call) {
  void (*const setters[4])(ixaRect *, float) = {set_x, set_y, set_width, set_height};
  for (int32_t i = 0; i < 4 && i < call->argc; i++) setters[i](r, ixa_geom_arg_float(call, i, NAN));
}

int32_t ixa_geom_rect_construct(ixa_native_call *call) {
  if (call->argc > 4) ixa_report_new_argc("Rectangle", call->argc);
  ixa_object *o = ixa_geom_new_rect();
  set_from_args(ixa_geom_rect_data(o), call);
  ixa_geom_set_result(call->result, o);
  return 0;
}

int32_t ixa_geom_rect_get(ixa_object *o, ixa_native_call *call) {
  const ixaRect *r = ixa_geom_rect_data(o);
  float value;
  if (ixa_geom_named(call, "x") || ixa_geom_named(call, "left")) value = r->xmin;
  else if (ixa_geom_named(call, "y") || ixa_geom_named(call, "top")) value = r->ymin;
  else if (ixa_geom_named(call, "width")) value = r->xmax - r->xmin;
  else if (ixa_geom_named(call, "height")) value = r->ymax - r->ymin;
  else if (ixa_geom_named(call, "right")) value = r->xmax;
  else if (ixa_geom_named(call, "bottom")) value = r->ymax;
  else if (ixa_geom_named(call, "size")) {
    ixa_geom_set_point_result(call->result, r->xmax - r->xmin, r->ymax - r->ymin);
    return 0;
  } else if (ixa_geom_named(call, "topLeft")) {
    ixa_geom_set_point_result(call->result, r->xmin, r->ymin);
    return 0;
  } else if (ixa_geom_named(call, "bottomRight")) {
    ixa_geom_set_point_result(call->result, r->xmax, r->ymax);
    return 0;
  } else {
    return -4;
  }
  ixa_variant_set_float(call->result, value);
  return 0;
}

// size, topLeft and bottomRight take a Point.
static int32_t set_corner(ixa_object *o, ixa_native_call *call) {
  ixaRect *r = ixa_geom_rect_data(o);
  const float *p = ixa_geom_point_of(call->result);
  if (!p) {
    ixa_geom_report_set(o, call, IXA_TYPE_POINT);
    return 0;
  }
  if (ixa_geom_named(call, "size")) {
    r->xmax = r->xmin + p[0];
    r->ymax = r->ymin + p[1];
  } else if (ixa_geom_named(call, "topLeft")) {
    r->xmin = p[0];
    r->ymin = p[1];
  } else {
    r->xmax = p[0];
    r->ymax = p[1];
  }
  return 0;
}

int32_t ixa_geom_rect_set(ixa_object *o, ixa_native_call *call) {
  ixaRect *r = ixa_geom_rect_data(o);
  if (ixa_geom_named(call, "size") || ixa_geom_named(call, "topLeft") ||
      ixa_geom_named(call, "bottomRight"))
    return set_corner(o, call);
  float v = ixa_variant_get_fv(call->result);
  if (ixa_geom_named(call, "x")) set_x(r, v);
  else if (ixa_geom_named(call, "y")) set_y(r, v);
  else if (ixa_geom_named(call, "width")) set_width(r, v);
  else if (ixa_geom_named(call, "height")) set_height(r, v);
  else if (ixa_geom_named(call, "left")) r->xmin = v;
  else if (ixa_geom_named(call, "top")) r->ymin = v;
  else if (ixa_geom_named(call, "right")) r->xmax = v;
  else if (ixa_geom_named(call, "bottom")) r->ymax = v;
  else return -4;
  return 0;
}

static const ixaRect *rect_arg(ixa_object *o, ixa_native_call *call, const char *argument) {
  return ixa_geom_rect_data(ixa_geom_arg_object(call, 0, IXA_TYPE_RECTANGLE, o->type, argument));
}
static const float *point_arg(ixa_object *o, ixa_native_call *call) {
  return ixa_geom_point_data(ixa_geom_arg_object(call, 0, IXA_TYPE_POINT, o->type, "pt"));
}

static int32_t to_string(ixa_object *o, ixa_native_call *call) {
  const ixaRect *r = ixa_geom_rect_data(o);
  ixa_geom_set_text(call->result, "(x=%g, y=%g, w=%g, h=%g)", (double)r->xmin, (double)r->ymin,
                    (double)(r->xmax - r->xmin), (double)(r->ymax - r->ymin));
  return 0;
}

static int32_t clone(ixa_object *o, ixa_native_call *call) {
  ixa_geom_set_rect_result(call->result, ixa_geom_rect_data(o));
  return 0;
}

static bool holds(const ixaRect *r, float x, float y) {
  return r->xmin <= x && x <= r->xmax && r->ymin <= y && y <= r->ymax;
}

static int32_t contains(ixa_object *o, ixa_native_call *call) {
  if (call->argc >= 2)
    ixa_variant_set_boolean(call->result, holds(ixa_geom_rect_data(o), ixa_geom_arg_float(call, 0, NAN),
                                                ixa_geom_arg_float(call, 1, NAN)));
  return 0;
}

static int32_t contains_point(ixa_object *o, ixa_native_call *call) {
  const float *p = point_arg(o, call);
  if (p) ixa_variant_set_boolean(call->result, holds(ixa_geom_rect_data(o), p[0], p[1]));
  return 0;
}

static int32_t contains_rect(ixa_object *o, ixa_native_call *call) {
  const ixaRect *r = ixa_geom_rect_data(o);
  const ixaRect *s = rect_arg(o, call, "rect");
  if (s)
    ixa_variant_set_boolean(call->result, holds(r, s->xmin, s->ymin) && holds(r, s->xmax, s->ymax));
  return 0;
}

static int32_t equals(ixa_object *o, ixa_native_call *call) {
  const ixaRect *r = ixa_geom_rect_data(o);
  const ixaRect *s = rect_arg(o, call, "toCompare");
  ixa_variant_set_boolean(call->result, s && r->xmin == s->xmin && r->xmax == s->xmax &&
                                            r->ymin == s->ymin && r->ymax == s->ymax);
  return 0;
}

// inflate and offset: a missing amount makes its edges NaN.
static void inflate_by(ixaRect *r, float dx, float dy) {
  r->xmin -= dx;
  r->xmax += dx;
  r->ymin -= dy;
  r->ymax += dy;
}
static void offset_by(ixaRect *r, float dx, float dy) {
  r->xmin += dx;
  r->xmax += dx;
  r->ymin += dy;
  r->ymax += dy;
}

static int32_t inflate(ixa_object *o, ixa_native_call *call) {
  inflate_by(ixa_geom_rect_data(o), ixa_geom_arg_float(call, 0, NAN), ixa_geom_arg_float(call, 1, NAN));
  return 0;
}

static int32_t offset(ixa_object *o, ixa_native_call *call) {
  offset_by(ixa_geom_rect_data(o), ixa_geom_arg_float(call, 0, NAN), ixa_geom_arg_float(call, 1, NAN));
  return 0;
}

static int32_t inflate_point(ixa_object *o, ixa_native_call *call) {
  const float *p = point_arg(o, call);
  if (p) inflate_by(ixa_geom_rect_data(o), p[0], p[1]);
  else *ixa_geom_rect_data(o) = kNanRect;
  return 0;
}

static int32_t offset_point(ixa_object *o, ixa_native_call *call) {
  const float *p = point_arg(o, call);
  if (p) offset_by(ixa_geom_rect_data(o), p[0], p[1]);
  else *ixa_geom_rect_data(o) = kNanRect;
  return 0;
}

// The intersection, or all zero when it is empty.
static ixaRect intersection_of(const ixaRect *a, const ixaRect *b) {
  ixaRect r = {fmaxf(a->xmin, b->xmin), fminf(a->xmax, b->xmax), fmaxf(a->ymin, b->ymin),
               fminf(a->ymax, b->ymax)};
  return r.xmin >= r.xmax || r.ymin >= r.ymax ? kEmpty : r;
}

static int32_t intersection(ixa_object *o, ixa_native_call *call) {
  const ixaRect *s = rect_arg(o, call, "toIntersect");
  ixaRect r = s ? intersection_of(ixa_geom_rect_data(o), s) : kEmpty;
  ixa_geom_set_rect_result(call->result, &r);
  return 0;
}

static int32_t intersects(ixa_object *o, ixa_native_call *call) {
  const ixaRect *s = rect_arg(o, call, "toIntersect");
  ixaRect r = s ? intersection_of(ixa_geom_rect_data(o), s) : kEmpty;
  ixa_variant_set_boolean(call->result, !is_empty(&r));
  return 0;
}

static int32_t is_empty_method(ixa_object *o, ixa_native_call *call) {
  const ixaRect *r = ixa_geom_rect_data(o);
  ixa_variant_set_boolean(call->result, r->xmin >= r->xmax || r->ymin >= r->ymax);
  return 0;
}

static int32_t set_empty(ixa_object *o, ixa_native_call *) {
  *ixa_geom_rect_data(o) = kEmpty;
  return 0;
}

static int32_t union_method(ixa_object *o, ixa_native_call *call) {
  const ixaRect *a = ixa_geom_rect_data(o);
  const ixaRect *b = rect_arg(o, call, "rect");
  if (!b) return 0;
  ixaRect r = is_empty(a) ? *b
              : is_empty(b)
                  ? *a
                  : ixaRect{fminf(a->xmin, b->xmin), fmaxf(a->xmax, b->xmax), fminf(a->ymin, b->ymin),
                            fmaxf(a->ymax, b->ymax)};
  ixa_geom_set_rect_result(call->result, &r);
  return 0;
}

static int32_t copy_from(ixa_object *o, ixa_native_call *call) {
  const ixaRect *s = rect_arg(o, call, "rect");
  if (s) *ixa_geom_rect_data(o) = *s;
  return 0;
}

static int32_t set_to(ixa_object *o, ixa_native_call *call) {
  if (call->argc >= 4) set_from_args(ixa_geom_rect_data(o), call);
  return 0;
}

static const ixa_geom_method kMethods[] = {
    {"toString", 0, 0, to_string},         {"clone", 0, 0, clone},
    {"contains", 2, 2, contains},          {"containsPoint", 1, 1, contains_point},
    {"containsRect", 1, 1, contains_rect}, {"equals", 1, 1, equals},
    {"inflate", 2, 2, inflate},            {"inflatePoint", 1, 1, inflate_point},
    {"intersection", 1, 1, intersection},  {"intersects", 1, 1, intersects},
    {"isEmpty", 0, 0, is_empty_method},    {"offset", 2, 2, offset},
    {"offsetPoint", 1, 1, offset_point},   {"setEmpty", 0, 0, set_empty},
    {"union", 1, 1, union_method},         {"copyFrom", 1, 1, copy_from},
    {"setTo", 4, 4, set_to},
};

int32_t ixa_geom_rect_call(ixa_object *o, ixa_native_call *call) {
  return ixa_geom_dispatch(kMethods, sizeof kMethods / sizeof kMethods[0], "rectangle_W", o, call);
}
