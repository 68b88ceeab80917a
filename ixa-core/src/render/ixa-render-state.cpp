// Render state: begin and end of rendering, the draw reset, blend and mask
// state, and the matrix, projection, colour and hsv tops.
#include "ixa-render-state.h"

#include <math.h>
#include <string.h>

#include "ixa-log.h"
#include "ixa-m44.h"
#include "ixa-render-table.h"
#include "ixa-sys-state.h"

static const char kModule[] = "ixa-render";
enum { IXA_FLAG_FILTERS = 0x8, IXA_FLAG_ALWAYS_44 = 0x20, kStacksInitial = 4 };

ixa_render_state ixa_render;

void ixa_render_stack_setup(ixa_render_stack *stack, const char *name, int32_t bytes, int32_t initial);

static ixa_render_stack *const kStacks[] = {&ixa_render.matrix, &ixa_render.projection,
                                            &ixa_render.colour, &ixa_render.hsv};

void ixa_render_state_init(void) {
  ixa_render = {};
  ixa_render.mask_kind = 1;
  ixa_render_stack_setup(&ixa_render.matrix, "matrix", 64, kStacksInitial);
  ixa_render_stack_setup(&ixa_render.projection, "projection matrix", 64, kStacksInitial);
  ixa_render_stack_setup(&ixa_render.colour, "color", 208, kStacksInitial);
  ixa_render_stack_setup(&ixa_render.hsv, "hsv", sizeof(ixa_render_hsv), kStacksInitial);
}

static void check_not_zero(const char *callback, const char *what, double value) {
  if (value == 0) ixa_log_fatal(kModule, "%s %s is 0.", callback, what);
}

void ixa_render_begin(void) {
  for (ixa_render_stack *stack : kStacks) ixa_render_stack_open(stack);
  ixa_render.filters_enabled = (ixa_sys.flags & IXA_FLAG_FILTERS) != 0;
  ixa_render.always_44 = (ixa_sys.flags & IXA_FLAG_ALWAYS_44) != 0;
  ixa_render.blend = 0xFFFFFFFF;
  ixa_render.mask_kind = 1;
  ixa_render.mask_depth = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  ixa_render_live.get_screen_size(&x, &y, &width, &height);
  check_not_zero("get_screen_size", "width", width);
  check_not_zero("get_screen_size", "height", height);
  ixa_render.screen[0] = (float)x;
  ixa_render.screen[1] = (float)x + (float)width;
  ixa_render.screen[2] = (float)y;
  ixa_render.screen[3] = (float)y + (float)height;
  ixa_render.screen_size[0] = (float)width;
  ixa_render.screen_size[1] = (float)height;
  float near_plane = 1.0f, far_plane = 1000.0f;
  ixa_render_live.get_near_far(&near_plane, &far_plane);
  if (near_plane == far_plane)
    ixa_log_fatal(kModule, "ixa_render_get_near_far near(%g) is far(%g).", near_plane, far_plane);
  check_not_zero("get_near_far", "near", near_plane);
  ixa_render.near_plane = near_plane;
  ixa_render.far_plane = far_plane;
}

void ixa_render_end(void) {
  for (ixa_render_stack *stack : kStacks) ixa_render_stack_close(stack);
}

void ixa_render_push_all(void) {
  for (ixa_render_stack *stack : kStacks) ixa_render_stack_push(stack);
}

void ixa_render_pop_all(void) {
  for (ixa_render_stack *stack : kStacks) ixa_render_stack_pop(stack);
}

void ixa_render_draw_reset(void) {
  ixa_render_live.init_frame();
  ixa_render.user_data = 0;
  ixa_m44_identity(ixa_render_matrix_top());
  ixa_render_colour_reset();
  if (ixa_render.fill_key != 0xFFFFFFFF) {
    for (float &c : ixa_render.fill) c = 1.0f;
    ixa_render.fill_key = 0xFFFFFFFF;
  }
  ixa_render_hsv_reset();
  ixa_render.blend = 0;
  ixa_render_set_texture(0, 0, 0);
}

void ixa_render_set_texture(uint8_t on, uint32_t first, uint32_t second) {
  ixa_render.texture_on = on;
  ixa_render.texture[0] = on ? first : 0;
  ixa_render.texture[1] = on ? second : 0;
}

