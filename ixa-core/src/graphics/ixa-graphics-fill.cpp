// Gradient and bitmap styles of Graphics: a gradient is a bitmap the host
// provides under a name made of its parameters; a bitmap fill maps a
// BitmapData's image through a uv matrix from shape space.
#include <math.h>
#include <string.h>

#include "ixa-array.h"
#include "ixa-bitmap-data.h"
#include "ixa-geom-objects.h"
#include "ixa-geom.h"
#include "ixa-graphics-data.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-morph.h"
#include "ixa-render-table.h"
#include "ixa-script.h"
#include "ixa-str32.h"

// Builds the two kinds of style that paint from an image. Each carries a uv matrix from shape
// space to the image, found by scaling the caller's matrix and inverting it, except that a
// gradient without a matrix takes a ready-made one. A gradient is turned into a name that the host
// looks up, while a bitmap fill shares the image of its BitmapData and counts a reference. When
// the host lacks the gradient or the BitmapData yields no image, the style goes back to plain
// without an error status, so callers have to look at its type.
static const char kModule[] = "ixa-graphics";
enum { kNameSize = 256, kMaxEntries = 24 };
static const float kGradientSquare = 1638.4f;

namespace {

// a, b, c, d, tx, ty inverted in place; a singular matrix becomes the
// identity with its translation negated.
void invert(float *m) {
  // Points map as x' = a*x + c*y + tx and y' = b*x + d*y + ty. For {2, 0, 0, 2, 10, 20} the
  // determinant is 4 and the result is {0.5, 0, 0, 0.5, -5, -10}.
  float det = m[0] * m[3] - m[1] * m[2];
  if (det == 0 || !isfinite(det)) {
    const float moved[6] = {1, 0, 0, 1, -m[4], -m[5]};
    memcpy(m, moved, sizeof moved);
    return;
  }
  float a = m[3] / det, b = -m[1] / det, c = -m[2] / det, d = m[0] / det;
  float tx = -(a * m[4] + c * m[5]), ty = -(b * m[4] + d * m[5]);
  const float inverse[6] = {a, b, c, d, tx, ty};
  memcpy(m, inverse, sizeof inverse);
}

float *uv_matrix(ixa_shape_style *s) {
  // Allocated on first use and reused after that; the style owns the six floats.
  if (!s->uv_matrix) s->uv_matrix = static_cast<float *>(ixa_alloc(6 * (int32_t)sizeof(float)));
  return s->uv_matrix;
}

void set_matrix(ixa_shape_style *s, ixa_object *matrix, const float *fallback) {
  float *m = uv_matrix(s);
  if (matrix) ixa_matrix_object_get(m, matrix);
  else memcpy(m, fallback, 6 * sizeof(float));
}

void release_bitmap(ixa_shape_style *s) {
  // The reset also clears type and colour, so both are saved around it. A gradient refused later
  // therefore leaves the style with the type and colour it came with.
  uint8_t type = s->type;
  uint32_t colour = s->colour;
  ixa_shape_style_reset_plain(s);
  s->type = type, s->colour = colour;
}

const char *name_text(uint16_t id) {
  const char *text = id ? ixa_builtin_name_get(id) : nullptr;
  return text ? text : "???";
}

// The name entries: ratio byte, then R, G, B, A (start and end alike).
int32_t gradient_entries(uint8_t *entries, const ixa_graphics_gradient *g) {
  // Colours past the 24th are dropped, which keeps the writes inside the caller's buffer of
  // kMaxEntries entries.
  int32_t n = ixa_array_length(g->colors), kept = n < kMaxEntries ? n : kMaxEntries;
  for (int32_t i = 0; i < kept; i++) {
    uint8_t *e = entries + IXA_GRADIENT_ENTRY_SIZE * i;
    // Goes through a 64-bit integer so that numbers above 0x7FFFFFFF, such as 0xFFFFFFFF, keep
    // their low 32 bits.
    uint32_t rgb = (uint32_t)(int64_t)ixa_variant_get_dv(ixa_array_slot(g->colors, i));
    // Without ratios the colours are spaced evenly over the full list: three colours get 0, 127
    // and 255. A single colour gets 0, which also avoids dividing by zero. With 30 colours the
    // last one kept (i = 23) gets 202, not 255.
    uint8_t ratio = g->ratios ? (uint8_t)ixa_variant_get_integer(ixa_array_slot(g->ratios, i))
                              : (uint8_t)(n > 1 ? i * 255 / (n - 1) : 0);
    uint8_t alpha = g->alphas ? ixa_graphics_alpha_byte(ixa_variant_get_dv(ixa_array_slot(g->alphas, i))) : 255;
    const uint8_t one[5] = {ratio, (uint8_t)(rgb >> 16), (uint8_t)(rgb >> 8), (uint8_t)rgb, alpha};
    e[0] = e[1] = one[0];
    memcpy(e + 2, one + 1, 4);
    memcpy(e + 6, one + 1, 4);
  }
  return kept;
}

bool length_matches(const ixa_graphics_gradient *g, ixa_object *list, const char *member, const char *name) {
  // A list that was not given always matches; gradient_entries has defaults for it.
  if (!list || ixa_array_length(list) == ixa_array_length(g->colors)) return true;
  ixa_log_error(kModule, "%s colors.length(%d) != %s.length(%d)", name, (int)ixa_array_length(g->colors), member,
                (int)ixa_array_length(list));
  return false;
}

uint16_t spread_flags(uint16_t spread) {
  if (spread == ixa_script_name_id("reflect")) return IXA_GRADIENT_REFLECT;
  if (spread == ixa_script_name_id("repeat")) return IXA_GRADIENT_REPEAT;
  // Id 0 (not set) passes silently as pad; any other unknown name is logged and then also treated
  // as pad.
  if (spread && spread != ixa_script_name_id("pad"))
    ixa_log_error(kModule, "unknown %s(%s:%#x) for %s", "spreadMethod", name_text(spread), (unsigned)spread,
                  "GraphicsGradientFill");
  return 0;
}

uint8_t gradient_kind(uint16_t type, const char *name) {
  if (type == ixa_script_name_id("radial")) return 1;
  if (type != ixa_script_name_id("linear"))
    ixa_log_error(kModule, "unknown %s(%s:%#x) for %s", "type", name_text(type), (unsigned)type, name);
  return 0;
}

// Asks the host for the gradient's bitmap, then for its "c" form.
bool host_gradient(ixa_shape_style *s, char *name) {
  uint8_t info[16] = {};
  bool found = ixa_render_live.get_bitmap_info(info, name) != 0;
  if (!found) {
    // The last character tells the two forms apart: the caller built the name with 'i'. The change
    // is made in place, so the caller's error message shows the "c" form.
    name[strlen(name) - 1] = 'c';
    found = ixa_render_live.get_bitmap_info(info, name) != 0;
  }
  if (!found) return false;
  s->bitmap = ixa_image_record_new();
  ixa_image_record_fill_info(s->bitmap, info);
  // The record was made for this style alone, and the flag makes the style responsible for it.
  s->flags |= IXA_STYLE_OWNS_BITMAP;
  return true;
}

}  // namespace

