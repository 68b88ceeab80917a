// Draw wrappers: before each draw_shape and draw_primitive they send the
// projection and the blend function when they changed, the matrix in the
// smallest form that holds it, and the colour as multipliers and addends,
// or as a colour-matrix filter when channels mix.
#include <string.h>

#include "ixa-render-state.h"
#include "ixa-render-table.h"

static const float kOnes[4] = {1, 1, 1, 1};
static const float kZeros[4] = {0, 0, 0, 0};

static const float *projection_top(void) {
  return static_cast<const float *>(ixa_render_stack_top(&ixa_render.projection));
}

static bool perspective(void) {
  return ixa_render.projection.depth != 0 && projection_top()[11] != 0;
}

static void rebuild_cache(ixa_render_colour *c) {
  c->diagonal_only = 1;
  c->has_offsets = 0;
  for (int row = 0; row < 4; row++) {
    for (int col = 0; col < 4; col++) {
      c->part[col * 4 + row] = c->matrix.m[row][col];
      if (row != col && c->matrix.m[row][col] != 0) c->diagonal_only = 0;
    }
    c->offsets[row] = c->matrix.m[row][4];
    c->diagonal[row] = c->matrix.m[row][row];
    if (c->offsets[row] != 0) c->has_offsets = 1;
  }
  if (c->alpha_offset && c->offsets[3] != 0) c->diagonal_only = 0;
  c->changed = 0;
}

static ixa_render_colour *send_common(void) {
  if (ixa_render.projection.depth != ixa_render.projection_sent) {
    ixa_render.projection_sent = (uint16_t)ixa_render.projection.depth;
    ixa_render_live.load_projection_matrix44(perspective() ? projection_top() : nullptr);
  }
  const float *m = ixa_render_matrix_top();
  if (ixa_render.always_44 || perspective()) {
    ixa_render_live.load_matrix44(m);
  } else {
    const float two[6] = {m[0], m[1], m[4], m[5], m[12], m[13]};
    ixa_render_live.load_matrix(two);
  }
  auto *c = static_cast<ixa_render_colour *>(ixa_render_stack_top(&ixa_render.colour));
  if (c->changed) rebuild_cache(c);
  return c;
}

// The colour-matrix filter of a colour top whose channels mix, applied to
// the fill colour. Answers whether it was set.
static bool set_colour_filter(const ixa_render_colour *c) {
  float data[21] = {};
  for (int col = 0; col < 4; col++)
    for (int row = 0; row < 4; row++) data[col * 4 + row] = c->part[col * 4 + row] * ixa_render.fill[col];
  memcpy(data + 16, c->offsets, sizeof c->offsets);
  ixa_render_set_filter(IXA_FILTER_COLOR_MATRIX, 1, data);
  return ixa_render.filters_enabled;
}

static const ixa_render_hsv *hsv_top(void) {
  return static_cast<const ixa_render_hsv *>(ixa_render_stack_top(&ixa_render.hsv));
}

// Blend function and hsv filter of a draw that is not a mask write; answers
// whether the hsv filter was set.
static bool send_blend_and_hsv(void) {
  if ((ixa_render.blend & 0xFF) != (ixa_render.blend_sent & 0xFF)) {
    ixa_render.blend_sent = ixa_render.blend;
    ixa_render_live.set_blend_func(ixa_render.blend);
  }
  const ixa_render_hsv *hsv = hsv_top();
  if (hsv->identity) return false;
  ixa_render_set_filter(hsv->kind, 1, hsv);
  return true;
}

static void switch_off(bool colour_filter, bool hsv_filter) {
  if (colour_filter) ixa_render_set_filter(IXA_FILTER_COLOR_MATRIX, 0, nullptr);
  if (hsv_filter) ixa_render_set_filter(hsv_top()->kind, 0, nullptr);
}

void ixa_render_draw_shape(uint32_t shape) {
  ixa_render_colour *c = send_common();
  float mul[4], add[4];
  memcpy(mul, kOnes, sizeof mul);
  memcpy(add, kZeros, sizeof add);
  bool colour_filter = false, hsv_filter = false;
  if (ixa_render.mask_kind != 0) {
    if (c->diagonal_only) {
      for (int i = 0; i < 4; i++) mul[i] = c->diagonal[i] * ixa_render.fill[i];
      if (c->has_offsets) memcpy(add, c->offsets, sizeof add);
    } else {
      colour_filter = set_colour_filter(c);
    }
    hsv_filter = send_blend_and_hsv();
  }
  ixa_render_live.draw_shape(shape, mul, add, ixa_render.user_data);
  switch_off(colour_filter, hsv_filter);
}

