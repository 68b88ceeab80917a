// Host queries answer true or false; the player's callers take 0 or -4.
#include "ixa-render-query.h"

#include <math.h>
#include <string.h>

#include "ixa-render-table.h"
#include "ixa-system.h"

static const size_t kBitmapNameSize = 128;

static int32_t answer(int32_t known) { return known ? IXA_OK : IXA_E_ID; }

int32_t ixa_render_bitmap_info_by_name(void *info, const char *name) {
  size_t length = name ? strlen(name) : kBitmapNameSize;
  if (length >= kBitmapNameSize) return IXA_E_ID;
  uint32_t padded[kBitmapNameSize / 4] = {};
  memcpy(padded, name, length);
  return answer(ixa_render_live.get_bitmap_info(info, reinterpret_cast<const char *>(padded)));
}

int32_t ixa_render_shape_id(int32_t *shape, const char *name) {
  return answer(ixa_render_live.get_shape_id(shape, name));
}

int32_t ixa_render_shape_rect(uint32_t shape, float *rect) {
  return answer(ixa_render_live.get_shape_rect(shape, rect));
}

int32_t ixa_render_font_info(int32_t font, void *info) {
  return answer(ixa_render_live.get_font_info(font, info));
}

int32_t ixa_render_font_code_info(int32_t font, uint32_t code, void *info) {
  return answer(ixa_render_live.get_font_code_info(font, code, info));
}

int32_t ixa_render_call_function(const char *name, void *call) {
  return answer(ixa_render_live.call_function(name, call));
}

void ixa_render_sound_call(const char *name) {
  if (name) ixa_render_live.sound_call(name);
}

void ixa_render_sound_stop(const char *name) {
  if (name) ixa_render_live.sound_stop(name);
}

void ixa_render_sound_stop_all(void) { ixa_render_live.sound_stop_all(); }

void ixa_render_sound_volume(const char *name, float volume) { ixa_render_live.sound_volume(name, volume); }

void ixa_render_sound_fade(const char *name, float from, float to, float seconds) {
  ixa_render_live.sound_fade(name, from, to, seconds);
}

int32_t ixa_render_sound_check_calling(const char *name) {
  return name ? ixa_render_live.sound_check_calling(name) & 0xFF : 0;
}

static int32_t to_int(double v) {
  return v >= -2147483648.0 && v <= 2147483647.0 ? (int32_t)v : INT32_MIN;
}

ixa_int_rect ixa_render_int_rect(float left, float right, float top, float bottom) {
  double x = floor((double)left), y = floor((double)top);
  return {to_int(x), to_int(y), to_int(ceil((double)right) - x), to_int(ceil((double)bottom) - y)};
}