int32_t ixa_graphics_gradient_style(ixa_shape_style *s, const ixa_graphics_gradient *g, const char *name) {
  // Used as it stands, without inversion: x from -100 to 100 gives u from 0 to 1, with the shape's
  // origin at the middle of the gradient.
  static const float kNoMatrix[6] = {0.005f, 0, 0, 0.005f, 0.5f, 0.5f};
  if (!name) name = "???";
  release_bitmap(s);
  if (!g->colors) {
    ixa_log_error(kModule, "%s colors is null", name);
    return IXA_GRAPHICS_BAD_DATA;
  }
  if (!length_matches(g, g->alphas, "alphas", name) || !length_matches(g, g->ratios, "ratios", name))
    return IXA_GRAPHICS_BAD_DATA;
  s->colour = 0xFFFFFFFF;
  s->type = IXA_STYLE_GRADIENT;
  s->gradient_kind = gradient_kind(g->type, name);
  set_matrix(s, g->matrix, kNoMatrix);
  float *m = s->uv_matrix;
  if (g->matrix) {
    // The scaling must come before the inversion. An identity matrix becomes 1/1638.4 per unit,
    // and with the 0.5 added below x = -819.2 gives u = 0 and x = 819.2 gives u = 1. The
    // translation is not scaled.
    for (int32_t i = 0; i < 4; i++) m[i] *= kGradientSquare;
    invert(m);
    m[4] += 0.5f, m[5] += 0.5f;
  }
  uint16_t flags = spread_flags(g->spread);
  s->spread = flags == IXA_GRADIENT_REFLECT ? 1 : flags == IXA_GRADIENT_REPEAT ? 2 : 0;
  if (g->interpolation == ixa_script_name_id("linearRGB")) flags |= IXA_GRADIENT_LINEAR_RGB;
  uint8_t entries[kMaxEntries * (int32_t)IXA_GRADIENT_ENTRY_SIZE];
  // A focal of 0.5 becomes 127 and -0.5 becomes -127, the sign surviving the casts; infinity and
  // NaN count as 0.
  const int16_t focal = (int16_t)(uint16_t)(int32_t)truncf(isfinite(g->focal) ? g->focal * 255.0f : 0.0f);
  const ixa_morph_gradient gradient = {(uint8_t)(s->gradient_kind ? IXA_GRADIENT_RADIAL : IXA_GRADIENT_LINEAR),
                                       flags, gradient_entries(entries, g), entries, focal};
  char host_name[kNameSize];
  ixa_morph_gradient_name(host_name, kNameSize, &gradient, 'i');
  if (host_gradient(s, host_name)) return 0;
  ixa_log_error(kModule, "Gradient btimap data(%s) for %s is not defined", host_name, "GraphicsGradientFill");
  // The caller still gets 0; only the plain type shows that there is no gradient.
  ixa_shape_style_reset_plain(s);
  return 0;
}

