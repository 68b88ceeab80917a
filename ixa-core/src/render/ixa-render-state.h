// Render state of one frame: screen, near and far planes, the matrix,
// projection, colour and hsv stacks, mask and blend state and the fill
// colour; and the draw wrappers that send what a draw needs before it.
#ifndef IXA_RENDER_STATE_H
#define IXA_RENDER_STATE_H

#include <stdint.h>

#include "ixa-matrix-internal.h"

typedef struct ixa_render_stack {
  const char *name;
  uint8_t *entries;
  int32_t entry_size;
  int32_t depth;
  int32_t capacity;
  int32_t initial;
  int32_t high_water;
} ixa_render_stack;

// Colour entry: the colour matrix and the cache the draws read.
typedef struct ixa_render_colour {
  ixaColorMatrix matrix;
  float part[16];  // the 4 x 4 part transposed
  float offsets[4];
  float diagonal[4];
  uint8_t changed;
  uint8_t diagonal_only;
  uint8_t has_offsets;
  uint8_t alpha_offset;
} ixa_render_colour;

// Hsv entry; the hsv filter records share the layout.
typedef struct ixa_render_hsv {
  uint16_t kind;
  uint8_t set;
  uint8_t identity;
  float hue, saturation, value;
} ixa_render_hsv;

enum { IXA_HSV_KIND = 100, IXA_FILTER_COLOR_MATRIX = 6 };

typedef struct ixa_render_state {
  uint8_t filters_enabled;
  uint8_t always_44;
  float screen[4];  // left, right, top, bottom
  float screen_size[2];
  float near_plane, far_plane;
  float fill[4];
  uint32_t fill_key;
  uint32_t blend;
  uint32_t blend_sent;
  int32_t mask_kind, mask_depth;
  int32_t mask_rect[4];
  uint16_t projection_sent;
  uint64_t user_data;
  uint8_t alpha_override, alpha_override_add;
  int32_t alpha_override_value, alpha_threshold;
  // While on, a primitive's block carries the two texture ids where the
  // alpha parameters go otherwise (the host reads them as its textures).
  uint8_t texture_on;
  uint32_t texture[2];
  ixa_render_stack matrix, projection, colour, hsv;
} ixa_render_state;

extern ixa_render_state ixa_render;

void ixa_render_state_init(void);
void ixa_render_begin(void);
void ixa_render_end(void);
void ixa_render_draw_reset(void);
void ixa_render_push_all(void);
void ixa_render_pop_all(void);

// A stack opens for a frame (its top zeroed) and closes after it.
void ixa_render_stack_open(ixa_render_stack *stack);
void ixa_render_stack_close(ixa_render_stack *stack);
void ixa_render_stack_push(ixa_render_stack *stack);
void ixa_render_stack_pop(ixa_render_stack *stack);
static inline void *ixa_render_stack_top(const ixa_render_stack *stack) {
  return stack->entries + stack->depth * stack->entry_size;
}

void ixa_render_set_blend(uint32_t code);
void ixa_render_set_texture(uint8_t on, uint32_t first, uint32_t second);
// The texture state a drawing found, to give it back after drawing with
// textures of its own.
typedef struct ixa_render_texture_state {
  uint8_t on;
  uint32_t ids[2];
} ixa_render_texture_state;
ixa_render_texture_state ixa_render_texture_save(void);
void ixa_render_texture_restore(const ixa_render_texture_state *saved);
void ixa_render_set_mask(int32_t kind, int32_t depth, const int32_t *rect);
void ixa_render_set_filter(int32_t kind, uint8_t on, const void *data);
float *ixa_render_matrix_top(void);
void ixa_render_matrix_multiply(const float *m44);
// A push and a set of the projection are both sent by the next draw.
void ixa_render_projection_push(void);
void ixa_render_projection_set(const float *m44);
void ixa_render_colour_reset(void);
void ixa_render_colour_transform(const ixaColorTransform *transform);
void ixa_render_colour_filter(const ixaColorMatrix *filter);
void ixa_render_hsv_reset(void);
void ixa_render_hsv_apply(const ixa_render_hsv *filter);

void ixa_render_draw_shape(uint32_t shape);
void ixa_render_draw_primitive(const void *data, int32_t count, int32_t kind, int32_t flags);
// A layer's background colour over its stage corners (x, y pairs): four in
// strip order, or five closing an outline.
void ixa_render_background_quad(uint32_t colour, const float *corners, bool outline);

// A draw from inside a buffered frame calls the host directly: the tables
// are exchanged and the stacks pushed, then both undone.
void ixa_render_direct_begin(void);
void ixa_render_direct_end(void);

#endif