typedef struct draw_block {
  int32_t kind, flags, alpha1, alpha2;
  float mul[4], add[4];
} draw_block;

// Colour of a primitive whose colour top is a plain per-channel multiply
// and add. With the alpha override or for paths the offsets go as addends
// beside the alpha threshold; otherwise they fold into the multipliers.
static void primitive_colour(draw_block *b, const ixa_render_colour *c, int32_t kind) {
  bool plain = !(ixa_render.alpha_override || kind == 11);
  for (int i = 0; i < 4; i++) b->mul[i] = c->diagonal[i] * ixa_render.fill[i];
  if (!plain && !c->has_offsets) return;
  bool fold = plain || (ixa_render.alpha_override_value > 0 && ixa_render.alpha_override_add);
  for (int i = 0; i < 4; i++) {
    if (fold) b->mul[i] += c->offsets[i];
    else b->add[i] = c->offsets[i];
  }
  if (!plain) b->alpha2 = ixa_render.alpha_threshold < 1 ? 0 : ixa_render.alpha_threshold;
}

void ixa_render_draw_primitive(const void *data, int32_t count, int32_t kind, int32_t flags) {
  ixa_render_colour *c = send_common();
  draw_block b = {kind, flags & 0x7FFFFFFF, 0, 0, {1, 1, 1, 1}, {0, 0, 0, 0}};
  bool colour_filter = false, hsv_filter = false;
  if (ixa_render.mask_kind == 0) {
    if (flags < 0) b.alpha1 = b.alpha2 = ixa_render.alpha_override_value;
  } else {
    if (ixa_render.alpha_override) b.alpha1 = ixa_render.alpha_override_value;
    if (c->diagonal_only) primitive_colour(&b, c, kind);
    else colour_filter = set_colour_filter(c);
    hsv_filter = send_blend_and_hsv();
  }
  if (ixa_render.texture_on) {
    b.alpha1 = (int32_t)ixa_render.texture[0];
    b.alpha2 = (int32_t)ixa_render.texture[1];
  }
  ixa_render_live.draw_primitive(data, count, &b, ixa_render.user_data);
  switch_off(colour_filter, hsv_filter);
}

// Path record of the background's closed outline: one white fill style
// over a move and four lines through the five corners.
typedef struct outline_path {
  int32_t paths;
  uint16_t styles, fills, points, bytes;
  const uint8_t *style;
  const uint32_t *colour;
  const uint8_t *commands;
  const float *corners;
} outline_path;

static const uint8_t kOutlineStyle = 0x80;
static const uint32_t kOutlineColour = 0xFFFFFFFF;
static const uint8_t kOutlineCommands[6] = {2, 4, 4, 4, 4, 0};  // then the uint16 count 4

void ixa_render_background_quad(uint32_t colour, const float *corners, bool outline) {
  int32_t n = outline ? 5 : 4;
  float rect[4] = {corners[0], corners[0], corners[1], corners[1]};
  for (int32_t i = 1; i < n; i++) {
    rect[0] = corners[2 * i] < rect[0] ? corners[2 * i] : rect[0];
    rect[1] = corners[2 * i] > rect[1] ? corners[2 * i] : rect[1];
    rect[2] = corners[2 * i + 1] < rect[2] ? corners[2 * i + 1] : rect[2];
    rect[3] = corners[2 * i + 1] > rect[3] ? corners[2 * i + 1] : rect[3];
  }
  ixa_render_live.set_draw_rect(rect);
  ixa_render_set_blend(0);
  if (colour != ixa_render.fill_key) {
    ixa_render.fill_key = colour;
    const int shifts[4] = {16, 8, 0, 24};  // r, g, b, a of the ARGB word
    for (int i = 0; i < 4; i++) ixa_render.fill[i] = (float)((colour >> shifts[i]) & 0xFF) / 255.0f;
  }
  if (outline) {
    const outline_path path = {1, 1, 1, 6, 10, &kOutlineStyle, &kOutlineColour, kOutlineCommands, corners};
    ixa_render_draw_primitive(&path, 6, 11, 1);
  } else {
    ixa_render_draw_primitive(corners, 4, 5, 1);
  }
  // The records point at the corners and the path: the host has them
  // before they go.
  ixa_render_live.flush_point();
}