// Scales the uv matrix's columns by the image's size, owns a reference to
// the image and turns the matrix around to map shape space to the image.
static void map_image(ixa_shape_style *s, ixa_image_record *image) {
  float *m = s->uv_matrix;
  // rect holds x range, then y range. A rect 200 wide scales the x column by 100, which the
  // caller's invert turns into 0.01 per shape unit; the inversion itself is not done here.
  float w = (float)(image->rect[1] - image->rect[0]) / 2, h = (float)(image->rect[3] - image->rect[2]) / 2;
  m[0] *= w, m[1] *= w, m[2] *= h, m[3] *= h;
  // The image stays shared with the BitmapData, so the count goes up before the style is marked as
  // an owner.
  image->references++;
  s->bitmap = image;
  s->flags |= IXA_STYLE_OWNS_BITMAP;
}

static const float kIdentity[6] = {1, 0, 0, 1, 0, 0};

static void begin_bitmap(ixa_shape_style *s, ixa_object *matrix) {
  ixa_shape_style_reset_plain(s);
  s->type = IXA_STYLE_BITMAP;
  set_matrix(s, matrix, kIdentity);
}

ixa_bitmap_data *ixa_graphics_bitmap_data_of(const ixa_variant *v) {
  // The class is checked before the cast; an object of the right class may still carry a null
  // pointer, which comes back as null like any wrong value.
  bool is = v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && v->sub == IXA_TYPE_BITMAP_DATA;
  return is ? static_cast<ixa_bitmap_data *>(v->v.p) : nullptr;
}

void ixa_graphics_bitmap_style(ixa_shape_style *s, const ixa_variant *bitmap, ixa_object *matrix, const char *name) {
  begin_bitmap(s, matrix);
  ixa_bitmap_data *b = ixa_graphics_bitmap_data_of(bitmap);
  if (!b) {
    const ixa_variant none = {};
    ixa_report_arg_error("Graphics", name, "bitmap", bitmap ? bitmap : &none);
    ixa_shape_style_reset_plain(s);
    return;
  }
  ixa_image_record *image = ixa_bitmap_get_image(b);
  if (!image) {
    ixa_log_error(kModule, "%s can not find src(%s)", name, b->source_name ? b->source_name : "???");
    ixa_shape_style_reset_plain(s);
    return;
  }
  map_image(s, image);
  // Has to follow map_image, as the scaled matrix leads from image to shape and the style needs
  // the opposite way.
  invert(s->uv_matrix);
}

int32_t ixa_shape_style_set_bitmap_fill(ixa_shape_style *s, const ixa_graphics_bitmap_fill *r) {
  begin_bitmap(s, ixa_geom_object_of(&r->matrix, IXA_TYPE_MATRIX));
  ixa_bitmap_data *b = ixa_graphics_bitmap_data_of(&r->bitmap_data);
  ixa_image_record *image = b ? ixa_bitmap_get_image(b) : nullptr;
  if (image) {
    map_image(s, image);
  } else if (b) {
    ixa_log_error(kModule, "%s can not get src", "ixa_shape_style_set_bitmap_fill");
    ixa_shape_style_reset_plain(s);
  }
  invert(s->uv_matrix);
  return 0;
}
