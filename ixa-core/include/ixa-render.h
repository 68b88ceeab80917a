/* Animation player: the render parameter block's callbacks, their slots,
 * and the command buffer that records them when the system flag 0x800 is
 * set while a block is installed. */
#ifndef IXA_RENDER_H
#define IXA_RENDER_H

#include <stdint.h>

#include "ixa-system.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Slot of each callback in ixa_render_params (callbacks[slot - 1]); the
 * slot is also the kind of the callback's recorded command. */
enum {
  IXA_RENDER_INIT_FRAME = 1,
  IXA_RENDER_FINISH_FRAME = 2,
  IXA_RENDER_SET_MASK = 3,
  IXA_RENDER_SET_BLEND_FUNC = 4,
  IXA_RENDER_SET_PRIORITY = 5,
  IXA_RENDER_SET_FILTER = 6,
  IXA_RENDER_DRAW_PRIMITIVE = 7,
  IXA_RENDER_DRAW_SHAPE = 8,
  IXA_RENDER_LOAD_MATRIX = 9,
  IXA_RENDER_LOAD_MATRIX44 = 10,
  IXA_RENDER_LOAD_PROJECTION_MATRIX44 = 11,
  IXA_RENDER_GET_SCREEN_SIZE = 12,
  IXA_RENDER_GET_NEAR_FAR = 13,
  IXA_RENDER_SET_DRAW_RECT = 14,
  IXA_RENDER_GET_BITMAP_INFO = 15,
  IXA_RENDER_GET_SHAPE_ID = 16,
  IXA_RENDER_GET_SHAPE_RECT = 17,
  IXA_RENDER_CHECK_IN_SHAPE = 18,
  IXA_RENDER_SOUND_CALL = 19,
  IXA_RENDER_SOUND_STOP = 20,
  IXA_RENDER_SOUND_STOP_ALL = 21,
  IXA_RENDER_SOUND_VOLUME = 22,
  IXA_RENDER_SOUND_PAN = 23,
  IXA_RENDER_SOUND_FADE = 24,
  IXA_RENDER_SOUND_CHECK_CALLING = 25,
  IXA_RENDER_MOUSE_DISP = 26,
  IXA_RENDER_SEND_MESSAGE = 27,
  IXA_RENDER_GET_PROPERTY = 28,
  IXA_RENDER_FINISH_PROPERTY = 29,
  IXA_RENDER_GET_IXA_SOURCE = 30,
  IXA_RENDER_GET_FONT_ID = 31,
  IXA_RENDER_GET_FONT_INFO = 32,
  IXA_RENDER_GET_FONT_CODE_INFO = 33,
  IXA_RENDER_CALL_FUNCTION = 34,
  /* Recorded forms without their data. */
  IXA_RENDER_PROJECTION_NONE = 35,
  IXA_RENDER_FILTER_NO_DATA = 36
};

/* Each callback's own type; a host stores it in its slot as an
 * ixa_render_callback. Queries answer non-zero when the host knows the
 * thing asked for. */
typedef void (*ixa_render_init_frame_fn)(void);
typedef void (*ixa_render_finish_frame_fn)(void);
typedef void (*ixa_render_set_mask_fn)(int32_t mode, int32_t level, int32_t x, int32_t y,
                                       int32_t width, int32_t height);
typedef void (*ixa_render_set_blend_func_fn)(uint32_t code);
typedef void (*ixa_render_set_priority_fn)(int32_t priority);
typedef void (*ixa_render_set_filter_fn)(int32_t kind, uint8_t on, const void *data);
typedef void (*ixa_render_draw_primitive_fn)(const void *data, int32_t count, const void *block,
                                             uint64_t user);
typedef void (*ixa_render_draw_shape_fn)(uint32_t shape, const float *multipliers,
                                         const float *addends, uint64_t user);
typedef void (*ixa_render_load_matrix_fn)(const float *matrix);
typedef int32_t (*ixa_render_get_screen_size_fn)(int32_t *x, int32_t *y, int32_t *width,
                                                 int32_t *height);
typedef int32_t (*ixa_render_get_near_far_fn)(float *near_plane, float *far_plane);
typedef void (*ixa_render_set_draw_rect_fn)(const float *rect);
typedef int32_t (*ixa_render_get_bitmap_info_fn)(void *info, const char *name);
typedef int32_t (*ixa_render_get_shape_id_fn)(int32_t *shape, const char *name);
typedef int32_t (*ixa_render_get_shape_rect_fn)(uint32_t shape, float *rect);
typedef int32_t (*ixa_render_check_in_shape_fn)(uint32_t shape, const float *point);
typedef void (*ixa_render_sound_fn)(const char *name);
typedef void (*ixa_render_sound_stop_all_fn)(void);
typedef void (*ixa_render_sound_level_fn)(const char *name, float value);
typedef void (*ixa_render_sound_fade_fn)(const char *name, float from, float to, float seconds);
typedef int32_t (*ixa_render_text_query_fn)(const char *text);
typedef void (*ixa_render_mouse_disp_fn)(uint8_t shown);
typedef void (*ixa_render_send_message_fn)(const char *text);
typedef const void *(*ixa_render_get_ixa_source_fn)(const char *name);
typedef int32_t (*ixa_render_get_font_info_fn)(int32_t font, void *info);
typedef int32_t (*ixa_render_get_font_code_info_fn)(int32_t font, uint32_t code, void *info);
typedef int32_t (*ixa_render_call_function_fn)(const char *name, void *call);

/* Answers of the font callbacks. get_font_info fills an ixa_font_info:
 * the size the metrics are expressed at, ascent, descent and line gap in
 * pixels (the vertical offsets are the player's own). get_font_code_info
 * fills an ixa_glyph_code_info: texture (0: a vector outline), texture
 * rectangle, glyph box relative to the pen on the baseline, advance, font
 * size, hit data (a 1-bit-per-pixel row-major mask, least significant bit
 * first, or null) and the font's ascent, descent and line gap. Asked for
 * code 0x10000000, a vertical font answers its two vertical offsets in
 * box_x and box_y. */
typedef struct ixa_font_info {
  float size;
  float ascent;
  float descent;
  float line_gap;
  float vertical_offset[2];
} ixa_font_info;

typedef struct ixa_glyph_code_info {
  uint32_t texture;
  float u_left, u_right, v_top, v_bottom;
  float box_x, box_y, box_width, box_height;
  float advance;
  float font_size;
  const void *hit;
  float metrics[3];
} ixa_glyph_code_info;

enum { IXA_FONT_VERTICAL_QUERY = 0x10000000 };

/* One recorded call: kind and size, then the arguments (layout shared with
 * a host's flush function). The next record starts 16 x size bytes on. */
typedef struct ixa_render_command {
  uint16_t kind;
  uint16_t size;
} ixa_render_command;

/* The command buffer as a flush function sees it: the records sit at
 * `data`; their size fields add up to `used`, which the flush function sets
 * back to 0 once it has processed them. */
typedef struct ixa_render_buffer {
  uint16_t capacity;
  uint16_t used;
  uint8_t align_offset;
  const void *callbacks;
  uint8_t *data;
} ixa_render_buffer;

typedef void (*ixa_render_flush_fn)(ixa_render_buffer *buffer);

/* Installs the host's block (null uninstalls it); answers 0. */
int32_t ixa_render_set_params(const ixa_render_params *params);
/* The installed block, or null. */
const ixa_render_params *ixa_render_get_params(void);

#ifdef __cplusplus
}
#endif

#endif
