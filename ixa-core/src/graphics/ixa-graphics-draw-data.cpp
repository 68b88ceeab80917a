// drawGraphicsData: a Vector of graphics data records drawn in order, each
// by the drawing step its class stands for.
#include "ixa-array.h"
#include "ixa-geom.h"
#include "ixa-graphics-data.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-shape-build.h"

// Walks the script's Vector in order and turns each record into calls on one geometry, so a fill
// or stroke sets state that the paths after it use. draw_element picks the step by the value's
// class; what is not an end of fill, path, triangle path or stroke goes to fill_style, which
// strokes also use for their paint. An element of no known class stops the walk and leaves what
// was drawn before it in place, while a path or stroke that fails on its own contents is logged
// and the walk goes on.
static const char kModule[] = "ixa-graphics";

namespace {

bool is_object(const ixa_variant *v) { return v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER; }

// Null when the value is neither an Array nor a Vector; a gradient then counts its alphas or
// ratios as not given, but missing colors make it refused.
ixa_object *list_of(const ixa_variant *v) {
  ixa_object *list = ixa_array_of_value(v);
  return list ? list : ixa_vector_of_value(v);
}

ixa_graphics_gradient gradient_of(const ixa_graphics_gradient_fill *f) {
  return {f->type,       f->spread, f->interpolation, f->focal, ixa_geom_object_of(&f->matrix, IXA_TYPE_MATRIX),
          list_of(&f->colors), list_of(&f->alphas), list_of(&f->ratios)};
}

// A fill style of a fill record (false for another value); `refused`
// when a gradient's lists do not match.
bool fill_style(ixa_shape_style *s, const ixa_variant *v, bool *refused) {
  *refused = false;
  // The record pointer is used without a null test, so callers must rule out a null v.p first, as
  // draw_element and apply_stroke do.
  switch (v->sub) {
    case IXA_TYPE_GRAPHICS_BITMAP_FILL:
      ixa_shape_style_set_bitmap_fill(s, static_cast<const ixa_graphics_bitmap_fill *>(v->v.p));
      return true;
    case IXA_TYPE_GRAPHICS_GRADIENT_FILL: {
      const ixa_graphics_gradient g = gradient_of(static_cast<const ixa_graphics_gradient_fill *>(v->v.p));
      *refused = ixa_graphics_gradient_style(s, &g, "GraphicsGradientFill") != 0;
      return true;
    }
    case IXA_TYPE_GRAPHICS_SOLID_FILL: {
      auto *f = static_cast<const ixa_graphics_solid_fill *>(v->v.p);
      // Only the colour is written; the other members stay as the caller's init left them, so the
      // style must be initialised before this call.
      s->colour = ixa_graphics_colour(f->color, ixa_graphics_alpha_byte(f->alpha));
      return true;
    }
    default: return false;
  }
}

uint8_t join_of(uint16_t joints) {
  if (joints == ixa_script_name_id("bevel")) return 1;
  return joints == ixa_script_name_id("miter") ? 2 : 0;
}

// A stroke record becomes the current line; its fill paints it (a failed
// bitmap or gradient leaves a solid black line).
int32_t apply_stroke(ixa_geometry *g, const ixa_graphics_stroke *stroke) {
  const ixa_variant *fill = &stroke->fill;
  if (fill->tag == IXA_TAG_UNDEFINED || (is_object(fill) && !fill->v.p)) {
    ixa_graphics_set_styles(g, -1, 0);
    return 0;
  }
  ixa_shape_style s;
  ixa_graphics_line_style_init(&s, stroke->thickness);
  s.join = join_of(stroke->joints);
  s.miter_limit = stroke->miter_limit;
  bool refused;
  if (!is_object(fill) || !fill_style(&s, fill, &refused)) {
    ixa_log_error(kModule, "%s %s unknown data(%s)", "GraphicsStroke", "fill", ixa_variant_get_debug_string(fill));
    ixa_shape_style_release(&s);
    return IXA_GRAPHICS_BAD_DATA;
  }
  // The gradient step returns 0 even when the host lacks the bitmap, and the bitmap step returns 0
  // in every case, so `refused` alone is not enough: a type that is no longer the record's own
  // also tells of a failure.
  bool failed = refused || (fill->sub == IXA_TYPE_GRAPHICS_BITMAP_FILL && s.type != IXA_STYLE_BITMAP) ||
                (fill->sub == IXA_TYPE_GRAPHICS_GRADIENT_FILL && s.type != IXA_STYLE_GRADIENT);
  if (failed) {
    ixa_shape_style_reset_plain(&s);
    s.colour = ixa_graphics_colour(0, 255);
  }
  // The style is copied into the line table together with what it refers to, so it must not be
  // released here; the early return above never hands it over and does release it.
  ixa_graphics_begin_line(g, &s);
  return 0;
}

int32_t draw_path(ixa_geometry *g, const ixa_graphics_path *p) {
  ixa_object *commands = ixa_vector_of_value(&p->commands), *data = ixa_vector_of_value(&p->data);
  if (!commands || !data) {
    ixa_log_error(kModule, "%s %s is NULL.", "GraphicsDataPath", commands ? "data" : "commands");
    return 0;
  }
  return ixa_graphics_draw_path(g, "GraphicsPath", commands, data, p->winding == ixa_script_name_id("nonZero"));
}

int32_t draw_triangles(ixa_geometry *g, const ixa_graphics_triangle_path *t) {
  // The number names the turn that survives: culled keeps positive turns for 1 ("negative") and
  // negative turns for 2 ("positive"). Any other name draws both.
  int32_t culling = t->culling == ixa_script_name_id("negative")   ? 1
                    : t->culling == ixa_script_name_id("positive") ? 2
                                                                   : 0;
  return ixa_graphics_draw_triangles(g, "GraphicsTrianglePath", ixa_vector_of_value(&t->vertices),
                                     ixa_vector_of_value(&t->indices), ixa_vector_of_value(&t->uvt), culling);
}

// One element; false (reported) for a value that is no graphics data.
bool draw_element(ixa_geometry *g, const ixa_variant *v) {
  if (!is_object(v)) return false;
  // Tested before the null check below, since this class has no record and its value would
  // otherwise be turned down.
  if (v->sub == IXA_TYPE_GRAPHICS_END_FILL) {
    ixa_shape_close_fill(g, false);
    ixa_graphics_set_styles(g, 0, -1);
    return true;
  }
  if (!v->v.p) return false;
  switch (v->sub) {
    // The status of the three drawing steps is dropped on purpose of the return value: true only
    // says that the class was known.
    case IXA_TYPE_GRAPHICS_PATH: draw_path(g, static_cast<const ixa_graphics_path *>(v->v.p)); return true;
    case IXA_TYPE_GRAPHICS_TRIANGLE_PATH:
      draw_triangles(g, static_cast<const ixa_graphics_triangle_path *>(v->v.p));
      return true;
    case IXA_TYPE_GRAPHICS_STROKE: apply_stroke(g, static_cast<const ixa_graphics_stroke *>(v->v.p)); return true;
    default: break;
  }
  ixa_shape_style s;
  ixa_shape_style_init(&s);
  bool refused;
  if (!fill_style(&s, v, &refused)) return false;
  // A refused gradient still opens a fill, with colour word 0 and so alpha 0; the paths that
  // follow do not go on with the previous fill.
  if (refused) {
    ixa_shape_style_release(&s);
    s.colour = 0;
  }
  ixa_graphics_begin_fill(g, &s);
  return true;
}

}  // namespace

int32_t ixa_graphics_draw_graphics_data(ixa_play_work *w, ixa_native_call *call) {
  const ixa_variant *arg = call->argc > 0 ? ixa_native_call_arg(call, 0) : nullptr;
  ixa_object *list = arg ? ixa_vector_of_value(arg) : nullptr;
  if (!list) {
    const ixa_variant none = {};
    ixa_report_arg_error("Graphics", "drawGraphicsData", "graphicsData", arg ? arg : &none);
    return 0;
  }
  // Fetched only after the argument has passed, because this call creates the graphics of an
  // object that has none yet.
  ixa_geometry *g = &ixa_graphics_shape(w)->geometry;
  int32_t count = ixa_array_length(list);
  for (int32_t i = 0; i < count; i++) {
    const ixa_variant *v = ixa_array_slot(list, i);
    if (draw_element(g, v)) continue;
    // Reported at error level: the data is the script's.
    ixa_log_error(kModule, "%s.%s %s unknown data(%d/%d:%s)", "Graphics", "drawGraphicsData", "graphicsData", (int)i,
                  (int)count, ixa_variant_get_debug_string(v));
    return IXA_GRAPHICS_BAD_DATA;
  }
  return 0;
}
