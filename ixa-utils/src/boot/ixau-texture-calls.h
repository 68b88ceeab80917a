// The library's texture calls through the installed callback table. A
// missing table or slot is a broken host contract and stops the program.
#ifndef IXAU_TEXTURE_CALLS_H
#define IXAU_TEXTURE_CALLS_H

#include <stdint.h>

uint32_t ixau_render_create_texture(int32_t format, int32_t width, int32_t height, int32_t wrap_s,
                                    int32_t wrap_t, int32_t mag_filter, int32_t min_filter);
void ixau_render_set_texture_image(uint32_t handle, int32_t format, int32_t width, int32_t height,
                                   int32_t x, int32_t y, int32_t strip_width, int32_t lines,
                                   const void *pixels);
void ixau_render_destroy_texture(uint32_t handle);

#endif
