// The player's side of the host's queries and sound calls: answers turned
// into 0 or -4, no call for a missing name, and the integer rectangle the
// drawing paths hand to set_mask.
#ifndef IXA_RENDER_QUERY_H
#define IXA_RENDER_QUERY_H

#include <stdint.h>

// `info`: the 16-byte bitmap information record the host fills. A name
// that does not fit the host's 128-byte buffer is not asked for (-4).
int32_t ixa_render_bitmap_info_by_name(void *info, const char *name);
int32_t ixa_render_shape_id(int32_t *shape, const char *name);
int32_t ixa_render_shape_rect(uint32_t shape, float *rect);
int32_t ixa_render_font_info(int32_t font, void *info);
int32_t ixa_render_font_code_info(int32_t font, uint32_t code, void *info);
int32_t ixa_render_call_function(const char *name, void *call);
void ixa_render_sound_call(const char *name);
void ixa_render_sound_stop(const char *name);
void ixa_render_sound_stop_all(void);
// A null name stands for every sound.
void ixa_render_sound_volume(const char *name, float volume);
void ixa_render_sound_fade(const char *name, float from, float to, float seconds);
// Non-zero while the sound plays (the host's low byte); 0 for no name.
int32_t ixa_render_sound_check_calling(const char *name);

typedef struct ixa_int_rect {
  int32_t x, y, width, height;
} ixa_int_rect;

// x = floor(left), y = floor(top), width = ceil(right) - x, height =
// ceil(bottom) - y; a value outside the int32 range becomes INT32_MIN.
ixa_int_rect ixa_render_int_rect(float left, float right, float top, float bottom);

#endif