ixa_render_texture_state ixa_render_texture_save(void) {
  return {ixa_render.texture_on, {ixa_render.texture[0], ixa_render.texture[1]}};
}

void ixa_render_texture_restore(const ixa_render_texture_state *saved) {
  ixa_render_set_texture(saved->on, saved->ids[0], saved->ids[1]);
}

static bool known_blend(uint32_t code) { return code <= 14 || (code >= 53 && code <= 86); }

void ixa_render_set_blend(uint32_t code) {
  if (!known_blend(code)) ixa_log_fatal(kModule, "unknown blend func(0x%x)", code);
  ixa_render.blend = code;
}

void ixa_render_set_mask(int32_t kind, int32_t depth, const int32_t *rect) {
  ixa_render.mask_kind = kind;
  ixa_render.mask_depth = kind == 2 ? depth - 1 : depth;
  memcpy(ixa_render.mask_rect, rect, sizeof ixa_render.mask_rect);
  ixa_render_live.set_mask(kind, depth, rect[0], rect[1], rect[2], rect[3]);
}

void ixa_render_set_filter(int32_t kind, uint8_t on, const void *data) {
  if (ixa_render.filters_enabled) ixa_render_live.set_filter(kind, on, data);
}

float *ixa_render_matrix_top(void) {
  return static_cast<float *>(ixa_render_stack_top(&ixa_render.matrix));
}

// Applies m first, then the top.
void ixa_render_matrix_multiply(const float *m44) {
  float *top = ixa_render_matrix_top();
  float out[16];
  ixa_m44_mul(out, top, m44);
  memcpy(top, out, sizeof out);
}

// The draws send the projection again only when the stack depth differs
// from the one last sent; a depth left and reached again by a push may
// hold another projection than the host has, so both mark it unsent.
static const uint16_t kProjectionUnsent = 0xFFFF;

void ixa_render_projection_push(void) {
  ixa_render_stack_push(&ixa_render.projection);
  ixa_render.projection_sent = kProjectionUnsent;
}

void ixa_render_projection_set(const float *m44) {
  memcpy(ixa_render_stack_top(&ixa_render.projection), m44, 64);
  ixa_render.projection_sent = kProjectionUnsent;
}

static ixa_render_colour *colour_top(void) {
  return static_cast<ixa_render_colour *>(ixa_render_stack_top(&ixa_render.colour));
}

void ixa_render_colour_reset(void) {
  ixa_render_colour *c = colour_top();
  memset(c, 0, sizeof *c);
  ixa_color_matrix_identity(&c->matrix);
  c->changed = 1;
}

void ixa_render_colour_transform(const ixaColorTransform *transform) {
  ixa_render_colour *c = colour_top();
  ixa_color_matrix_apply_transform(&c->matrix, &c->matrix, transform);
  c->changed = 1;
}

void ixa_render_colour_filter(const ixaColorMatrix *filter) {
  ixa_render_colour *c = colour_top();
  ixa_color_matrix_concat(&c->matrix, &c->matrix, filter);
  c->changed = 1;
  c->alpha_offset = 1;
}

static ixa_render_hsv *hsv_top(void) {
  return static_cast<ixa_render_hsv *>(ixa_render_stack_top(&ixa_render.hsv));
}

void ixa_render_hsv_reset(void) { *hsv_top() = {IXA_HSV_KIND, 0, 1, 0, 0, 0}; }

static float clamp100(float v) { return v < -100 ? -100 : v > 100 ? 100 : v; }

void ixa_render_hsv_apply(const ixa_render_hsv *filter) {
  ixa_render_hsv *top = hsv_top();
  if (top->identity) {
    // The entry takes the filter's kind too, so that it goes out as the
    // filter it came from and the next filter of that kind adds to it.
    *top = *filter;
  } else if ((uint8_t)top->kind == (uint8_t)filter->kind) {
    top->hue += filter->hue;
    top->saturation += filter->saturation;
    top->value += filter->value;
  } else {
    ixa_log_warning(kModule, "hsv and hsv mono are mixed.");
    *top = *filter;
  }
  if (isfinite(top->hue)) top->hue = fmodf(top->hue, 360.0f);
  else top->hue = 0;
  if (top->hue < 0) top->hue += 360.0f;
  top->saturation = clamp100(top->saturation);
  top->value = clamp100(top->value);
  top->set = 1;
  top->identity = 0;
}
