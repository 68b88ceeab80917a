// The Graphics methods a script calls on a display object: styles, moves
// and segments, the shapes (rectangles, rounded rectangles, ellipses),
// paths and triangles, copy and clear.
#include <math.h>

#include "ixa-array.h"
#include "ixa-geom.h"
#include "ixa-graphics-data.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-shape-bitmap.h"
#include "ixa-shape-build.h"
#include "ixa-variant-arith.h"

static const char kClass[] = "Graphics";
static const char kModule[] = "ixa-graphics";

namespace {

ixa_play_work *work_of(ixa_object *o) { return reinterpret_cast<ixa_play_work *>(o); }
ixa_geometry *drawing(ixa_object *o) { return &ixa_graphics_shape(work_of(o))->geometry; }

bool is_null(const ixa_variant *v) {
  return (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !v->v.p;
}

// Argument i, or null when the call has fewer.
const ixa_variant *arg(const ixa_native_call *call, int32_t i) {
  return i < call->argc ? ixa_native_call_arg(call, i) : nullptr;
}

// A number argument: 0 when missing; undefined is reported under the
// parameter's name and counts as 0.
double number(const ixa_native_call *call, int32_t i, const char *parameter) {
  const ixa_variant *v = arg(call, i);
  if (!v) return 0;
  if (v->tag == IXA_TAG_UNDEFINED) {
    ixa_report_arg_error(kClass, ixa_native_call_member(call), parameter, v);
    return 0;
  }
  return ixa_variant_get_dv(v);
}

uint32_t rgb_of(double value) { return isfinite(value) ? (uint32_t)(int64_t)value & 0xFFFFFF : 0; }

// The mapped value of an accepted name (reported as error 2008 otherwise,
// giving -1).
int32_t enum_arg(const ixa_variant *v, const char *parameter, const char *const *names, const uint8_t *values,
                 int32_t count) {
  uint16_t ids[3];
  for (int32_t i = 0; i < count; i++) ids[i] = (uint16_t)ixa_script_name_id(names[i]);
  int32_t id = ixa_variant_check_enum(v, ids, count, ixa_script_name_id(parameter));
  for (int32_t i = 0; i < count; i++)
    if (ids[i] == id) return values[i];
  return -1;
}

int32_t line_style(ixa_object *o, ixa_native_call *call) {
  static const char *const kCaps[] = {"none", "round", "square"}, *const kJoints[] = {"bevel", "miter", "round"};
  static const uint8_t kCapValues[] = {1, 0, 2}, kJointValues[] = {1, 2, 0};
  ixa_geometry *g = drawing(o);
  if (!call->argc) {
    ixa_graphics_set_styles(g, -1, 0);
    return 0;
  }
  ixa_shape_style s;
  ixa_graphics_line_style_init(&s, number(call, 0, "thickness"));
  if (call->argc > 1) s.colour = ixa_graphics_colour(rgb_of(number(call, 1, "color")), 255);
  if (call->argc > 2) s.colour = ixa_graphics_colour(rgb_of(number(call, 1, "color")), ixa_graphics_alpha_byte(number(call, 2, "alpha")));
  const ixa_variant *caps = arg(call, 5), *joints = arg(call, 6);
  int32_t v;
  if (caps && !is_null(caps) && (v = enum_arg(caps, "caps", kCaps, kCapValues, 3)) >= 0) s.cap = (uint8_t)v;
  if (joints && !is_null(joints) && (v = enum_arg(joints, "joints", kJoints, kJointValues, 3)) >= 0)
    s.join = (uint8_t)v;
  if (call->argc > 7) s.miter_limit = (float)number(call, 7, "miterLimit");
  ixa_graphics_begin_line(g, &s);
  return 0;
}

int32_t begin_fill(ixa_object *o, ixa_native_call *call) {
  ixa_shape_style s;
  ixa_shape_style_init(&s);
  uint8_t alpha = call->argc > 1 ? ixa_graphics_alpha_byte(number(call, 1, "alpha")) : 255;
  s.colour = ixa_graphics_colour(rgb_of(number(call, 0, "color")), alpha);
  ixa_graphics_begin_fill(drawing(o), &s);
  return 0;
}

int32_t end_fill(ixa_object *o, ixa_native_call *) {
  ixa_geometry *g = drawing(o);
  ixa_shape_close_fill(g, false);
  ixa_graphics_set_styles(g, 0, -1);
  return 0;
}

int32_t move_to(ixa_object *o, ixa_native_call *call) {
  ixa_geometry *g = drawing(o);
  ixa_shape_close_fill(g, false);
  ixa_graphics_move(g, (float)number(call, 0, "x"), (float)number(call, 1, "y"));
  return 0;
}

int32_t line_to(ixa_object *o, ixa_native_call *call) {
  ixa_graphics_line(drawing(o), (float)number(call, 0, "x"), (float)number(call, 1, "y"));
  return 0;
}

int32_t curve_to(ixa_object *o, ixa_native_call *call) {
  ixa_graphics_curve(drawing(o), (float)number(call, 0, "controlX"), (float)number(call, 1, "controlY"),
                     (float)number(call, 2, "anchorX"), (float)number(call, 3, "anchorY"));
  return 0;
}

int32_t cubic_curve_to(ixa_object *o, ixa_native_call *call) {
  static const char *const kNames[6] = {"controlX1", "controlY1", "controlX2", "controlY2", "anchorX", "anchorY"};
  float c[6];
  for (int32_t i = 0; i < 6; i++) c[i] = (float)number(call, i, kNames[i]);
  ixa_graphics_cubic(drawing(o), c);
  return 0;
}

int32_t clear(ixa_object *o, ixa_native_call *) {
  ixa_shape *s = ixa_play_work_graphics(work_of(o), false);
  if (s) ixa_geometry_release(&s->geometry);
  return 0;
}

// The four numbers x, y, width, height from the first arguments.
void box(const ixa_native_call *call, float *out) {
  static const char *const kNames[4] = {"x", "y", "width", "height"};
  for (int32_t i = 0; i < 4; i++) out[i] = (float)number(call, i, kNames[i]);
}

int32_t draw_rect(ixa_object *o, ixa_native_call *call) {
  float b[4];
  box(call, b);
  const float x = b[0], y = b[1], r = b[0] + b[2], bottom = b[1] + b[3];
  ixa_geometry *g = drawing(o);
  ixa_shape_close_fill(g, false);
  ixa_graphics_set_styles(g, -1, -1);
  ixa_graphics_mark_changed(g);
  ixa_path *p = ixa_graphics_current_path(g);
  p->flags |= IXA_PATH_RECT;
  p->start[0] = p->current[0] = r;
  p->start[1] = p->current[1] = y;
  const float corners[4][2] = {{r, bottom}, {x, bottom}, {x, y}, {r, y}};
  for (const auto &c : corners) ixa_graphics_line(g, c[0], c[1]);
  return 0;
}

// Corner radii pairs (x, y) in outline order: bottom-right, bottom-left,
// top-left, top-right.
void rounded_outline(ixa_geometry *g, const float *b, const float (*r)[2]) {
  const float k1 = 0.41421357f, k2 = 0.70710677f;
  const float x = b[0], y = b[1], w = b[2], h = b[3], R = x + w, B = y + h;
  ixa_shape_close_fill(g, false);
  float rx = r[0][0], ry = r[0][1];
  ixa_graphics_move(g, R, B - ry);
  ixa_graphics_curve(g, R, B - ry + k1 * ry, R - rx + k2 * rx, B - ry + k2 * ry);
  ixa_graphics_curve(g, R - rx + k1 * rx, B, R - rx, B);
  rx = r[1][0], ry = r[1][1];
  if (w > r[0][0] + rx) ixa_graphics_line(g, x + rx, B);
  ixa_graphics_curve(g, x + rx - k1 * rx, B, x + rx - k2 * rx, B - ry + k2 * ry);
  ixa_graphics_curve(g, x, B - ry + k1 * ry, x, B - ry);
  const float left_low = ry;
  rx = r[2][0], ry = r[2][1];
  if (h > left_low + ry) ixa_graphics_line(g, x, y + ry);
  ixa_graphics_curve(g, x, y + ry - k1 * ry, x + rx - k2 * rx, y + ry - k2 * ry);
  ixa_graphics_curve(g, x + rx - k1 * rx, y, x + rx, y);
  const float top_left = rx;
  rx = r[3][0], ry = r[3][1];
  if (w > top_left + rx) ixa_graphics_line(g, R - rx, y);
  ixa_graphics_curve(g, R - rx + k1 * rx, y, R - rx + k2 * rx, y + ry - k2 * ry);
  ixa_graphics_curve(g, R, y + ry - k1 * ry, R, y + ry);
  if (h > ry + r[0][1]) ixa_graphics_line(g, R, B - r[0][1]);
}

void rounded_rect(ixa_object *o, const float *b, float ew, float eh) {
  const float rx = 0.5f * fminf(b[2], ew), ry = 0.5f * fminf(b[3], eh);
  const float r[4][2] = {{rx, ry}, {rx, ry}, {rx, ry}, {rx, ry}};
  rounded_outline(drawing(o), b, r);
}

int32_t draw_round_rect(ixa_object *o, ixa_native_call *call) {
  float b[4];
  box(call, b);
  float ew = (float)number(call, 4, "ellipseWidth");
  float eh = call->argc > 5 ? (float)number(call, 5, "ellipseHeight") : ew;
  rounded_rect(o, b, ew, eh);
  return 0;
}

int32_t draw_ellipse(ixa_object *o, ixa_native_call *call) {
  float b[4];
  box(call, b);
  rounded_rect(o, b, b[2], b[3]);
  return 0;
}

int32_t draw_circle(ixa_object *o, ixa_native_call *call) {
  float x = (float)number(call, 0, "x"), y = (float)number(call, 1, "y"), r = (float)number(call, 2, "radius");
  const float b[4] = {x - r, y - r, 2 * r, 2 * r};
  rounded_rect(o, b, 2 * r, 2 * r);
  return 0;
}

// Shrinks radius pairs that overflow their side to half of it, in at most
// four rounds, stopping after a round without overflow.
void fit_radii(float w, float h, float &tl, float &tr, float &bl, float &br) {
  for (int32_t round = 0; round < 4; round++) {
    bool any = false;
    if (tl + tr > w) tl = tr = w / 2, any = true;
    if (tr + br > h) tr = br = h / 2, any = true;
    if (bl + br > w) bl = br = w / 2, any = true;
    if (tl + bl > h) tl = bl = h / 2, any = true;
    if (!any) break;
  }
}

int32_t draw_round_rect_complex(ixa_object *o, ixa_native_call *call) {
  float b[4];
  box(call, b);
  float tl = (float)number(call, 4, "topLeftRadius"), tr = (float)number(call, 5, "topRightRadius");
  float bl = (float)number(call, 6, "bottomLeftRadius"), br = (float)number(call, 7, "bottomRightRadius");
  fit_radii(b[2], b[3], tl, tr, bl, br);
  const float r[4][2] = {{br, br}, {bl, bl}, {tl, tl}, {tr, tr}};
  rounded_outline(drawing(o), b, r);
  return 0;
}

int32_t draw_path(ixa_object *o, ixa_native_call *call) {
  static const char *const kWindings[] = {"evenOdd", "nonZero"};
  static const uint8_t kWindingValues[] = {0, 1};
  const ixa_variant *commands = arg(call, 0), *data = arg(call, 1), *winding = arg(call, 2);
  ixa_object *c = commands ? ixa_vector_of_value(commands) : nullptr;
  ixa_object *d = data ? ixa_vector_of_value(data) : nullptr;
  if (!c || !d) {
    const ixa_variant none = {}, *bad = c ? data : commands;
    ixa_report_arg_error(kClass, "drawPath", c ? "data" : "commands", bad ? bad : &none);
    return 0;
  }
  int32_t nonzero = 0;
  if (winding && (nonzero = enum_arg(winding, "winding", kWindings, kWindingValues, 2)) < 0) return -2008;
  return ixa_graphics_draw_path(drawing(o), "Graphics.drawPath", c, d, nonzero == 1);
}

// A Vector argument that may be null (false, reported, for another value).
bool optional_vector(const ixa_native_call *call, int32_t i, const char *parameter, ixa_object **out) {
  const ixa_variant *v = arg(call, i);
  *out = v ? ixa_vector_of_value(v) : nullptr;
  if (!v || *out || is_null(v)) return true;
  ixa_report_arg_error(kClass, "drawTriangles", parameter, v);
  return false;
}

int32_t draw_triangles(ixa_object *o, ixa_native_call *call) {
  static const char *const kCullings[] = {"none", "negative", "positive"};
  static const uint8_t kCullingValues[] = {0, 1, 2};
  const ixa_variant *vertices = arg(call, 0), *culling = arg(call, 3);
  ixa_object *v = vertices ? ixa_vector_of_value(vertices) : nullptr;
  if (vertices && !v && !is_null(vertices)) {
    ixa_report_arg_error(kClass, "drawTriangles", "vertices", vertices);
    return IXA_GRAPHICS_BAD_DATA;
  }
  ixa_object *indices, *uvt;
  if (!optional_vector(call, 1, "indices", &indices) || !optional_vector(call, 2, "uvtData", &uvt))
    return IXA_GRAPHICS_BAD_DATA;
  int32_t cull = 0;
  if (culling && (cull = enum_arg(culling, "culling", kCullings, kCullingValues, 3)) < 0) return -2008;
  return ixa_graphics_draw_triangles(drawing(o), "Graphics.drawTriangles", v, indices, uvt, cull);
}

// The display object a copyFrom source stands for: a Graphics value is
// its display object's drawing.
ixa_play_work *copy_source(const ixa_variant *v) {
  if (!v || (v->tag != IXA_TAG_POINTER && v->tag != IXA_TAG_OBJECT)) return nullptr;
  if (v->sub == IXA_TYPE_GRAPHICS) return static_cast<ixa_play_work *>(v->v.p);
  return static_cast<ixa_play_work *>(ixa_variant_get_object(v));
}

int32_t copy_from(ixa_object *o, ixa_native_call *call) {
  ixa_play_work *w = work_of(o);
  clear(o, call);
  const ixa_variant *v = arg(call, 0);
  ixa_play_work *source = copy_source(v);
  if (!source || !ixa_play_work_display_type(source->header.type)) {
    const ixa_variant none = {};
    ixa_report_arg_error(kClass, "copyFrom", "sourceGraphics", v ? v : &none);
    return 0;
  }
  ixa_shape *from = ixa_play_work_graphics(source, false);
  if (!from || source == w) return 0;
  ixa_shape *to = ixa_graphics_shape(w);
  ixa_shape_release(to);
  ixa_shape_copy(to, from);
  ixa_shape_rebuild(to);
  return 0;
}

// A name argument as its built-in name id (0 for none).
uint16_t name_arg(const ixa_native_call *call, int32_t i) {
  const ixa_variant *v = arg(call, i);
  if (v && v->tag == IXA_TAG_CONST_STRING) return (uint16_t)v->sub;
  if (v && v->tag == IXA_TAG_STRING && v->v.text) return (uint16_t)ixa_script_name_id(v->v.text);
  return 0;
}

ixa_object *list_arg(const ixa_native_call *call, int32_t i) {
  const ixa_variant *v = arg(call, i);
  ixa_object *list = v ? ixa_array_of_value(v) : nullptr;
  return list ? list : v ? ixa_vector_of_value(v) : nullptr;
}

// A Matrix argument: null or missing gives none, another value is
// reported and ignored.
ixa_object *matrix_arg(const ixa_native_call *call, int32_t i) {
  const ixa_variant *v = arg(call, i);
  ixa_object *m = v ? ixa_geom_object_of(v, IXA_TYPE_MATRIX) : nullptr;
  if (v && !m && !is_null(v)) ixa_report_arg_error(kClass, ixa_native_call_member(call), "matrix", v);
  return m;
}

// The gradient of the arguments (type, colors, alphas, ratios, matrix,
// spreadMethod, interpolationMethod, focalPointRatio).
ixa_graphics_gradient gradient_args(const ixa_native_call *call) {
  return {name_arg(call, 0), name_arg(call, 5), name_arg(call, 6), (float)number(call, 7, "focalPointRatio"),
          matrix_arg(call, 4), list_arg(call, 1), list_arg(call, 2), list_arg(call, 3)};
}

int32_t begin_gradient_fill(ixa_object *o, ixa_native_call *call) {
  if (call->argc < 4) return 0;
  const ixa_graphics_gradient gradient = gradient_args(call);
  ixa_shape_style s;
  ixa_shape_style_init(&s);
  int32_t status = ixa_graphics_gradient_style(&s, &gradient, "beginGradientFill");
  if (status) {
    ixa_shape_style_release(&s);
    return status;
  }
  ixa_graphics_begin_fill(drawing(o), &s);
  return 0;
}

int32_t begin_bitmap_fill(ixa_object *o, ixa_native_call *call) {
  ixa_shape_style s;
  ixa_shape_style_init(&s);
  ixa_graphics_bitmap_style(&s, arg(call, 0), matrix_arg(call, 1), "beginBitmapFill");
  ixa_graphics_begin_fill(drawing(o), &s);
  return 0;
}

// A copy of the current line style for a line of another paint; false
// (reported) when no line is set.
bool copy_line(ixa_geometry *g, ixa_shape_style *s, const char *method) {
  const ixa_shape_style *line = ixa_graphics_current_line(g);
  if (!line) {
    ixa_log_error(kModule, "lineStyle is not set before %s", method);
    return false;
  }
  ixa_shape_style_copy(s, line);
  return true;
}

int32_t line_gradient_style(ixa_object *o, ixa_native_call *call) {
  if (call->argc < 4) return 0;
  ixa_geometry *g = drawing(o);
  ixa_shape_style s;
  if (!copy_line(g, &s, "lineGradientStyle")) return 0;
  const ixa_graphics_gradient gradient = gradient_args(call);
  int32_t status = ixa_graphics_gradient_style(&s, &gradient, "lineGradientStyle");
  if (status) {
    ixa_shape_style_release(&s);
    return status;
  }
  ixa_graphics_begin_line(g, &s);
  return 0;
}

int32_t line_bitmap_style(ixa_object *o, ixa_native_call *call) {
  ixa_geometry *g = drawing(o);
  ixa_shape_style s;
  if (!copy_line(g, &s, "lineBitmapStyle")) return 0;
  ixa_graphics_bitmap_style(&s, arg(call, 0), matrix_arg(call, 1), "lineBitmapStyle");
  ixa_graphics_begin_line(g, &s);
  return 0;
}

int32_t draw_graphics_data(ixa_object *o, ixa_native_call *call) {
  return ixa_graphics_draw_graphics_data(work_of(o), call);
}

const ixa_geom_method kMethods[] = {
    {"lineStyle", 0, 8, line_style},
    {"beginFill", 1, 2, begin_fill},
    {"endFill", 0, 0, end_fill},
    {"moveTo", 2, 2, move_to},
    {"lineTo", 2, 2, line_to},
    {"curveTo", 4, 4, curve_to},
    {"clear", 0, 0, clear},
    {"beginGradientFill", 4, 8, begin_gradient_fill},
    {"lineGradientStyle", 4, 8, line_gradient_style},
    {"beginBitmapFill", 1, 4, begin_bitmap_fill},
    {"lineBitmapStyle", 1, 4, line_bitmap_style},
    {"drawGraphicsData", 1, 1, draw_graphics_data},
    {"drawCircle", 3, 3, draw_circle},
    {"drawEllipse", 4, 4, draw_ellipse},
    {"drawPath", 2, 3, draw_path},
    {"drawRect", 4, 4, draw_rect},
    {"drawRoundRect", 5, 6, draw_round_rect},
    {"drawTriangles", 1, 4, draw_triangles},
    {"copyFrom", 1, 1, copy_from},
    {"drawRoundRectComplex", 8, 8, draw_round_rect_complex},
    {"cubicCurveTo", 6, 6, cubic_curve_to},
};

}  // namespace

int32_t ixa_graphics_method(ixa_play_work *w, ixa_native_call *call) {
  return ixa_geom_dispatch(kMethods, (int32_t)(sizeof kMethods / sizeof kMethods[0]), kClass, &w->header, call);
}
